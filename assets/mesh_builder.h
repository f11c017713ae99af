// Meshes for the game's ".x" models, built from primitives (boxes, cylinders and cones,
// spheres, tori, quads), arranged in a frame hierarchy with optional keyframe animations.
//
// Conventions shared with the engine: left-handed, Y up, one map cell is 1 unit wide, a model
// stands on y = 0 centred on x = z = 0 and faces -Z. Triangles are wound clockwise seen from
// the front (cross(b - a, c - a) points out of the surface). Matrices are row-major with the
// translation in the last row (row vectors: p' = p * M), as ".x" files store them.
#pragma once

#include <string>
#include <vector>

// ---- types ------------------------------------------------------------------------------------

struct Mat4 {
    float m[16]; // row-major, translation in m[12..14]
};

struct UvRect {
    float u0, v0, u1, v1; // the part of the texture a primitive's 0..1 coordinates map onto
};

struct MeshVertex {
    float x, y, z;    // position
    float nx, ny, nz; // unit normal
    float u, v;       // texture coordinates, v downwards
};

struct MeshMaterial {
    float r, g, b, a;    // diffuse colour multiplied with the texture
    float power;         // specular exponent
    float specular;      // grey specular level
    float emissive;      // grey self-illumination (fire, glass)
    std::string texture; // file name beside the model ("Burg.jpg")
};

struct Mesh {
    std::string name;                 // unique in the file
    std::vector<MeshVertex> vertices; // shared by the faces
    std::vector<int> indices;         // three per triangle
    std::vector<int> face_material;   // one per triangle, index into the model's materials
};

struct Frame {
    std::string name;          // unique in the file; animations address frames by it
    Mat4 local;                // relative to the parent frame
    int mesh;                  // index into Model::meshes, or -1
    std::vector<int> children; // indices into Model::frames
};

struct AnimKey {
    int time;   // in ticks (MODEL_TICKS_PER_SECOND)
    Mat4 local; // the frame's local matrix at that time
};

struct AnimTrack {
    std::string frame;         // animated frame
    std::vector<AnimKey> keys; // ascending times
};

struct AnimSet {
    std::string name;              // "Walk", "Fight"...
    std::vector<AnimTrack> tracks; // one per animated frame
};

struct Model {
    std::vector<MeshMaterial> materials; // listed in every mesh's material list
    std::vector<Mesh> meshes;
    std::vector<Frame> frames; // frame 0 is the root
    std::vector<AnimSet> sets;
};

constexpr int MODEL_TICKS_PER_SECOND = 30;

constexpr float PI = 3.14159265358979f;

// ---- matrices ---------------------------------------------------------------------------------

Mat4 mat_identity();
Mat4 mat_translate(float x, float y, float z);
Mat4 mat_scale(float x, float y, float z);
Mat4 mat_rotate_x(float radians);
Mat4 mat_rotate_y(float radians);
Mat4 mat_rotate_z(float radians);
Mat4 mat_mul(const Mat4 &first, const Mat4 &then); // applies `first`, then `then`

// ---- primitives (each appends to the mesh, transformed by `place`) --------------------------

// Unit cube from -0.5 to 0.5; every side maps the whole rectangle.
void mesh_box(Mesh *mesh, const Mat4 &place, UvRect uv, int material);

// Frustum along +Y from y = 0 (radius r_bottom) to y = 1 (radius r_top); r_top = 0 is a cone.
// caps: 1 = close the ends. u runs around, v from top to bottom.
void mesh_cylinder(Mesh *mesh, float r_bottom, float r_top, int segments, int caps,
                   const Mat4 &place, UvRect uv, int material);

// Sphere of radius 1 around the origin; `rings` bands from pole to pole.
void mesh_sphere(Mesh *mesh, int segments, int rings, const Mat4 &place, UvRect uv, int material);

// Half sphere (y >= 0) of radius 1, closed by a disc at y = 0.
void mesh_dome(Mesh *mesh, int segments, int rings, const Mat4 &place, UvRect uv, int material);

// Ring in the XY plane around the origin.
void mesh_torus(Mesh *mesh, float ring_radius, float tube_radius, int segments, int sides,
                const Mat4 &place, UvRect uv, int material);

// Unit square from -0.5 to 0.5 in the XY plane facing -Z; two_sided adds the back face.
void mesh_quad(Mesh *mesh, const Mat4 &place, UvRect uv, int material, int two_sided);

// ---- model ------------------------------------------------------------------------------------

// Adds a frame under `parent` (-1 for the root itself) and returns its index.
int model_frame(Model *model, const std::string &name, const Mat4 &local, int parent);

// Adds an empty mesh hanging in frame `frame` and returns it (valid until the next call).
Mesh *model_mesh(Model *model, int frame, const std::string &name);

// Writes the model as a DirectX text file ("xof 0303txt 0032").
std::string x_write(const Model &model);
