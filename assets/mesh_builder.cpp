// Primitive meshes, matrices and the DirectX text writer for the model generator.
#include "assets/mesh_builder.h"

#include <cmath>
#include <cstdio>

// ---- matrices ---------------------------------------------------------------------------------

Mat4 mat_identity() {
    // Row-major identity: m[0], m[5], m[10] and m[15] form the diagonal.
    Mat4 r = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    return r;
}

Mat4 mat_translate(float x, float y, float z) {
    Mat4 r = mat_identity();
    // The translation sits in the last row because points are row vectors: (x, y, z, 1) times this
    // matrix adds m[12..14].
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

Mat4 mat_scale(float x, float y, float z) {
    Mat4 r = mat_identity();
    // The scale goes on the diagonal. A negative factor mirrors, which add_vertex and add_triangle
    // account for.
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
}

// Rotations for row vectors in a left-handed frame: positive angles turn clockwise when
// looking along the axis towards the origin.
Mat4 mat_rotate_x(float a) {
    Mat4 r = mat_identity();
    // Example: at a = 90 degrees the row vector (0, 1, 0) maps to (0, cos a, sin a) = (0, 0, 1),
    // so +Y turns to +Z.
    r.m[5] = std::cos(a), r.m[6] = std::sin(a), r.m[9] = -std::sin(a), r.m[10] = std::cos(a);
    return r;
}

Mat4 mat_rotate_y(float a) {
    Mat4 r = mat_identity();
    // Example: at a = 90 degrees the row vector (1, 0, 0) maps to (cos a, 0, -sin a) = (0, 0, -1),
    // so +X turns to -Z.
    r.m[0] = std::cos(a), r.m[2] = -std::sin(a), r.m[8] = std::sin(a), r.m[10] = std::cos(a);
    return r;
}

Mat4 mat_rotate_z(float a) {
    Mat4 r = mat_identity();
    // Example: at a = 90 degrees the row vector (1, 0, 0) maps to (cos a, sin a, 0) = (0, 1, 0),
    // so +X turns to +Y.
    r.m[0] = std::cos(a), r.m[1] = std::sin(a), r.m[4] = -std::sin(a), r.m[5] = std::cos(a);
    return r;
}

Mat4 mat_mul(const Mat4 &a, const Mat4 &b) {
    Mat4 r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            float s = 0;
            // Row i of a times column j of b. With row vectors, p * (a * b) applies a first, so
            // mat_mul(scale, translate) scales about the origin before moving.
            for (int k = 0; k < 4; k++) s += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

// ---- vertices ---------------------------------------------------------------------------------

// Places a vertex given in primitive space: position by the matrix, normal by its inverse
// transpose (non-uniform scales keep normals perpendicular), uv into the rectangle.
static int add_vertex(Mesh *mesh, const Mat4 &t, const float p[3], const float n[3], float u,
                      float v, UvRect uv) {
    const float *m = t.m;
    MeshVertex out;
    // The position is the row vector (p, 1) times the matrix, so m[12..14] add the translation.
    out.x = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
    out.y = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
    out.z = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
    // Cofactors of the upper 3x3 equal the inverse transpose up to the determinant's factor.
    float c[9] = {
        m[5] * m[10] - m[6] * m[9], m[6] * m[8] - m[4] * m[10], m[4] * m[9] - m[5] * m[8],
        m[2] * m[9] - m[1] * m[10], m[0] * m[10] - m[2] * m[8], m[1] * m[8] - m[0] * m[9],
        m[1] * m[6] - m[2] * m[5],  m[2] * m[4] - m[0] * m[6],  m[0] * m[5] - m[1] * m[4]};
    // The normal is multiplied by the cofactor matrix. For scale (2, 1, 1) the cofactors scale nx
    // by 1 and ny, nz by 2, so the x part shrinks relative to the others, as a stretched surface
    // needs.
    float nx = n[0] * c[0] + n[1] * c[3] + n[2] * c[6];
    float ny = n[0] * c[1] + n[1] * c[4] + n[2] * c[7];
    float nz = n[0] * c[2] + n[1] * c[5] + n[2] * c[8];
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A degenerate normal (length under 1e-12) is left unnormalised rather than divided by zero.
    if (len < 1e-12f) len = 1;
    // det is the 3x3 determinant, expanded along the first row with the cofactors. For a mirroring
    // matrix det < 0 and the cofactors point the normal inwards, so flipping the sign of len turns
    // it back out.
    float det = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
    if (det < 0) len = -len;
    out.nx = nx / len, out.ny = ny / len, out.nz = nz / len;
    // The 0..1 coordinates map linearly into the rectangle; u = 0.5 in {0.5, 0, 1, 0.5} gives 0.5
    // + 0.5 * 0.5 = 0.75.
    out.u = uv.u0 + u * (uv.u1 - uv.u0);
    out.v = uv.v0 + v * (uv.v1 - uv.v0);
    mesh->vertices.push_back(out);
    // Returns the new vertex's index, which callers use to address the corners they have just
    // added.
    return int(mesh->vertices.size()) - 1;
}

// Adds a triangle wound so that its geometric normal agrees with its vertex normals; the
// primitives need not care about the order of their corners, mirrors included. Triangles of
// zero area (the poles of a sphere, the tip of a cone) are dropped.
static void add_triangle(Mesh *mesh, int a, int b, int c, int material) {
    const MeshVertex &A = mesh->vertices[size_t(a)], &B = mesh->vertices[size_t(b)],
                     &C = mesh->vertices[size_t(c)];
    float ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
    float vx = C.x - A.x, vy = C.y - A.y, vz = C.z - A.z;
    // g is cross(B - A, C - A), the geometric normal of the corners in the given order; its
    // squared length is four times the squared area.
    float gx = uy * vz - uz * vy, gy = uz * vx - ux * vz, gz = ux * vy - uy * vx;
    if (gx * gx + gy * gy + gz * gz < 1e-14f) return;
    // Comparing g with the sum of the three vertex normals picks the winding. A negative dot swaps
    // two corners, so that cross(b - a, c - a) points the same way as the vertex normals.
    float dot = gx * (A.nx + B.nx + C.nx) + gy * (A.ny + B.ny + C.ny) + gz * (A.nz + B.nz + C.nz);
    if (dot < 0) std::swap(b, c);
    mesh->indices.push_back(a);
    mesh->indices.push_back(b);
    mesh->indices.push_back(c);
    // face_material grows together with the index list, one entry per kept triangle, so the two
    // stay in step even when triangles are dropped.
    mesh->face_material.push_back(material);
}

// Triangulates a (columns + 1) x (rows + 1) grid of vertices starting at `first`.
static void add_grid(Mesh *mesh, int first, int columns, int rows, int material) {
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++) {
            // In cell (r, c), a and b are neighbours in one row, and d and e are the same corners
            // one row on. The row stride is columns + 1 because each row repeats its first vertex
            // at the end.
            int a = first + r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            // The two triangles split the cell along the a-e diagonal; the winding is left to
            // add_triangle.
            add_triangle(mesh, a, b, e, material);
            add_triangle(mesh, a, e, d, material);
        }
}

// ---- primitives -------------------------------------------------------------------------------

void mesh_box(Mesh *mesh, const Mat4 &place, UvRect uv, int material) {
    // Each row is one face: its outward normal, then the direction in which u grows, then the
    // direction in which v grows, which is downwards on the four upright sides.
    static const float axes[6][9] = {
        // normal, tangent (u), bitangent (v downwards)
        {0, 0, -1, 1, 0, 0, 0, -1, 0},  {0, 0, 1, -1, 0, 0, 0, -1, 0},
        {-1, 0, 0, 0, 0, -1, 0, -1, 0}, {1, 0, 0, 0, 0, 1, 0, -1, 0},
        {0, 1, 0, 1, 0, 0, 0, 0, 1},    {0, -1, 0, 1, 0, 0, 0, 0, -1},
    };
    for (const float *f : axes) {
        // Each face gets its own four vertices, so corners shared by faces can carry different
        // normals and texture coordinates.
        int first = int(mesh->vertices.size());
        for (int k = 0; k < 4; k++) {
            // k walks the corners (-,-), (+,-), (+,+), (-,+) in (u, v), so the triangles 0-1-2 and
            // 0-2-3 cover the square.
            float su = (k == 1 || k == 2) ? 0.5f : -0.5f, sv = (k >= 2) ? 0.5f : -0.5f;
            // A corner is half the normal (the face lies 0.5 from the centre) plus offsets along
            // the two face axes. For the -Z face, k = 2 gives (0.5, -0.5, -0.5).
            float p[3] = {f[0] * 0.5f + f[3] * su + f[6] * sv, f[1] * 0.5f + f[4] * su + f[7] * sv,
                          f[2] * 0.5f + f[5] * su + f[8] * sv};
            add_vertex(mesh, place, p, f, su + 0.5f, sv + 0.5f, uv);
        }
        add_triangle(mesh, first, first + 1, first + 2, material);
        add_triangle(mesh, first, first + 2, first + 3, material);
    }
}

// Flat disc at height y, facing +Y or -Y according to ny. It has a centre vertex plus segments + 1
// rim vertices, the last repeating the first, fanned into `segments` triangles.
static void add_disc(Mesh *mesh, float radius, float y, float ny, int segments, const Mat4 &place,
                     UvRect uv, int material) {
    float n[3] = {0, ny, 0};
    float centre[3] = {0, y, 0};
    int c = add_vertex(mesh, place, centre, n, 0.5f, 0.5f, uv);
    for (int s = 0; s <= segments; s++) {
        float a = 2 * PI * s / segments;
        float p[3] = {radius * std::cos(a), y, radius * std::sin(a)};
        // The rim's texture coordinates trace a circle of radius 0.5 around the rectangle's
        // centre.
        add_vertex(mesh, place, p, n, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), uv);
    }
    for (int s = 0; s < segments; s++) add_triangle(mesh, c, c + 1 + s, c + 2 + s, material);
}

void mesh_cylinder(Mesh *mesh, float r_bottom, float r_top, int segments, int caps,
                   const Mat4 &place, UvRect uv, int material) {
    int first = int(mesh->vertices.size());
    // slope is how much the radius shrinks over the unit height; the side normal is (cos a, slope,
    // sin a) scaled to unit length. For r_bottom 1 and r_top 0, slope is 1 and the normals lean 45
    // degrees upwards.
    float slope = r_bottom - r_top;
    for (int row = 0; row <= 1; row++) {
        // Row 0 is the top ring (y = 1, r_top) and row 1 the bottom ring, so v = row runs from top
        // to bottom.
        float y = 1.0f - row, r = row ? r_bottom : r_top;
        // Each ring has segments + 1 vertices: the last sits at angle 2*PI on top of the first but
        // with u = 1, so the texture seam gets its own vertices.
        for (int s = 0; s <= segments; s++) {
            float a = 2 * PI * s / segments;
            float len = std::sqrt(1 + slope * slope);
            float n[3] = {std::cos(a) / len, slope / len, std::sin(a) / len};
            float p[3] = {r * std::cos(a), y, r * std::sin(a)};
            add_vertex(mesh, place, p, n, float(s) / segments, float(row), uv);
        }
    }
    // One row of cells joins the two rings. At a cone tip the top triangles have zero area, and
    // add_triangle drops them.
    add_grid(mesh, first, segments, 1, material);
    if (!caps) return;
    // Caps are added only for non-zero radii, so a cone gets no disc at its tip.
    if (r_top > 0) add_disc(mesh, r_top, 1, 1, segments, place, uv, material);
    if (r_bottom > 0) add_disc(mesh, r_bottom, 0, -1, segments, place, uv, material);
}

// Latitude rings run from the top pole (phi = 0) down to phi_end, each with segments + 1 vertices.
// On a unit sphere the position is also the normal, and v = phi / PI, so a dome's band only
// reaches v = 0.5.
static void add_sphere_band(Mesh *mesh, int segments, int rings, float phi_end, const Mat4 &place,
                            UvRect uv, int material) {
    int first = int(mesh->vertices.size());
    for (int r = 0; r <= rings; r++) {
        float phi = phi_end * r / rings;
        for (int s = 0; s <= segments; s++) {
            float a = 2 * PI * s / segments;
            float p[3] = {std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a)};
            add_vertex(mesh, place, p, p, float(s) / segments, phi / PI, uv);
        }
    }
    // Cells touching the top pole, and the bottom pole when phi_end is PI, have two corners at the
    // same point; add_triangle drops those zero-area triangles.
    add_grid(mesh, first, segments, rings, material);
}

void mesh_sphere(Mesh *mesh, int segments, int rings, const Mat4 &place, UvRect uv, int material) {
    add_sphere_band(mesh, segments, rings, PI, place, uv, material);
}

void mesh_dome(Mesh *mesh, int segments, int rings, const Mat4 &place, UvRect uv, int material) {
    // The band stops at the equator (phi = PI / 2, y = 0), where a downward-facing disc of radius
    // 1 closes it.
    add_sphere_band(mesh, segments, rings, PI / 2, place, uv, material);
    add_disc(mesh, 1, 0, -1, segments, place, uv, material);
}

void mesh_torus(Mesh *mesh, float ring_radius, float tube_radius, int segments, int sides,
                const Mat4 &place, UvRect uv, int material) {
    int first = int(mesh->vertices.size());
    // s runs around the ring (angle a) and t around the tube (angle b). n is the tube's outward
    // direction, so each surface point is the ring centre plus tube_radius times n.
    for (int s = 0; s <= segments; s++) {
        float a = 2 * PI * s / segments;
        for (int t = 0; t <= sides; t++) {
            float b = 2 * PI * t / sides;
            float n[3] = {std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b)};
            float p[3] = {ring_radius * std::cos(a) + tube_radius * n[0],
                          ring_radius * std::sin(a) + tube_radius * n[1], tube_radius * n[2]};
            add_vertex(mesh, place, p, n, float(t) / sides, float(s) / segments, uv);
        }
    }
    // Each s gives sides + 1 vertices, so the grid has `sides` columns and `segments` rows.
    add_grid(mesh, first, sides, segments, material);
}

void mesh_quad(Mesh *mesh, const Mat4 &place, UvRect uv, int material, int two_sided) {
    // The first pass makes the front, facing -Z; a second pass with normal +Z runs only when
    // two_sided is 1. The back gets its own vertices, so the two sides do not share normals.
    for (int side = 0; side <= two_sided; side++) {
        float n[3] = {0, 0, side ? 1.0f : -1.0f};
        int first = int(mesh->vertices.size());
        for (int k = 0; k < 4; k++) {
            // Corners run top-left, top-right, bottom-right, bottom-left. v = 0.5 - y puts the
            // texture's top row at y = 0.5, matching v downwards.
            float x = (k == 1 || k == 2) ? 0.5f : -0.5f, y = (k >= 2) ? -0.5f : 0.5f;
            float p[3] = {x, y, 0};
            add_vertex(mesh, place, p, n, x + 0.5f, 0.5f - y, uv);
        }
        // Both sides use the same corner order; add_triangle flips the winding to match each
        // side's normal.
        add_triangle(mesh, first, first + 1, first + 2, material);
        add_triangle(mesh, first, first + 2, first + 3, material);
    }
}

// ---- model ------------------------------------------------------------------------------------

int model_frame(Model *model, const std::string &name, const Mat4 &local, int parent) {
    // The new frame starts with no mesh. Output begins at frame 0 and follows children lists, so a
    // frame appears in the file only if it can be reached from frame 0.
    Frame frame;
    frame.name = name;
    frame.local = local;
    frame.mesh = -1;
    model->frames.push_back(frame);
    int index = int(model->frames.size()) - 1;
    if (parent >= 0) model->frames[size_t(parent)].children.push_back(index);
    return index;
}

Mesh *model_mesh(Model *model, int frame, const std::string &name) {
    model->meshes.emplace_back();
    model->meshes.back().name = name;
    // Links the mesh to the frame by index, replacing any earlier mesh index the frame had.
    model->frames[size_t(frame)].mesh = int(model->meshes.size()) - 1;
    // The pointer points into the vector, which a later emplace_back may reallocate; this is why
    // the header limits its use to the next call.
    return &model->meshes.back();
}

// ---- writer -----------------------------------------------------------------------------------

// Four decimals are a tenth of a millimetre at our scale; tiny values are written as 0 so that
// no "-0.0000" appears.
static void put_float(std::string *out, float v) {
    // Values with magnitude under 0.00005 would print as 0.0000 or -0.0000; setting them to 0
    // first prints them as 0.0000.
    if (std::fabs(v) < 0.00005f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", double(v));
    *out += buf;
}

static void put_int(std::string *out, long v) {
    *out += std::to_string(v);
}

static void put_matrix(std::string *out, const Mat4 &m) {
    // The sixteen values are separated by commas, and the last one is closed with ';;'.
    for (int i = 0; i < 16; i++) {
        put_float(out, m.m[i]);
        *out += i < 15 ? "," : ";;";
    }
}

static void write_material(std::string *out, const MeshMaterial &mat) {
    *out += "   Material {\n    ";
    // The diffuse colour comes first as four values, then the power, then specular and emissive
    // each repeated for red, green and blue. Each group is closed by an extra ';'.
    for (float v : {mat.r, mat.g, mat.b, mat.a}) put_float(out, v), *out += ";";
    *out += ";\n    ";
    put_float(out, mat.power);
    *out += ";\n    ";
    for (int i = 0; i < 3; i++) put_float(out, mat.specular), *out += ";";
    *out += ";\n    ";
    for (int i = 0; i < 3; i++) put_float(out, mat.emissive), *out += ";";
    *out += ";\n    TextureFilename {\n     \"" + mat.texture + "\";\n    }\n   }\n";
}

static void write_faces(std::string *out, const Mesh &mesh) {
    // The face list is the count, then '3;' and three indices per triangle, with ';,' between
    // faces and ';;' after the last.
    size_t faces = mesh.indices.size() / 3;
    *out += "  ", put_int(out, long(faces)), *out += ";\n";
    for (size_t f = 0; f < faces; f++) {
        *out += "  3;";
        put_int(out, mesh.indices[f * 3]), *out += ",";
        put_int(out, mesh.indices[f * 3 + 1]), *out += ",";
        put_int(out, mesh.indices[f * 3 + 2]);
        *out += f + 1 < faces ? ";,\n" : ";;\n";
    }
}

static void write_mesh(std::string *out, const Model &model, const Mesh &mesh) {
    size_t count = mesh.vertices.size();
    *out += " Mesh " + mesh.name + " {\n  ", put_int(out, long(count)), *out += ";\n";
    for (size_t i = 0; i < count; i++) {
        const MeshVertex &v = mesh.vertices[i];
        *out += "  ", put_float(out, v.x), *out += ";", put_float(out, v.y), *out += ";";
        put_float(out, v.z), *out += i + 1 < count ? ";,\n" : ";;\n";
    }
    write_faces(out, mesh);
    *out += "  MeshNormals {\n  ", put_int(out, long(count)), *out += ";\n";
    for (size_t i = 0; i < count; i++) {
        const MeshVertex &v = mesh.vertices[i];
        *out += "  ", put_float(out, v.nx), *out += ";", put_float(out, v.ny), *out += ";";
        put_float(out, v.nz), *out += i + 1 < count ? ";,\n" : ";;\n";
    }
    // MeshNormals carries its own face list; the position indices are repeated because each vertex
    // has exactly one normal.
    write_faces(out, mesh);
    *out += "  }\n  MeshTextureCoords {\n  ", put_int(out, long(count)), *out += ";\n";
    for (size_t i = 0; i < count; i++) {
        *out += "  ", put_float(out, mesh.vertices[i].u), *out += ";";
        put_float(out, mesh.vertices[i].v), *out += i + 1 < count ? ";,\n" : ";;\n";
    }
    *out += "  }\n  MeshMaterialList {\n  ", put_int(out, long(model.materials.size()));
    *out += ";\n  ", put_int(out, long(mesh.face_material.size())), *out += ";\n";
    for (size_t f = 0; f < mesh.face_material.size(); f++) {
        *out += "  ", put_int(out, mesh.face_material[f]);
        *out += f + 1 < mesh.face_material.size() ? ",\n" : ";\n";
    }
    for (const MeshMaterial &mat : model.materials) write_material(out, mat);
    *out += "  }\n }\n";
}

// Writes the frame's matrix, then its mesh if it has one, then its children recursively inside its
// braces, so the nesting of the text mirrors the hierarchy.
static void write_frame(std::string *out, const Model &model, int index) {
    const Frame &frame = model.frames[size_t(index)];
    *out += "Frame " + frame.name + " {\n FrameTransformMatrix {\n  ";
    put_matrix(out, frame.local);
    *out += "\n }\n";
    if (frame.mesh >= 0) write_mesh(out, model, model.meshes[size_t(frame.mesh)]);
    for (int child : frame.children) write_frame(out, model, child);
    *out += "}\n";
}

static void write_animation_set(std::string *out, const AnimSet &set) {
    *out += "AnimationSet " + set.name + " {\n";
    for (const AnimTrack &track : set.tracks) {
        *out += " Animation {\n  { " + track.frame + " }\n  AnimationKey {\n   4;\n   ";
        put_int(out, long(track.keys.size())), *out += ";\n";
        for (size_t k = 0; k < track.keys.size(); k++) {
            *out += "   ", put_int(out, track.keys[k].time), *out += ";16;";
            put_matrix(out, track.keys[k].local);
            *out += k + 1 < track.keys.size() ? ",\n" : ";\n";
        }
        *out += "  }\n }\n";
    }
    *out += "}\n";
}

std::string x_write(const Model &model) {
    // The header names the text format. AnimTicksPerSecond is written only when there is at least
    // one animation set.
    std::string out = "xof 0303txt 0032\n\n";
    if (!model.sets.empty()) {
        out += "AnimTicksPerSecond {\n ";
        put_int(&out, MODEL_TICKS_PER_SECOND);
        out += ";\n}\n\n";
    }
    // Only frame 0 and what hangs below it is written; a model with no frames gives just the
    // header and any animation sets.
    if (!model.frames.empty()) write_frame(&out, model, 0);
    for (const AnimSet &set : model.sets) write_animation_set(&out, set);
    return out;
}
