// The object table: passage and name by id.
#include "format/objects.h"

struct ObjectInfo {
    ObjectPassage passage;
    const char *name;
};

// Indexed by id. The walkable objects match the editor's tooltips ("walkable: yes").
static const ObjectInfo k_objects[OBJECT_ID_COUNT] = {
    {PASS_FREE, "weed"},           {PASS_BLOCK, "tree"},
    {PASS_BLOCK, "wall"},          {PASS_BLOCK, "wall II"},
    {PASS_FREE, "start"},          {PASS_FREE, "lifepack"},
    {PASS_FREE, "Prick"},          {PASS_FREE, "Bomb"},
    {PASS_FREE, "Wolf"},           {PASS_BLOCK, "Bush"},
    {PASS_FREE, "Knight"},         {PASS_FREE, "Knight II"},
    {PASS_BLOCK, "Palm"},          {PASS_FREE, "end"},
    {PASS_FREE, "Beamer"},         {PASS_BLOCK, "Treasure"},
    {PASS_BLOCK, "MSG"},           {PASS_BLOCK, "lamp"},
    {PASS_BLOCK, "Flare"},         {PASS_FREE, "Key"},
    {PASS_KEY, "Gate w/e locked"}, {PASS_KEY, "Gate n/s locked"},
    {PASS_FREE, "Gate w/e"},       {PASS_FREE, "Gate n/s"},
    {PASS_BLOCK, "Wood wall w/e"}, {PASS_BLOCK, "Wood wall n/s"},
    {PASS_BLOCK, "Wood pole"},     {PASS_PUSH, "Wood box"},
    {PASS_BLOCK, "Stone box"},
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
