// Shared pieces of the model builders: detail levels, texture regions, materials and turns.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "assets/mesh_builder.h"

// Segments around a round part: the standard set uses `n`, the low set about half.
inline int seg(int low, int n) {
    return low ? (n / 2 < 3 ? 3 : n / 2) : n;
}

inline float deg(float degrees) {
    return degrees * PI / 180.0f;
}

// Regions of the atlas textures (see textures.cpp).
constexpr UvRect UV_FULL = {0, 0, 1, 1};
constexpr UvRect UV_ARMOUR = {0, 0, 0.5f, 0.5f};
constexpr UvRect UV_CLOTH = {0.5f, 0, 1, 0.5f};
constexpr UvRect UV_SKIN = {0, 0.5f, 0.5f, 1};
constexpr UvRect UV_LEATHER = {0.5f, 0.5f, 1, 0.75f};
constexpr UvRect UV_BLADE = {0.5f, 0.75f, 1, 1};
constexpr UvRect UV_BARK = {0, 0, 0.5f, 1};
constexpr UvRect UV_FOLIAGE = {0.5f, 0, 1, 1};
constexpr UvRect UV_FOLIAGE_BIRD = {0.5f, 0, 1, 0.75f};
constexpr UvRect UV_FEATHERS = {0.5f, 0.75f, 1, 1};
constexpr UvRect UV_CHEST_WOOD = {0, 0, 1, 0.5f};
constexpr UvRect UV_CHEST_GOLD = {0, 0.5f, 0.5f, 1};
constexpr UvRect UV_CHEST_COINS = {0.5f, 0.5f, 1, 1};
constexpr UvRect UV_LAMP_IRON = {0, 0, 0.5f, 1};
constexpr UvRect UV_LAMP_GLASS = {0.5f, 0, 1, 1};
constexpr UvRect UV_CASTLE_STONE = {0, 0, 1, 0.75f};
constexpr UvRect UV_CASTLE_ROOF = {0, 0.75f, 1, 1};
constexpr UvRect UV_GATE_PLANKS = {0, 0, 1, 0.75f};
constexpr UvRect UV_GATE_IRON = {0, 0.75f, 1, 1};

// A plain textured material; `emissive` lights it without a lamp (fire, glass).
inline MeshMaterial material(const std::string &texture, float emissive = 0.0f,
                             float specular = 0.1f) {
    return MeshMaterial{1, 1, 1, 1, 20.0f, specular, emissive, texture};
}

// Shorthands for placing primitives: scale, then turn, then move.
inline Mat4 place(float sx, float sy, float sz, float x, float y, float z) {
    return mat_mul(mat_scale(sx, sy, sz), mat_translate(x, y, z));
}

inline Mat4 place_turned(float sx, float sy, float sz, const Mat4 &turn, float x, float y,
                         float z) {
    return mat_mul(mat_mul(mat_scale(sx, sy, sz), turn), mat_translate(x, y, z));
}

// A model with one root frame holding one mesh: most props.
inline Mesh *single_mesh(Model *model, const std::string &name) {
    int root = model_frame(model, name + "_Root", mat_identity(), -1);
    return model_mesh(model, root, name);
}

// ---- animation helpers ------------------------------------------------------------------------

using TurnKeys = std::initializer_list<std::pair<int, float>>; // (tick, degrees)

inline Mat4 turn_about(int axis, float degrees) {
    return axis == 0   ? mat_rotate_x(deg(degrees))
           : axis == 1 ? mat_rotate_y(deg(degrees))
                       : mat_rotate_z(deg(degrees));
}

// A frame that turns about one of its own axes (0 = X, 1 = Y, 2 = Z) at its joint.
inline void add_turn(AnimSet *set, const Model &model, int frame, int axis, TurnKeys keys) {
    AnimTrack track;
    track.frame = model.frames[size_t(frame)].name;
    for (const auto &k : keys)
        track.keys.push_back(AnimKey{
            k.first, mat_mul(turn_about(axis, k.second), model.frames[size_t(frame)].local)});
    set->tracks.push_back(track);
}

// Builders, one per subject file.
void build_tree_complex(Model *model, int low, int variant); // 0 leafy, 1 with bird, 2 dead
void build_tree_conifer(Model *model, int low);
void build_tree_round(Model *model, int low);
void build_bush(Model *model, int low);
void build_palm(Model *model, int low);
void build_swordman(Model *model, int low, int evil, const std::string &animation);
void build_wolf(Model *model, int low);
void build_treasure(Model *model, int low, int animated);
void build_castle(Model *model, int low);
void build_gate(Model *model, int low);
void build_lamp(Model *model, int low);
void build_fire_stones(Model *model, int low);
void build_flare(Model *model, int low);
void build_spikes(Model *model, int low);
void build_bomb(Model *model, int low);
void build_key(Model *model, int low);
void build_shield(Model *model, int low);
void build_coat_of_arms(Model *model, int low);
void build_crate(Model *model, int low);
void build_cube(Model *model, int low);
void build_plane(Model *model, int low);
void build_obelisk(Model *model, int low);
void build_wood_wall(Model *model, int low);
void build_wood_pole(Model *model, int low);
