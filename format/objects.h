// The 29 objects a map cell can hold, by name, and how the game treats each one underfoot. The
// ids are stored in project files and exported games: never renumber them.
#pragma once
#include <cstdint>

enum ObjectId : int32_t {
    OBJ_WEED = 0,            // grass: fills the inside of a new map
    OBJ_TREE = 1,            // the border of a new map; five tree models varied by position
    OBJ_WALL = 2,            // stone wall
    OBJ_WALL2 = 3,           // stone wall, second look
    OBJ_START = 4,           // where the hero starts; one per map
    OBJ_LIFEPACK = 5,        // long1 = life added
    OBJ_PRICK = 6,           // spikes; long1 = damage
    OBJ_BOMB = 7,            // long1 = damage
    OBJ_WOLF = 8,            // creature; long1 = life, long2 = attack
    OBJ_BUSH = 9,            // bush
    OBJ_KNIGHT = 10,         // creature; long1 = life, long2 = attack
    OBJ_KNIGHT2 = 11,        // creature; long1 = life, long2 = attack
    OBJ_PALM = 12,           // palm tree
    OBJ_END = 13,            // the goal of "walk to End"
    OBJ_BEAMER = 14,         // long1, long2 = target cell
    OBJ_TREASURE = 15,       // chest
    OBJ_MSG = 16,            // sign; its cell text is the message
    OBJ_LAMP = 17,           // light source
    OBJ_FLARE = 18,          // flickering fire on stones; light source
    OBJ_KEY = 19,            // opens one locked gate
    OBJ_GATE_WE_LOCKED = 20, // locked gate in a wall running west-east
    OBJ_GATE_NS_LOCKED = 21, // locked gate in a wall running north-south
    OBJ_GATE_WE = 22,        // open gate, west-east
    OBJ_GATE_NS = 23,        // open gate, north-south
    OBJ_WOODWALL_WE = 24,    // wooden fence, west-east
    OBJ_WOODWALL_NS = 25,    // wooden fence, north-south
    OBJ_WOOD_POLE = 26,      // wooden post
    OBJ_WOOD_BOX = 27,       // crate the hero pushes
    OBJ_STONE_BOX = 28,      // block of stone
};

#define OBJECT_ID_COUNT 29 // ids 0..28

// How a cell's object meets whoever walks into it.
enum ObjectPassage : int32_t {
    PASS_FREE = 0,  // walk through (ground, start, end, pick-ups, spikes, bombs, open gates)
    PASS_BLOCK = 1, // never (trees, walls, lamps, fences, stone boxes, chests, signs)
    PASS_KEY = 2,   // a locked gate: blocks until a key opens it
    PASS_PUSH = 3,  // a wood box: moves away when pushed and there is room, else blocks
};

// The passage of an object id; ids outside 0..28 (a damaged level) block.
ObjectPassage object_passage(int32_t object_id);
// 1 when the id's object lets a walker through as it stands (PASS_FREE).
int object_walkable(int32_t object_id);
// The object's name for messages and reports ("tree", "Wood box"), "?" for unknown ids.
const char *object_name(int32_t object_id);
// The long1 and long2 a freshly painted cell of this object gets (a creature's life and attack,
// the damage of spikes and bombs, the life a lifepack adds); 0 for unknown ids.
int32_t object_long1_default(int32_t object_id);
int32_t object_long2_default(int32_t object_id);
// 1 for the three creatures (wolf, knight, knight II): long1 is their life, long2 their attack.
int object_is_creature(int32_t object_id);
