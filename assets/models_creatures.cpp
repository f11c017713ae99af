// The two sword fighters and the wolf: rigid parts in a frame hierarchy, with their animations
// as matrix keys of the moving frames.
#include <initializer_list>

#include "assets/model_parts.h"

// ---- animation helpers ------------------------------------------------------------------------

// A frame that turns and sinks at once (falling): keys of (tick, degrees, drop).
static void add_fall(AnimSet *set, const Model &model, int frame, int axis,
                     std::initializer_list<std::initializer_list<float>> keys) {
    // The frame is looked up by index once, but the track is tied to it by its name.
    AnimTrack track;
    track.frame = model.frames[size_t(frame)].name;
    for (const auto &k : keys) {
        const float *v = k.begin();
        // The turn is multiplied in before the frame's rest transform, so it happens about the
        // frame's own origin and the frame keeps its rest offset from the parent. Each inner list
        // needs three values, since v[1] and v[2] are read directly.
        Mat4 local = mat_mul(turn_about(axis, v[1]), model.frames[size_t(frame)].local);
        // m[13] is the Y part of the translation, the same layout transform_point in the nature
        // models reads. The frame therefore sinks by `drop` in its parent's space.
        local.m[13] -= v[2];
        // The tick is converted from float, so any fractional part is cut off.
        track.keys.push_back(AnimKey{int(v[0]), local});
    }
    set->tracks.push_back(track);
}

// ---- fighters ---------------------------------------------------------------------------------

struct Figure {
    // Filled from model_frame's return values in build_swordman. The build_ helpers and
    // add_fighter_animation reach the frames only through these indices.
    int root, hips, torso, head, arm_l, arm_r, leg_l, leg_r; // frame indices
};

// The unit height is stretched to `length` and moved down by `length`, so the limb spans top -
// length up to `top`. For example, the thigh in build_legs runs from y -0.25 up to its joint at 0.
static void add_limb(Mesh *mesh, int low, float r0, float r1, float length, float top, UvRect uv) {
    mesh_cylinder(mesh, r1, r0, seg(low, 10), 1, place(1, length, 1, 0, top - length, 0), uv, 0);
}

// Pelvis and chest hang on separate frames, so the Torso keys of Fight, Hit and Attack turn the
// chest while the pelvis stays put.
static void build_body(Model *model, int low, int evil, Figure *f) {
    Mesh *pelvis = model_mesh(model, f->hips, "Pelvis");
    mesh_box(pelvis, place(0.22f, 0.1f, 0.14f, 0, 0, 0), UV_LEATHER, 0);
    mesh_box(pelvis, place(0.24f, 0.03f, 0.15f, 0, 0.04f, 0), UV_LEATHER, 0);
    mesh_box(pelvis, place(0.2f, 0.16f, 0.16f, 0, -0.07f, 0), UV_CLOTH, 0);
    Mesh *chest = model_mesh(model, f->torso, "Chest");
    // Scaled 0.65 in Z, the round chest is flatter front to back than across.
    mesh_cylinder(chest, 0.1f, 0.13f, seg(low, 12), 1, place(1, 0.27f, 0.65f, 0, 0, 0), UV_ARMOUR,
                  0);
    // At z -0.085 the cloth lies on the front of the chest, since the figure faces -Z.
    mesh_box(chest, place(0.17f, 0.22f, 0.02f, 0, 0.12f, -0.085f), UV_CLOTH, 0);
    // `side` of -1 and +1 mirrors each shoulder part across X.
    for (float side : {-1.0f, 1.0f}) {
        mesh_sphere(chest, seg(low, 10), seg(low, 6),
                    place(0.065f, 0.05f, 0.065f, side * 0.15f, 0.25f, 0), UV_ARMOUR, 0);
        // The spike's lean of 35 degrees takes its sign from `side`, so the two spikes lean in
        // mirrored senses.
        if (evil) // spikes on the shoulders
            mesh_cylinder(
                chest, 0.025f, 0, seg(low, 8), 1,
                place_turned(1, 0.09f, 1, mat_rotate_z(deg(-side * 35)), side * 0.17f, 0.28f, 0),
                UV_ARMOUR, 0);
    }
}

static void build_head(Model *model, int low, int evil, Figure *f) {
    Mesh *head = model_mesh(model, f->head, "Head");
    mesh_cylinder(head, 0.035f, 0.035f, seg(low, 8), 0, place(1, 0.05f, 1, 0, 0, 0), UV_SKIN, 0);
    mesh_sphere(head, seg(low, 12), seg(low, 8), place(0.075f, 0.08f, 0.075f, 0, 0.11f, 0), UV_SKIN,
                0);
    mesh_dome(head, seg(low, 12), seg(low, 4), place(0.085f, 0.09f, 0.085f, 0, 0.115f, 0),
              UV_ARMOUR, 0);
    // Band across the front (-Z) face of the helmet.
    mesh_box(head, place(0.11f, 0.025f, 0.02f, 0, 0.115f, -0.078f), UV_LEATHER, 0);
    // Evil heads get two mirrored horns and the others a single plume; both are built on the same
    // Head frame.
    if (evil) {
        for (float side : {-1.0f, 1.0f})
            mesh_cylinder(
                head, 0.02f, 0, seg(low, 8), 1,
                place_turned(1, 0.1f, 1, mat_rotate_z(deg(-side * 40)), side * 0.07f, 0.17f, 0),
                UV_LEATHER, 0);
    } else { // plume
        mesh_box(head, place(0.02f, 0.08f, 0.12f, 0, 0.22f, 0.02f), UV_CLOTH, 0);
    }
}

// Both arms get the same limb and hand. After the hand the left mesh adds the shield and the right
// mesh adds the sword.
static void build_arms(Model *model, int low, int evil, Figure *f) {
    Mesh *left = model_mesh(model, f->arm_l, "ArmL_mesh");
    add_limb(left, low, 0.042f, 0.036f, 0.27f, 0, UV_ARMOUR);
    mesh_sphere(left, seg(low, 8), seg(low, 6), place(0.04f, 0.045f, 0.04f, 0, -0.3f, 0),
                UV_LEATHER, 0);
    // Shield disc, 0.03 thick and turned 90 degrees about X. Evil figures get radius 0.13 with
    // seg(low, 6) segments; the others get 0.16 with seg(low, 16).
    mesh_cylinder(left, evil ? 0.13f : 0.16f, evil ? 0.13f : 0.16f, seg(low, evil ? 6 : 16), 1,
                  place_turned(1, 0.03f, 1, mat_rotate_x(deg(90)), 0.02f, -0.2f, -0.09f), UV_CLOTH,
                  0);
    Mesh *right = model_mesh(model, f->arm_r, "ArmR_mesh");
    add_limb(right, low, 0.042f, 0.036f, 0.27f, 0, UV_ARMOUR);
    mesh_sphere(right, seg(low, 8), seg(low, 6), place(0.04f, 0.045f, 0.04f, 0, -0.3f, 0),
                UV_LEATHER, 0);
    // The evil sword is longer and broader.
    float blade = evil ? 0.62f : 0.5f, width = evil ? 0.05f : 0.035f;
    // The grip is turned to lie along Z, through the hand sphere at y -0.3.
    mesh_cylinder(right, 0.016f, 0.016f, seg(low, 6), 1,
                  place_turned(1, 0.1f, 1, mat_rotate_x(deg(-90)), 0, -0.3f, 0.05f), UV_LEATHER, 0);
    mesh_box(right, place(0.13f, 0.02f, 0.025f, 0, -0.3f, -0.06f), UV_BLADE, 0);
    // Centred at -0.07 - blade / 2, the blade runs from the guard at z -0.07 forward along -Z. For
    // a blade of 0.5 the centre is at -0.32 and the tip at -0.57.
    mesh_box(right, place(width, 0.01f, blade, 0, -0.3f, -0.07f - blade / 2), UV_BLADE, 0);
}

// The thigh spans y -0.25 to 0 and the shin -0.44 to -0.24, overlapping by 0.01. The hip joint
// sits 0.48 above the root (Hips 0.5, leg -0.02), so the foot box centre lands at 0.03.
static void build_legs(Model *model, int low, Figure *f) {
    int legs[2] = {f->leg_l, f->leg_r};
    for (int i = 0; i < 2; i++) {
        // i 0 is leg_l, so the names must follow the order of legs[].
        Mesh *leg = model_mesh(model, legs[i], i ? "LegR_mesh" : "LegL_mesh");
        add_limb(leg, low, 0.055f, 0.045f, 0.25f, 0, UV_LEATHER);
        add_limb(leg, low, 0.045f, 0.038f, 0.2f, -0.24f, UV_ARMOUR);
        mesh_box(leg, place(0.08f, 0.06f, 0.15f, 0, -0.45f, -0.025f), UV_LEATHER, 0);
    }
}

// Builds one set named after `animation`, with (tick, degrees) keys over about 30 ticks. A name
// that matches no branch still produces a set, just with no tracks. Walk, Fight, Fight2, Hit and
// Attack end on their first pose. HandsUp, Die and DieSideways end somewhere else.
static void add_fighter_animation(Model *model, const Figure &f, const std::string &name) {
    AnimSet set;
    set.name = name;
    const Model &m = *model;
    if (name == "Walk") {
        // The legs swing in opposite phase, 25 degrees each way, one full stride every 30 ticks.
        add_turn(&set, m, f.leg_l, 0, {{0, 25}, {15, -25}, {30, 25}});
        add_turn(&set, m, f.leg_r, 0, {{0, -25}, {15, 25}, {30, -25}});
        add_turn(&set, m, f.arm_l, 0, {{0, -20}, {15, 20}, {30, -20}});
        // The sword arm swings only between 30 and 10 degrees, half the 40-degree range of the
        // left arm.
        add_turn(&set, m, f.arm_r, 0, {{0, 30}, {15, 10}, {30, 30}});
    } else if (name == "Fight") {
        // The sword arm rises to 160 degrees by tick 12 while the torso twists back 15. Then both
        // swing through and return to their start.
        add_turn(&set, m, f.arm_r, 0, {{0, 20}, {8, 100}, {12, 160}, {18, 60}, {30, 20}});
        add_turn(&set, m, f.torso, 1, {{0, 0}, {12, -15}, {18, 15}, {30, 0}});
    } else if (name == "Fight2") {
        add_turn(&set, m, f.arm_r, 0, {{0, 20}, {6, 90}, {24, 90}, {30, 20}});
        add_turn(&set, m, f.torso, 1, {{0, 0}, {6, -50}, {18, 50}, {30, 0}});
    } else if (name == "HandsUp") {
        add_turn(&set, m, f.arm_l, 0, {{0, 0}, {10, 170}, {30, 170}});
        add_turn(&set, m, f.arm_r, 0, {{0, 20}, {10, 170}, {30, 170}});
        add_turn(&set, m, f.head, 0, {{0, 0}, {10, 15}, {30, 15}});
    } else if (name == "Hit") {
        add_turn(&set, m, f.torso, 0, {{0, 0}, {4, 25}, {15, 0}});
        add_turn(&set, m, f.head, 0, {{0, 0}, {4, 20}, {15, 0}});
        add_turn(&set, m, f.arm_r, 0, {{0, 20}, {4, 50}, {15, 20}});
    } else if (name == "Die") {
        // The hips turn 90 degrees and sink 0.38. Since Hips rests 0.5 above the root, they end
        // 0.12 up, and the legs and torso follow as their children.
        add_fall(&set, m, f.hips, 0, {{0, 0, 0}, {10, 30, 0.05f}, {20, 80, 0.3f}, {30, 90, 0.38f}});
        add_turn(&set, m, f.leg_l, 0, {{0, 0}, {20, 30}, {30, 10}});
        add_turn(&set, m, f.arm_r, 0, {{0, 20}, {20, 120}, {30, 150}});
    } else if (name == "DieSideways") { // slumps to its knees, then topples over to its left
        // Axis 2 here, against axis 0 in Die. The legs bend -60 degrees by tick 10 while the hips
        // sink 0.15, so the figure kneels before it tips.
        add_fall(&set, m, f.hips, 2,
                 {{0, 0, 0}, {10, -5, 0.15f}, {20, -40, 0.25f}, {30, -85, 0.36f}});
        add_turn(&set, m, f.leg_l, 0, {{0, 0}, {10, -60}, {30, -20}});
        add_turn(&set, m, f.leg_r, 0, {{0, 0}, {10, -60}, {30, -20}});
        add_turn(&set, m, f.head, 0, {{0, 0}, {10, -25}, {30, -10}});
    } else if (name == "Attack") {
        // The sword arm winds up to 190 degrees by tick 10, then strikes down to 40 by tick 16 as
        // the torso leans -25.
        add_turn(&set, m, f.arm_r, 0, {{0, 20}, {10, 190}, {16, 40}, {30, 20}});
        add_turn(&set, m, f.torso, 0, {{0, 0}, {10, 10}, {16, -25}, {30, 0}});
    }
    // Pushed even when it has no tracks, so each swordman model carries exactly one set.
    model->sets.push_back(set);
}

// Frames are made parent first, because each model_frame call takes its parent's index. Meshes are
// added afterwards through the indices kept in `f`. Every part uses material index 0, the single
// material pushed here.
void build_swordman(Model *model, int low, int evil, const std::string &animation) {
    model->materials.push_back(
        material(evil ? "evil-swordman_grp.jpg" : "swordman_grp.jpg", 0, 0.4f));
    // The figure faces -Z, so its left side is +X.
    Figure f;
    f.root = model_frame(model, evil ? "EvilSwordman" : "Swordman", mat_identity(), -1);
    f.hips = model_frame(model, "Hips", mat_translate(0, 0.5f, 0), f.root);
    f.torso = model_frame(model, "Torso", mat_translate(0, 0.04f, 0), f.hips);
    f.head = model_frame(model, "Head", mat_translate(0, 0.3f, 0), f.torso);
    f.arm_l = model_frame(model, "ArmL", mat_translate(0.17f, 0.25f, 0), f.torso);
    f.arm_r = model_frame(model, "ArmR", mat_translate(-0.17f, 0.25f, 0), f.torso);
    f.leg_l = model_frame(model, "LegL", mat_translate(0.07f, -0.02f, 0), f.hips);
    f.leg_r = model_frame(model, "LegR", mat_translate(-0.07f, -0.02f, 0), f.hips);
    build_body(model, low, evil, &f);
    build_head(model, low, evil, &f);
    build_arms(model, low, evil, &f);
    build_legs(model, low, &f);
    add_fighter_animation(model, f, animation);
}

// ---- wolf -------------------------------------------------------------------------------------

void build_wolf(Model *model, int low) {
    // The one material, index 0, serves every part, and every part maps the whole texture.
    model->materials.push_back(material("Tex_Wolf.jpg"));
    int root = model_frame(model, "Wolf", mat_identity(), -1);
    // Head, tail and legs are children of Body, so the Run bob and the Attack dip of Body carry
    // them along.
    int body = model_frame(model, "Body", mat_translate(0, 0.34f, 0), root);
    int head = model_frame(model, "Head", mat_translate(0, 0.08f, -0.3f), body);
    int tail = model_frame(model, "Tail", mat_translate(0, 0.05f, 0.28f), body);
    Mesh *trunk = model_mesh(model, body, "Body_mesh");
    mesh_sphere(trunk, seg(low, 14), seg(low, 10), place(0.12f, 0.12f, 0.3f, 0, 0, 0.02f), UV_FULL,
                0);
    mesh_sphere(trunk, seg(low, 12), seg(low, 8), place(0.13f, 0.14f, 0.14f, 0, 0.01f, -0.17f),
                UV_FULL, 0);
    Mesh *skull = model_mesh(model, head, "Head_mesh");
    mesh_sphere(skull, seg(low, 12), seg(low, 8), place(0.08f, 0.08f, 0.1f, 0, 0, 0), UV_FULL, 0);
    // Muzzle: a taper from radius 0.05 down to 0.02, turned -90 degrees about X to lie along Z.
    mesh_cylinder(skull, 0.05f, 0.02f, seg(low, 10), 1,
                  place_turned(1, 0.13f, 1, mat_rotate_x(deg(-90)), 0, -0.02f, -0.06f), UV_FULL, 0);
    // Two mirrored ears, each narrowing to a point and flattened to 0.6 in Z.
    for (float side : {-1.0f, 1.0f})
        mesh_cylinder(skull, 0.028f, 0, seg(low, 6), 1,
                      place(1, 0.075f, 0.6f, side * 0.045f, 0.06f, 0.02f), UV_FULL, 0);
    Mesh *brush = model_mesh(model, tail, "Tail_mesh");
    mesh_cylinder(brush, 0.035f, 0.01f, seg(low, 8), 1,
                  place_turned(1, 0.3f, 1, mat_rotate_x(deg(60)), 0, 0, 0), UV_FULL, 0);
    // The position in this table fixes the leg index used by the Run tracks.
    static const char *const names[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    int legs[4];
    for (int i = 0; i < 4; i++) {
        // Odd i gives -X, the right side, and i under 2 gives the front at z -0.18. For example, i
        // 3 sits at (-0.07, -0.05, 0.2).
        float x = (i % 2) ? -0.07f : 0.07f, z = i < 2 ? -0.18f : 0.2f; // facing -Z, left is +X
        legs[i] = model_frame(model, names[i], mat_translate(x, -0.05f, z), body);
        Mesh *leg = model_mesh(model, legs[i], std::string(names[i]) + "_mesh");
        // The leg spans 0.27 below its frame. Body at 0.34 and the frame 0.05 lower put the hip at
        // 0.29 and the paw centre (-0.28) at 0.01.
        mesh_cylinder(leg, 0.025f, 0.035f, seg(low, 8), 1, place(1, 0.27f, 1, 0, -0.27f, 0),
                      UV_FULL, 0);
        mesh_sphere(leg, seg(low, 8), seg(low, 6), place(0.03f, 0.02f, 0.04f, 0, -0.28f, -0.01f),
                    UV_FULL, 0);
    }
    // A trot: diagonal legs move together; the body bobs and the tail sways.
    AnimSet run;
    run.name = "Run";
    // Legs 0 and 3 and legs 1 and 2 form the diagonal pairs. The two pairs move in opposite phase
    // over a 20-tick cycle.
    add_turn(&run, *model, legs[0], 0, {{0, 30}, {10, -30}, {20, 30}});
    add_turn(&run, *model, legs[3], 0, {{0, 30}, {10, -30}, {20, 30}});
    add_turn(&run, *model, legs[1], 0, {{0, -30}, {10, 30}, {20, -30}});
    add_turn(&run, *model, legs[2], 0, {{0, -30}, {10, 30}, {20, -30}});
    // The tail sways 20 degrees each way on axis 1, in step with the legs.
    add_turn(&run, *model, tail, 1, {{0, -20}, {10, 20}, {20, -20}});
    // With zero degrees only the drop acts: Body dips 0.02 at ticks 5 and 15, once per diagonal
    // stride.
    add_fall(&run, *model, body, 0,
             {{0, 0, 0}, {5, 0, 0.02f}, {10, 0, 0}, {15, 0, 0.02f}, {20, 0, 0}});
    model->sets.push_back(run);
    AnimSet bite;
    bite.name = "Attack";
    // The head lunges 25 degrees at tick 5 and recoils to -10 before settling at tick 15, while
    // the body dips 5 with it.
    add_turn(&bite, *model, head, 0, {{0, 0}, {5, 25}, {10, -10}, {15, 0}});
    add_turn(&bite, *model, body, 0, {{0, 0}, {5, 5}, {15, 0}});
    model->sets.push_back(bite);
}
