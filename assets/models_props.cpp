// Buildings, pickups, traps and blocks.
#include <cmath>

#include "assets/model_parts.h"

// ---- treasure chest ---------------------------------------------------------------------------

void build_treasure(Model *model, int low, int animated) {
    model->materials.push_back(material("Schatztrue_grp.jpg", 0, 0.3f));
    int root = model_frame(model, "Treasure", mat_identity(), -1);
    Mesh *chest = model_mesh(model, root, "Chest");
    mesh_box(chest, place(0.6f, 0.34f, 0.4f, 0, 0.17f, 0), UV_CHEST_WOOD, 0);
    for (float x : {-0.22f, 0.22f})
        mesh_box(chest, place(0.05f, 0.35f, 0.41f, x, 0.175f, 0), UV_CHEST_GOLD, 0);
    mesh_box(chest, place(0.56f, 0.02f, 0.36f, 0, 0.33f, 0), UV_CHEST_COINS, 0); // coins inside
    // The lid turns about the hinge along its back edge.
    int lid = model_frame(model, "Lid", mat_translate(0, 0.34f, 0.2f), root);
    Mesh *top = model_mesh(model, lid, "Lid_mesh");
    Mat4 along_x = mat_rotate_z(deg(90));
    mesh_cylinder(top, 0.2f, 0.2f, seg(low, 16), 1,
                  place_turned(0.6f, 0.6f, 1, along_x, 0.3f, 0, -0.2f), UV_CHEST_WOOD, 0);
    for (float x : {-0.22f, 0.22f})
        mesh_cylinder(top, 0.2f, 0.2f, seg(low, 16), 1,
                      place_turned(0.63f, 0.05f, 1.03f, along_x, x + 0.025f, 0, -0.2f),
                      UV_CHEST_GOLD, 0);
    mesh_box(top, place(0.07f, 0.09f, 0.03f, 0, -0.02f, -0.41f), UV_CHEST_GOLD, 0); // lock
    if (!animated) return;
    AnimSet open;
    open.name = "Open";
    // Up to 105 degrees in four equal steps.
    add_turn(&open, *model, lid, 0, {{0, 0}, {10, 26.25f}, {20, 52.5f}, {30, 78.75f}, {40, 105}});
    model->sets.push_back(open);
}

// ---- castle -----------------------------------------------------------------------------------

// A small keep of four walls with battlements, a tower on every corner and a gate: three cells
// wide, for the background of a level.
void build_castle(Model *model, int low) {
    model->materials.push_back(material("Burg.jpg"));
    Mesh *mesh = single_mesh(model, "Burg");
    const float half = 1.3f, height = 0.9f, thick = 0.18f;
    for (int side = 0; side < 4; side++) {
        Mat4 turn = mat_rotate_y(deg(90.0f * side));
        Mat4 wall = mat_mul(
            mat_mul(mat_scale(2 * half, height, thick), mat_translate(0, height / 2, -half)), turn);
        mesh_box(mesh, wall, UV_CASTLE_STONE, 0);
        for (int m = 0; m < 9; m++) { // merlons
            float x = -half + 0.25f + m * (2 * half - 0.5f) / 8;
            Mat4 merlon = mat_mul(
                mat_mul(mat_scale(0.12f, 0.12f, thick), mat_translate(x, height + 0.06f, -half)),
                turn);
            mesh_box(mesh, merlon, UV_CASTLE_STONE, 0);
        }
    }
    mesh_box(mesh, place(0.5f, 0.6f, 0.05f, 0, 0.3f, -half - 0.1f), UV_CASTLE_ROOF, 0); // gate
    for (int corner = 0; corner < 4; corner++) {
        float x = (corner % 2) ? half : -half, z = corner < 2 ? -half : half;
        mesh_cylinder(mesh, 0.32f, 0.3f, seg(low, 16), 1, place(1, 1.4f, 1, x, 0, z),
                      UV_CASTLE_STONE, 0);
        mesh_cylinder(mesh, 0.38f, 0, seg(low, 16), 1, place(1, 0.6f, 1, x, 1.4f, z),
                      UV_CASTLE_ROOF, 0);
    }
    mesh_cylinder(mesh, 0.5f, 0.45f, seg(low, 20), 1, place(1, 1.9f, 1, 0, 0, 0.3f),
                  UV_CASTLE_STONE, 0);
    mesh_cylinder(mesh, 0.58f, 0, seg(low, 20), 1, place(1, 0.8f, 1, 0, 1.9f, 0.3f), UV_CASTLE_ROOF,
                  0);
}

// ---- gate -------------------------------------------------------------------------------------

// Two iron-bound posts and two plank doors hung on frames at their hinges, so a game can swing
// them open (the "Open" animation does).
void build_gate(Model *model, int) {
    model->materials.push_back(material("Tor.jpg"));
    int root = model_frame(model, "Gate", mat_identity(), -1);
    Mesh *frame = model_mesh(model, root, "GateFrame");
    for (float x : {-0.45f, 0.45f})
        mesh_box(frame, place(0.1f, 1.1f, 0.14f, x, 0.55f, 0), UV_GATE_IRON, 0);
    mesh_box(frame, place(1.0f, 0.1f, 0.14f, 0, 1.1f, 0), UV_GATE_IRON, 0);
    AnimSet open;
    open.name = "Open";
    for (int i = 0; i < 2; i++) {
        float side = i ? 1.0f : -1.0f;
        int door = model_frame(model, i ? "DoorRight" : "DoorLeft",
                               mat_translate(side * 0.4f, 0, 0), root);
        Mesh *leaf = model_mesh(model, door, i ? "DoorRight_mesh" : "DoorLeft_mesh");
        mesh_box(leaf, place(0.4f, 1.0f, 0.05f, -side * 0.2f, 0.52f, 0), UV_GATE_PLANKS, 0);
        float step = side * 30.0f; // 30 degrees every 10 ticks, the doors in opposite senses
        add_turn(&open, *model, door, 1, {{0, 0}, {10, step}, {20, step * 2}, {30, step * 3}});
    }
    model->sets.push_back(open);
}

// ---- lamp, fire -------------------------------------------------------------------------------

void build_lamp(Model *model, int low) {
    model->materials.push_back(material("Lamp.jpg", 0, 0.3f));
    model->materials.push_back(material("Lamp.jpg", 1.0f));
    Mesh *mesh = single_mesh(model, "Lamp");
    mesh_cylinder(mesh, 0.1f, 0.07f, seg(low, 12), 1, place(1, 0.1f, 1, 0, 0, 0), UV_LAMP_IRON, 0);
    mesh_cylinder(mesh, 0.03f, 0.025f, seg(low, 10), 1, place(1, 1.3f, 1, 0, 0.1f, 0), UV_LAMP_IRON,
                  0);
    mesh_box(mesh, place(0.14f, 0.22f, 0.14f, 0, 1.52f, 0), UV_LAMP_GLASS, 1);
    for (int c = 0; c < 4; c++) {
        float x = (c % 2) ? 0.075f : -0.075f, z = c < 2 ? -0.075f : 0.075f;
        mesh_box(mesh, place(0.02f, 0.24f, 0.02f, x, 1.52f, z), UV_LAMP_IRON, 0);
    }
    mesh_cylinder(mesh, 0.13f, 0, seg(low, 12), 1, place(1, 0.12f, 1, 0, 1.63f, 0), UV_LAMP_IRON,
                  0);
    mesh_sphere(mesh, seg(low, 8), seg(low, 6), place(0.025f, 0.025f, 0.025f, 0, 1.77f, 0),
                UV_LAMP_IRON, 0);
}

// A ring of stones around crossed logs; the flames themselves are flare.x.
void build_fire_stones(Model *model, int low) {
    model->materials.push_back(material("FireStones.jpg"));
    Mesh *mesh = single_mesh(model, "FireStones");
    for (int i = 0; i < 9; i++) {
        float a = deg(40.0f * i), r = 0.3f, size = 0.08f + 0.02f * (i % 3);
        mesh_sphere(
            mesh, seg(low, 10), seg(low, 6),
            place(size * 1.3f, size * 0.8f, size, r * std::cos(a), size * 0.5f, r * std::sin(a)),
            UV_FULL, 0);
    }
    for (int i = 0; i < 3; i++)
        mesh_cylinder(
            mesh, 0.035f, 0.03f, seg(low, 8), 1,
            place_turned(1, 0.45f, 1, mat_mul(mat_rotate_z(deg(80)), mat_rotate_y(deg(60.0f * i))),
                         0.2f * std::cos(deg(60.0f * i)), 0.06f, -0.2f * std::sin(deg(60.0f * i))),
            UV_FULL, 0);
}

// Two crossed glowing sheets, seen from every side.
void build_flare(Model *model, int) {
    model->materials.push_back(material("flare.jpg", 1.0f, 0));
    Mesh *mesh = single_mesh(model, "Flare");
    for (int i = 0; i < 2; i++)
        mesh_quad(mesh, place_turned(0.6f, 0.8f, 1, mat_rotate_y(deg(90.0f * i)), 0, 0.4f, 0),
                  UV_FULL, 0, 1);
}

// ---- traps and pickups ------------------------------------------------------------------------

void build_spikes(Model *model, int low) {
    model->materials.push_back(material("Spikes.jpg", 0, 0.6f));
    Mesh *mesh = single_mesh(model, "Spikes");
    mesh_box(mesh, place(0.9f, 0.05f, 0.9f, 0, 0.025f, 0), UV_FULL, 0);
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++)
            mesh_cylinder(mesh, 0.06f, 0, seg(low, 10), 1,
                          place(1, 0.3f, 1, -0.33f + col * 0.22f, 0.05f, -0.33f + row * 0.22f),
                          UV_FULL, 0);
}

void build_bomb(Model *model, int low) {
    model->materials.push_back(material("bomb.jpg", 0, 0.5f));
    Mesh *mesh = single_mesh(model, "Bomb");
    mesh_sphere(mesh, seg(low, 18), seg(low, 12), place(0.25f, 0.25f, 0.25f, 0, 0.25f, 0), UV_FULL,
                0);
    mesh_cylinder(mesh, 0.07f, 0.07f, seg(low, 12), 1, place(1, 0.07f, 1, 0, 0.47f, 0), UV_FULL, 0);
    float x = 0, y = 0.54f;
    for (int i = 0; i < 4; i++) { // the fuse curls over to one side
        float tilt = deg(15.0f + 20.0f * i);
        mesh_cylinder(mesh, 0.012f, 0.012f, seg(low, 6), 1,
                      place_turned(1, 0.05f, 1, mat_rotate_z(-tilt), x, y, 0), UV_FULL, 0);
        x += 0.05f * std::sin(tilt), y += 0.05f * std::cos(tilt);
    }
}

// Standing up and facing the player, so a game can spin it around Y.
void build_key(Model *model, int low) {
    model->materials.push_back(material("key.jpg", 0.2f, 0.8f));
    Mesh *mesh = single_mesh(model, "Key");
    mesh_torus(mesh, 0.08f, 0.022f, seg(low, 16), seg(low, 8), place(1, 1, 1, -0.17f, 0.45f, 0),
               UV_FULL, 0);
    mesh_cylinder(mesh, 0.02f, 0.02f, seg(low, 8), 1,
                  place_turned(1, 0.32f, 1, mat_rotate_z(deg(-90)), -0.09f, 0.45f, 0), UV_FULL, 0);
    mesh_box(mesh, place(0.03f, 0.08f, 0.03f, 0.17f, 0.4f, 0), UV_FULL, 0);
    mesh_box(mesh, place(0.03f, 0.06f, 0.03f, 0.1f, 0.41f, 0), UV_FULL, 0);
}

void build_shield(Model *model, int low) {
    model->materials.push_back(material("shield.jpg", 0, 0.3f));
    Mesh *mesh = single_mesh(model, "Shield");
    Mat4 facing = mat_rotate_x(deg(90)); // disc axis along Z, painted side towards -Z
    mesh_cylinder(mesh, 0.35f, 0.35f, seg(low, 24), 1,
                  place_turned(1, 0.04f, 1, facing, 0, 0.45f, 0), UV_FULL, 0);
    mesh_dome(mesh, seg(low, 12), seg(low, 4),
              place_turned(0.07f, 0.05f, 0.07f, mat_rotate_x(deg(-90)), 0, 0.45f, 0), UV_FULL, 0);
}

// A coat of arms: a heraldic plate with a pointed foot, double-sided, on a short post.
void build_coat_of_arms(Model *model, int) {
    model->materials.push_back(material("wappen.jpg"));
    Mesh *mesh = single_mesh(model, "Wappen");
    mesh_box(mesh, place(0.6f, 0.5f, 0.04f, 0, 0.85f, 0), UV_FULL, 0);
    mesh_box(mesh, place_turned(0.42f, 0.42f, 0.04f, mat_rotate_z(deg(45)), 0, 0.6f, 0), UV_FULL,
             0);
    mesh_box(mesh, place(0.06f, 0.6f, 0.06f, 0, 0.3f, 0.04f), UV_FULL, 0);
}

// ---- blocks -----------------------------------------------------------------------------------

void build_crate(Model *model, int) {
    model->materials.push_back(material("woodbox.jpg"));
    Mesh *mesh = single_mesh(model, "Box");
    mesh_box(mesh, place(0.8f, 0.8f, 0.8f, 0, 0.4f, 0), UV_FULL, 0);
}

// One full cell from the ground up; walls and stone blocks use it with their own texture.
void build_cube(Model *model, int) {
    model->materials.push_back(material("wall2.jpg"));
    Mesh *mesh = single_mesh(model, "Cube");
    mesh_box(mesh, place(1, 1, 1, 0, 0.5f, 0), UV_FULL, 0);
}

// The ground of one cell, facing up.
void build_plane(Model *model, int) {
    model->materials.push_back(material("ground-tex.jpg", 0, 0));
    Mesh *mesh = single_mesh(model, "Plane");
    mesh_quad(mesh, place_turned(1, 1, 1, mat_rotate_x(deg(90)), 0, 0, 0), UV_FULL, 0, 0);
}

// A square obelisk on a plinth, marking the way out of a level.
void build_obelisk(Model *model, int) {
    model->materials.push_back(material("wall2.jpg"));
    Mesh *mesh = single_mesh(model, "Obelisk");
    Mat4 square = mat_rotate_y(deg(45)); // four segments make a square; turn it to face the axes
    mesh_box(mesh, place(0.6f, 0.15f, 0.6f, 0, 0.075f, 0), UV_FULL, 0);
    mesh_cylinder(mesh, 0.25f, 0.16f, 4, 1, place_turned(1, 1.5f, 1, square, 0, 0.15f, 0), UV_FULL,
                  0);
    mesh_cylinder(mesh, 0.16f, 0, 4, 1, place_turned(1, 0.2f, 1, square, 0, 1.65f, 0), UV_FULL, 0);
}

// A fence of three rails between two posts, one cell long along X.
void build_wood_wall(Model *model, int) {
    model->materials.push_back(material("Woodwall.jpg"));
    Mesh *mesh = single_mesh(model, "Woodwall");
    for (float x : {-0.45f, 0.45f})
        mesh_box(mesh, place(0.1f, 0.9f, 0.1f, x, 0.45f, 0), UV_FULL, 0);
    for (float y : {0.2f, 0.45f, 0.7f})
        mesh_box(mesh, place(1.0f, 0.14f, 0.05f, 0, y, -0.06f), UV_FULL, 0);
}

void build_wood_pole(Model *model, int low) {
    model->materials.push_back(material("Woodwall.jpg"));
    Mesh *mesh = single_mesh(model, "Woodpole");
    mesh_cylinder(mesh, 0.1f, 0.09f, seg(low, 12), 1, place(1, 0.9f, 1, 0, 0, 0), UV_FULL, 0);
    mesh_cylinder(mesh, 0.09f, 0.02f, seg(low, 12), 1, place(1, 0.15f, 1, 0, 0.9f, 0), UV_FULL, 0);
}
