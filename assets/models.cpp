// Which builder makes which ".x" file of the archive.
#include "assets/models.h"

#include "assets/model_parts.h"

// ---- table ------------------------------------------------------------------------------------

struct ModelRecipe {
    const char *name;                         // file name in the archive
    void (*build)(Model *, int low, int arg); // builder with one small argument
    int arg;                                  // variant or flag for the builder
};

// These adapters give every builder the table's common (model, low, arg) signature; those whose
// builder takes no argument ignore arg.
static void tree_complex(Model *m, int low, int variant) {
    build_tree_complex(m, low, variant);
}
static void tree_conifer(Model *m, int low, int) {
    build_tree_conifer(m, low);
}
static void tree_round(Model *m, int low, int) {
    build_tree_round(m, low);
}
static void bush(Model *m, int low, int) {
    build_bush(m, low);
}
static void palm(Model *m, int low, int) {
    build_palm(m, low);
}
static void wolf(Model *m, int low, int) {
    build_wolf(m, low);
}
static void treasure(Model *m, int low, int animated) {
    build_treasure(m, low, animated);
}
static void castle(Model *m, int low, int) {
    build_castle(m, low);
}
static void gate(Model *m, int low, int) {
    build_gate(m, low);
}
static void lamp(Model *m, int low, int) {
    build_lamp(m, low);
}
static void fire_stones(Model *m, int low, int) {
    build_fire_stones(m, low);
}
static void flare(Model *m, int low, int) {
    build_flare(m, low);
}
static void spikes(Model *m, int low, int) {
    build_spikes(m, low);
}
static void bomb(Model *m, int low, int) {
    build_bomb(m, low);
}
static void key(Model *m, int low, int) {
    build_key(m, low);
}
static void shield(Model *m, int low, int) {
    build_shield(m, low);
}
static void coat_of_arms(Model *m, int low, int) {
    build_coat_of_arms(m, low);
}
static void crate(Model *m, int low, int) {
    build_crate(m, low);
}
static void cube(Model *m, int low, int) {
    build_cube(m, low);
}
static void plane(Model *m, int low, int) {
    build_plane(m, low);
}
static void obelisk(Model *m, int low, int) {
    build_obelisk(m, low);
}
static void wood_wall(Model *m, int low, int) {
    build_wood_wall(m, low);
}
static void wood_pole(Model *m, int low, int) {
    build_wood_pole(m, low);
}

// The fighters: which figure and which animation each file carries.
static const char *const k_fighter_animations[] = {"Walk", "Fight", "Fight2", "HandsUp",
                                                   "Hit",  "Die",   "Attack", "DieSideways"};

// arg packs two values: arg / 16 is the evil flag and arg % 16 indexes the animation names. For
// example, 16 + 6 gives evil 1 and "Attack", and 5 gives evil 0 and "Die".
static void fighter(Model *m, int low, int arg) {
    build_swordman(m, low, arg / 16, k_fighter_animations[arg % 16]);
}

// Entries are matched by exact, case-sensitive file name; several names share one builder with
// different args.
static const ModelRecipe k_models[] = {
    {"anim_wolf_1.x", wolf, 0},
    {"bomb.x", bomb, 0},
    {"Box.x", crate, 0},
    {"Burg.x", castle, 0},
    {"bush.x", bush, 0},
    {"Cube.x", cube, 0},
    {"evil-swordman-attack-Optimized.x", fighter, 16 + 6},
    {"evil-swordman-die-Optimized.x", fighter, 16 + 7},
    {"evil-swordman-Optimized.x", fighter, 16 + 0},
    {"FireStones.x", fire_stones, 0},
    {"flare.x", flare, 0},
    {"key.x", key, 0},
    {"Lamp.x", lamp, 0},
    {"Palm.x", palm, 0},
    {"plane.x", plane, 0},
    {"OB.x", obelisk, 0},
    {"Schatztrue-Anim-Optimized.x", treasure, 1},
    {"Schatztrue-Optimized.x", treasure, 0},
    {"shield.x", shield, 0},
    {"Spikes.x", spikes, 0},
    {"swordman-die-Optimized.x", fighter, 5},
    {"swordman-fight-Optimized.x", fighter, 1},
    {"swordman-fight2-Optimized.x", fighter, 2},
    {"swordman-hands-up-Optimized.x", fighter, 3},
    {"swordman-hit-Optimized.x", fighter, 4},
    {"swordman-Optimized.x", fighter, 0},
    {"Tor.x", gate, 0},
    {"Tree-Complex-Bird-Optimized.x", tree_complex, 1},
    {"Tree-Complex-Dead-Optimized.x", tree_complex, 2},
    {"Tree-Complex-Optimized.x", tree_complex, 0},
    {"tree02.x", tree_conifer, 0},
    {"tree51.x", tree_round, 0},
    {"wappen.x", coat_of_arms, 0},
    {"Woodwall.x", wood_wall, 0},
    {"Woodwall2.x", wood_pole, 0},
};

// Scans the table for `name` in order. A match builds a fresh model and returns its .x text with
// 0; an unknown name returns -1 and leaves text untouched.
int model_build(const std::string &name, int low, std::string *text) {
    for (const ModelRecipe &recipe : k_models) {
        if (name != recipe.name) continue;
        Model model;
        // low is passed straight to the builder; make_assets calls this with 0 and with 1 to fill
        // the two archives.
        recipe.build(&model, low, recipe.arg);
        *text = x_write(model);
        return 0;
    }
    return -1;
}
