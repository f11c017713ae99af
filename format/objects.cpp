// The object table: passage, name and the values a freshly painted cell gets, by id.
#include "format/objects.h"

struct ObjectInfo {
    ObjectPassage passage; // how a walker meets it
    const char *name;      // plain name for messages and reports
    int32_t long1_default; // long1 of a freshly painted cell (life, attack, added life)
    int32_t long2_default; // long2 of a freshly painted cell (a creature's attack)
};

// Indexed by id. The walkable objects match the editor's tooltips ("walkable: yes"); the values
// are what the editor paints and what the game's creatures and pick-ups start from.
static const ObjectInfo k_objects[OBJECT_ID_COUNT] = {
    {PASS_FREE, "weed", 0, 0},
    {PASS_BLOCK, "tree", 0, 0},
    {PASS_BLOCK, "wall", 0, 0},
    {PASS_BLOCK, "wall II", 0, 0},
    {PASS_FREE, "start", 0, 0},
    {PASS_FREE, "lifepack", 50, 0}, // life added
    {PASS_FREE, "Prick", 30, 0},    // attack
    {PASS_FREE, "Bomb", 20, 0},     // attack
    {PASS_FREE, "Wolf", 100, 100},  // life, attack
    {PASS_BLOCK, "Bush", 0, 0},
    {PASS_FREE, "Knight", 150, 150},    // life, attack
    {PASS_FREE, "Knight II", 200, 200}, // life, attack
    {PASS_BLOCK, "Palm", 0, 0},
    {PASS_FREE, "end", 0, 0},
    {PASS_FREE, "Beamer", 0, 0}, // target X, Y
    {PASS_BLOCK, "Treasure", 0, 0},
    {PASS_BLOCK, "MSG", 0, 0},
    {PASS_BLOCK, "lamp", 0, 0},
    {PASS_BLOCK, "Flare", 0, 0},
    {PASS_FREE, "Key", 0, 0},
    {PASS_KEY, "Gate w/e locked", 0, 0},
    {PASS_KEY, "Gate n/s locked", 0, 0},
    {PASS_FREE, "Gate w/e", 0, 0},
    {PASS_FREE, "Gate n/s", 0, 0},
    {PASS_BLOCK, "Wood wall w/e", 0, 0},
    {PASS_BLOCK, "Wood wall n/s", 0, 0},
    {PASS_BLOCK, "Wood pole", 0, 0},
    {PASS_PUSH, "Wood box", 0, 0},
    {PASS_BLOCK, "Stone box", 0, 0},
};

static int object_known(int32_t id) {
    return id >= 0 && id < OBJECT_ID_COUNT;
}

ObjectPassage object_passage(int32_t id) {
    return object_known(id) ? k_objects[id].passage : PASS_BLOCK;
}

int object_walkable(int32_t id) {
    return object_passage(id) == PASS_FREE;
}

const char *object_name(int32_t id) {
    return object_known(id) ? k_objects[id].name : "?";
}

int32_t object_long1_default(int32_t id) {
    return object_known(id) ? k_objects[id].long1_default : 0;
}

int32_t object_long2_default(int32_t id) {
    return object_known(id) ? k_objects[id].long2_default : 0;
}

int object_is_creature(int32_t id) {
    return id == OBJ_WOLF || id == OBJ_KNIGHT || id == OBJ_KNIGHT2;
}
