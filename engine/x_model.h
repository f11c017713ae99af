// The reader of the game's DirectX text models (".x", "xof 0303txt 0032"): frames with their
// matrices, meshes (positions, faces, normals, texture coordinates, material lists with texture
// file names) and animation sets of keys. No GL here: the result is a plain record the renderer
// uploads and the tests inspect.
//
// Conventions are the files' own: left-handed, Y up, row vectors (p' = p * M), matrices row-major
// with the translation in m[12..14], clockwise front faces.
//
// The input is outside data: every count is checked against a limit and against the bytes left
// before anything is allocated, nesting is bounded, numbers must be finite and every index must
// lie inside its table. A refused file gives a one-line reason with its line number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Limits
// ---------------------------------------------------------------------------------------

#define X_FILE_MAX      (64 << 20) // bytes of text
#define X_DEPTH_MAX     48         // nested braces
#define X_FRAMES_MAX    4096
#define X_MESHES_MAX    1024
#define X_VERTICES_MAX  (1 << 20) // per mesh (positions, normals, texture coordinates)
#define X_FACES_MAX     (1 << 20) // per mesh
#define X_POLYGON_MAX   64        // corners of one face
#define X_MATERIALS_MAX 256       // per mesh
#define X_SETS_MAX      256
#define X_TRACKS_MAX    4096 // per animation set
#define X_KEYS_MAX      65536
#define X_NAME_MAX      255       // bytes of a name or a texture file name
#define X_OUTPUT_MAX    (4 << 20) // vertices of the whole model after splitting corners

// ---- Types
// ----------------------------------------------------------------------------------------

struct XVertex {
    float position[3];
    float normal[3]; // unit length, (0, 0, 0) when the mesh has no normals
    float uv[2];     // v downwards, as the files store it
    int material;    // index into XMesh::materials, -1 when the mesh has none
};

struct XMaterial {
    float colour[4];   // diffuse RGBA multiplied with the texture
    float power;       // specular exponent
    float specular[3]; // specular colour
    float emissive[3]; // self-illumination
    int texture;       // index into XModel::textures, -1 when untextured
};

// Triangles of one material, a run of XMesh::indices.
struct XPart {
    int first;    // first index
    int count;    // indices (three per triangle)
    int material; // index into XMesh::materials, -1 when none
};

struct XMesh {
    std::string name;
    int frame;                     // frame the mesh hangs in, -1 for a top-level mesh
    std::vector<XVertex> vertices; // one per distinct (position, normal, uv, material) corner
    std::vector<uint32_t> indices; // three per triangle, grouped by material (see parts)
    std::vector<XPart> parts;      // by material, in material order
    std::vector<XMaterial> materials;
};

struct XFrame {
    std::string name;
    int parent;      // index into XModel::frames, -1 for a root
    float local[16]; // relative to the parent
};

// One channel of keys: rotation quaternions (x, y, z, w), scales or positions.
struct XKeys {
    std::vector<float> times;  // ascending, in ticks
    std::vector<float> values; // 4 (rotation) or 3 (scale, position) per key
};

struct XTrack {
    int frame;                       // index into XModel::frames
    XKeys rotation, scale, position; // matrix keys are split into all three
};

struct XAnimSet {
    std::string name;
    float duration;             // ticks from 0 to the last key
    std::vector<XTrack> tracks; // one per animated frame
};

struct XModel {
    std::vector<XFrame> frames; // parents come before their children
    std::vector<XMesh> meshes;
    std::vector<XAnimSet> sets;
    std::vector<std::string> textures; // distinct texture file names, as written
    float ticks_per_second;            // AnimTicksPerSecond, 4800 when the file says nothing
    float bounds_min[3];               // of every mesh in the rest pose and in every key pose
    float bounds_max[3];
    std::string error; // reason of the refusal, "" when the file was read
};

// ---- Reading
// --------------------------------------------------------------------------------------

// Reads a whole file. Returns 1, or 0 with model->error set (the model is then empty).
int x_model_read(const void *data, size_t size, XModel *model);

// ---- Posing
// ---------------------------------------------------------------------------------------

// Local matrices of every frame (16 floats each, in frame order) for animation set `set` at
// `seconds` (looped over the set's duration); set -1 gives the rest pose. Frames the set does not
// animate keep their rest matrices. Keys are interpolated: rotations by slerp, the rest linearly.
void x_model_pose_local(const XModel *model, int set, float seconds, float *locals);

// World matrices (relative to the model) from local ones: each frame times its parent's.
void x_model_pose_world(const XModel *model, const float *locals, float *worlds);

// Set duration in seconds (0 for a set without keys).
float x_model_set_seconds(const XModel *model, int set);

// Index of the animation set named `name`, -1 when none.
int x_model_find_set(const XModel *model, const char *name);

// ---- Simplifying
// -----------------------------------------------------------------------------------

// A coarser copy of `mesh` for drawing it far away (vertex clustering): the corners of every part
// are gathered on a grid of cubes `cell` wide laid over the mesh's bounds, the corners of one cube
// whose normals face the same side most (of six) become one vertex at their mean position with
// their mean normal (the first corner's uv and material), and triangles left with fewer than three
// distinct corners are dropped. Parts keep their order and materials (a part may end up with no
// triangles), so a part's texture is the same in every copy. A cell that is not positive and finite
// gives an exact copy.
void x_mesh_simplify(const XMesh *mesh, float cell, XMesh *out);

// 1 when the triangles of `simple` reach as far on every side as those of `full`, give or take
// `tolerance`: a coarse grid can swallow a thin part whole (a lamp's pole, a palm's trunk), and
// such a copy must not stand in for the model.
int x_mesh_keeps_shape(const XMesh *full, const XMesh *simple, float tolerance);

// ---- Matrices (row vectors, translation in the last row)
// ------------------------------------------

void x_mat_identity(float *m);
void x_mat_mul(const float *first, const float *then, float *out); // out may not alias
void x_mat_point(const float *m, const float *p, float *out);      // p * m, w = 1
