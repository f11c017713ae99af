// Trees, bush and palm.
#include <cmath>

#include "assets/model_parts.h"

// ---- helpers ----------------------------------------------------------------------------------

struct Point {
    float x, y, z;
};

// Treats the point as a row vector times the matrix, with the translation held in m[12], m[13] and
// m[14].
static Point transform_point(const Mat4 &t, Point p) {
    const float *m = t.m;
    return Point{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                 p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                 p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// A tapering branch from `start`, leaning `tilt` away from upright towards `heading`;
// returns the point where it ends.
static Point branch(Mesh *mesh, int low, Point start, float tilt, float heading, float length,
                    float r0, float r1, UvRect uv, int material) {
    // Tilt is applied before heading, so the branch first leans away from upright and the lean is
    // then swung round Y. Tilts over 90 degrees point below level.
    Mat4 turn = mat_mul(mat_rotate_z(tilt), mat_rotate_y(heading));
    Mat4 at =
        mat_mul(mat_mul(mat_scale(1, length, 1), turn), mat_translate(start.x, start.y, start.z));
    mesh_cylinder(mesh, r0, r1, seg(low, 10), 1, at, uv, material);
    // The end is where (0, 1, 0), the top of the unstretched part, lands after stretching, turning
    // and moving.
    return transform_point(at, Point{0, 1, 0});
}

// Foliage balls are squashed in Y to 0.8 of their radius.
static void leaf_ball(Mesh *mesh, int low, Point at, float radius, UvRect uv, int material) {
    mesh_sphere(mesh, seg(low, 12), seg(low, 8),
                place(radius, radius * 0.8f, radius, at.x, at.y, at.z), uv, material);
}

// ---- complex trees ----------------------------------------------------------------------------

// A small bird sitting on a branch, facing -Z.
static void add_bird(Mesh *mesh, int low, Point at, int material) {
    // All parts are offset from `at` and use the caller's material. The head sits ahead at z
    // -0.05, then comes a beak, two wings tilted 20 degrees in mirrored senses, and a tail box
    // behind at +0.08.
    const UvRect uv = UV_FEATHERS;
    mesh_sphere(mesh, seg(low, 8), seg(low, 6),
                place(0.045f, 0.04f, 0.065f, at.x, at.y + 0.04f, at.z), uv, material);
    mesh_sphere(mesh, seg(low, 8), seg(low, 6),
                place(0.03f, 0.03f, 0.03f, at.x, at.y + 0.09f, at.z - 0.05f), uv, material);
    mesh_cylinder(
        mesh, 0.012f, 0, seg(low, 6), 1,
        place_turned(1, 0.04f, 1, mat_rotate_x(deg(90)), at.x, at.y + 0.09f, at.z - 0.075f), uv,
        material);
    for (float side : {-1.0f, 1.0f})
        mesh_box(mesh,
                 place_turned(0.01f, 0.035f, 0.08f, mat_rotate_z(deg(side * 20)),
                              at.x + side * 0.045f, at.y + 0.045f, at.z + 0.01f),
                 uv, material);
    mesh_box(mesh, place(0.03f, 0.01f, 0.06f, at.x, at.y + 0.05f, at.z + 0.08f), uv, material);
}

void build_tree_complex(Model *model, int low, int variant) {
    static const char *const textures[] = {"Tree-Complex.jpg", "Tree-Complex-Bird.jpg",
                                           "Tree-Complex-Dead.jpg"};
    static const char *const names[] = {"TreeComplex", "TreeComplexBird", "TreeComplexDead"};
    // `variant` must be 0, 1 or 2, because it indexes both three-entry tables. Variant 1 adds the
    // bird and variant 2 is bare.
    model->materials.push_back(material(textures[variant]));
    Mesh *mesh = single_mesh(model, names[variant]);
    // The bare tree maps its bark onto the whole texture, and variant 1 takes its own foliage
    // area.
    const UvRect bark = variant == 2 ? UV_FULL : UV_BARK;
    const UvRect foliage = variant == 1 ? UV_FOLIAGE_BIRD : UV_FOLIAGE;
    // With no tilt the trunk ends straight up, so top is (0, 1.1, 0). The roots then start at y
    // 0.12 and, tilted 120 degrees, drop 0.22 × cos 120 = 0.11 to end near y 0.01, at headings 45,
    // 135, 225 and 315.
    Point top = branch(mesh, low, Point{0, 0, 0}, 0, 0, 1.1f, 0.11f, 0.06f, bark, 0);
    // Roots spread at the foot of the trunk.
    for (int i = 0; i < 4; i++)
        branch(mesh, low, Point{0, 0.12f, 0}, deg(120), deg(45 + 90 * i), 0.22f, 0.05f, 0.02f, bark,
               0);
    // Each limb starts on the trunk axis at its height; angles are in degrees. The first row leans
    // 50 degrees toward heading 20 and is 0.5 long.
    static const float limbs[][4] = {
        // height, tilt, heading, length
        {0.55f, 50, 20, 0.5f},
        {0.7f, 45, 140, 0.45f},
        {0.8f, 55, 260, 0.5f},
        {0.95f, 35, 320, 0.35f},
    };
    for (const float *l : limbs) {
        Point end = branch(mesh, low, Point{0, l[0], 0}, deg(l[1]), deg(l[2]), l[3], 0.05f, 0.025f,
                           bark, 0);
        // The bare tree forks each limb into two twigs, turned off the limb's own tilt and
        // heading, and gives it no leaf ball.
        if (variant == 2) { // bare twigs instead of leaves
            branch(mesh, low, end, deg(l[1] - 30), deg(l[2] + 40), 0.22f, 0.022f, 0.008f, bark, 0);
            branch(mesh, low, end, deg(l[1] + 20), deg(l[2] - 50), 0.18f, 0.02f, 0.006f, bark, 0);
            continue;
        }
        leaf_ball(mesh, low, end, 0.32f, foliage, 0);
    }
    // The bare tree ends with one twig off the trunk top instead of a crown.
    if (variant == 2) {
        branch(mesh, low, top, deg(15), deg(200), 0.3f, 0.04f, 0.01f, bark, 0);
        return;
    }
    // The crown is a large ball 0.15 above the trunk top, at y 1.25, plus two smaller balls offset
    // to the sides and lower down.
    leaf_ball(mesh, low, Point{top.x, top.y + 0.15f, top.z}, 0.45f, foliage, 0);
    leaf_ball(mesh, low, Point{0.15f, top.y - 0.1f, -0.2f}, 0.3f, foliage, 0);
    leaf_ball(mesh, low, Point{-0.2f, top.y - 0.05f, 0.15f}, 0.3f, foliage, 0);
    // The bird sits 0.52 above the trunk top, at y 1.62, high on the crown.
    if (variant == 1) add_bird(mesh, low, Point{top.x + 0.05f, top.y + 0.52f, top.z}, 0);
}

// ---- simple trees -----------------------------------------------------------------------------

void build_tree_conifer(Model *model, int low) {
    model->materials.push_back(material("TreeTexture2.jpg"));
    Mesh *mesh = single_mesh(model, "Tree02");
    branch(mesh, low, Point{0, 0, 0}, 0, 0, 0.5f, 0.08f, 0.05f, UV_BARK, 0);
    for (int i = 0; i < 4; i++) {
        // The cones narrow from radius 0.5 to 0.2 and start at 0.35, 0.65, 0.95 and 1.25. Each is
        // 0.55 tall, so each overlaps the next by 0.25.
        float radius = 0.5f - i * 0.1f, base = 0.35f + i * 0.3f;
        mesh_cylinder(mesh, radius, 0, seg(low, 14), 1, place(1, 0.55f, 1, 0, base, 0), UV_FOLIAGE,
                      0);
    }
}

void build_tree_round(Model *model, int low) {
    model->materials.push_back(material("TreeTexture2.jpg"));
    Mesh *mesh = single_mesh(model, "Tree51");
    // With no tilt, top comes back as (0, 0.8, 0).
    Point top = branch(mesh, low, Point{0, 0, 0}, 0, 0, 0.8f, 0.09f, 0.06f, UV_BARK, 0);
    leaf_ball(mesh, low, Point{top.x, top.y + 0.25f, top.z}, 0.5f, UV_FOLIAGE, 0);
    for (int i = 0; i < 4; i++) {
        // The four side balls sit 0.35 out from the axis at 30, 120, 210 and 300 degrees.
        float a = deg(30 + 90 * i);
        leaf_ball(mesh, low, Point{0.35f * std::cos(a), top.y + 0.05f, 0.35f * std::sin(a)}, 0.28f,
                  UV_FOLIAGE, 0);
    }
}

void build_bush(Model *model, int low) {
    model->materials.push_back(material("Bush1.jpg"));
    Mesh *mesh = single_mesh(model, "Bush");
    // Each row holds x, y, z and radius.
    static const float balls[][4] = {
        {0, 0.25f, 0, 0.3f},         {0.22f, 0.18f, 0.05f, 0.22f},  {-0.2f, 0.17f, -0.08f, 0.24f},
        {0.05f, 0.16f, 0.22f, 0.2f}, {-0.06f, 0.15f, -0.24f, 0.2f}, {0.1f, 0.38f, -0.05f, 0.18f},
    };
    for (const float *b : balls) leaf_ball(mesh, low, Point{b[0], b[1], b[2]}, b[3], UV_FULL, 0);
}

// ---- palm -------------------------------------------------------------------------------------

// One frond: a chain of two-sided quads that starts nearly level and droops towards its tip.
static void add_frond(Mesh *mesh, int low, Point start, float heading) {
    // The frond is 0.6 long whether it has 2 or 4 pieces.
    int pieces = low ? 2 : 4;
    float length = 0.6f / pieces;
    Point at = start;
    for (int i = 0; i < pieces; i++) {
        // With 4 pieces the pitch runs 82.5, 95, 107.5 and 120 degrees, passing level after the
        // first piece; that produces the droop.
        float pitch = deg(70 + 50.0f * (i + 1) / pieces); // angle from upright
        // The width halves toward the tip: 0.16, 0.14, 0.12 and 0.10 with 4 pieces.
        float width = 0.16f * (1.0f - 0.5f * i / pieces);
        Mat4 turn = mat_mul(mat_rotate_x(-pitch), mat_rotate_y(heading));
        // The piece's lower edge sits on the origin before it is turned and moved into place.
        Mat4 shape = mat_mul(mat_scale(width, length, 1), mat_translate(0, length / 2, 0));
        Mat4 t = mat_mul(mat_mul(shape, turn), mat_translate(at.x, at.y, at.z));
        float v0 = float(i) / pieces, v1 = float(i + 1) / pieces;
        // Each piece takes its own slice of the texture's right half (u 0.5 to 1), with v flipped.
        // The first piece gets v from 1 - 1 / pieces to 1.
        mesh_quad(mesh, t, UvRect{0.5f, 1 - v1, 1, 1 - v0}, 0, 1);
        // The turned far edge, without any move, is the step to where the next piece starts, so
        // the pieces join edge to edge.
        Point tip = transform_point(turn, Point{0, length, 0});
        at = Point{at.x + tip.x, at.y + tip.y, at.z + tip.z};
    }
}

void build_palm(Model *model, int low) {
    model->materials.push_back(material("Palm_01.jpg"));
    Mesh *mesh = single_mesh(model, "Palm");
    int sections = low ? 5 : 8;
    Point at = {0, 0, 0};
    float lean = 0;
    for (int i = 0; i < sections; i++) { // the trunk bends a little more with every section
        // The radii taper from 0.08 at the foot to 0.05 at the top, and each section is 1.4 /
        // sections long.
        float r0 = 0.08f - 0.03f * i / sections, r1 = 0.08f - 0.03f * (i + 1) / sections;
        // Each section starts at the previous end and uses the current lean. The heading stays 0,
        // so the trunk curves in one plane.
        at = branch(mesh, low, at, lean, 0, 1.4f / sections, r0, r1, UV_BARK, 0);
        // Adds 24 / sections degrees after each section. With 8 sections the first stands upright
        // and the last leans 21 degrees.
        lean += deg(12.0f / sections * 2);
    }
    int fronds = low ? 5 : 8;
    // The fronds spread evenly round the trunk top, the first at 10 degrees.
    for (int i = 0; i < fronds; i++) add_frond(mesh, low, at, deg(360.0f * i / fronds + 10));
    for (int i = 0; i < 3; i++) {
        // Three nuts, 120 degrees apart, placed 0.06 out from the trunk top and 0.06 below it.
        float a = deg(40 + 120 * i);
        mesh_sphere(mesh, seg(low, 8), seg(low, 6),
                    place(0.045f, 0.05f, 0.045f, at.x + 0.06f * std::cos(a), at.y - 0.06f,
                          at.z + 0.06f * std::sin(a)),
                    UV_BARK, 0);
    }
}
