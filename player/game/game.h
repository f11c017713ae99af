// The game's simulation core: the world built from a level, and one fixed step of 1/60 s over it
// with the input held during that step. Plain records and free functions; nothing here knows of
// windows, the engine, SDL or GL, and nothing reads the clock. The same level, seed and inputs
// give the same world, bit for bit, on every machine: positions and headings are integers, sines
// come from a table computed with plain + and *, and the only randomness is the world's own
// generator.
//
// Coordinates: column x runs east, row y runs south; cell (x, y) covers [x, x+1) × [y, y+1) in
// cell units. Positions are fixed point, GAME_UNIT to a cell. Headings are a compass in
// hundredths of a degree: 0 = north (−y), 9000 = east (+x), 18000 = south, 27000 = west.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/objects.h"

// ---- Constants ----------------------------------------------------------------------------------

#define GAME_TICKS_PER_SECOND 60
#define GAME_MAP_SIDE_MAX     2048 // widest and tallest level

// NOTE: 61440 = 60 × 1024 units to a cell, so that both speeds are a whole number of units per
// tick and 60 ticks walk exactly 3.0 cells.
#define GAME_UNIT 61440

#define GAME_WALK_SPEED      (3 * GAME_UNIT / GAME_TICKS_PER_SECOND) // 3.0 cells/s: 3072 units a tick
#define GAME_RUN_SPEED       (5 * GAME_UNIT / GAME_TICKS_PER_SECOND) // 5.0 cells/s: 5120 units a tick
#define GAME_HERO_RADIUS     (GAME_UNIT * 3 / 10)                    // 0.3 cells
#define GAME_CREATURE_RADIUS (GAME_UNIT * 3 / 10) // 0.3 cells; they block the hero

#define HEADING_DEGREE  100 // heading units in one degree
#define HEADING_FULL    (360 * HEADING_DEGREE)
#define HEADING_NORTH   0
#define HEADING_EAST    (90 * HEADING_DEGREE)
#define HEADING_SOUTH   (180 * HEADING_DEGREE)
#define HEADING_WEST    (270 * HEADING_DEGREE)
#define GAME_TURN_SPEED (180 * HEADING_DEGREE / GAME_TICKS_PER_SECOND) // 180°/s: 3° a tick

#define GAME_START_REACH 8         // cells counted along each direction to find the most open one
#define GAME_FACE_NONE   INT32_MIN // GameInput.face when the input sets no heading
#define GAME_TYPED_MAX   8         // characters typed in one tick
#define GAME_TYPED_KEEP  16        // recent characters the world remembers (part of its state)
#define GAME_SEED        1         // the generator's seed in the game and in scripted runs

#define GAME_HERO_LIFE 100 // the hero's life at the start and its maximum

// ---- Types --------------------------------------------------------------------------------------

// Actions the player holds during a tick, as bits of GameInput.actions.
enum GameAction : uint32_t {
    ACTION_FORWARD = 1u << 0,      // walk along the heading
    ACTION_BACK = 1u << 1,         // walk against the heading
    ACTION_TURN_LEFT = 1u << 2,    // turn anticlockwise at GAME_TURN_SPEED
    ACTION_TURN_RIGHT = 1u << 3,   // turn clockwise
    ACTION_STRAFE_LEFT = 1u << 4,  // step to the left of the heading
    ACTION_STRAFE_RIGHT = 1u << 5, // step to the right
    ACTION_RUN = 1u << 6,          // walking moves at the run speed
    ACTION_ATTACK = 1u << 7,       // swing the sword (no effect yet)
    ACTION_USE = 1u << 8,          // open or use what is in front (no effect yet)
};

// What the player does during one tick. Keys and buttons become actions; the mouse and a
// gamepad's right stick turn by setting `face` to the heading they lead to.
struct GameInput {
    uint32_t actions;           // GameAction bits held
    int32_t face;               // heading to take at once (any value, wrapped), GAME_FACE_NONE none
    int32_t typed_count;        // characters typed during the tick, 0..GAME_TYPED_MAX
    char typed[GAME_TYPED_MAX]; // those characters, bytes of the game's code page
};

// One cell as the level describes it.
struct LevelCell {
    int32_t object_id; // ObjectId
    int32_t long1;     // first value (life, damage, X...)
    int32_t long2;     // second value (attack, Y...)
};

// A message cell's text.
struct LevelText {
    int32_t x, y;     // the cell
    std::string text; // bytes of the game's code page
};

// The level as the world's builder reads it, whatever file it came from.
struct LevelDesc {
    int32_t width;  // columns, 1..GAME_MAP_SIDE_MAX
    int32_t height; // rows, 1..GAME_MAP_SIDE_MAX
    // Fills *out with cell (x, y), 0 <= x < width, 0 <= y < height.
    void (*cell)(const void *context, int32_t x, int32_t y, LevelCell *out);
    const void *context;          // handed to `cell`
    std::vector<LevelText> texts; // message texts; texts of cells that are no sign are ignored
};

// What walks about.
enum EntityKind : uint8_t {
    ENTITY_HERO = 0,    // the player's sword fighter, always entities[0]
    ENTITY_WOLF = 1,    // from OBJ_WOLF
    ENTITY_KNIGHT = 2,  // from OBJ_KNIGHT
    ENTITY_KNIGHT2 = 3, // from OBJ_KNIGHT2
};

// The animation an entity plays; the renderer picks the model's animation set by it.
enum EntityAnim : uint8_t {
    ANIM_IDLE = 0, // standing
    ANIM_WALK = 1, // moving at walk speed
    ANIM_RUN = 2,  // moving at run speed
};

// The hero or a creature. Creatures only stand and idle for now.
struct Entity {
    EntityKind kind;        // what it is
    EntityAnim anim;        // what it plays
    int32_t anim_start;     // tick its animation began (the phase is tick − anim_start)
    int32_t x, y;           // position in units
    int32_t heading;        // heading units
    int32_t prev_x, prev_y; // position before the last tick, for drawing between ticks
    int32_t prev_heading;   // heading before the last tick
    int32_t home_x, home_y; // the cell it started on
    int32_t life;           // life left; creatures take the cell's long1
    int32_t attack;         // a creature's cell long2; the hero's 0
};

// Values of the few cells whose object uses them (spikes, bombs, lifepacks, beamers, signs).
struct CellExtra {
    int32_t index; // y * width + x, ascending in World.extras
    int32_t long1; // the cell's first value
    int32_t long2; // the cell's second value
    int32_t text;  // index into World.texts, -1 none
};

enum GameResult : uint8_t {
    RESULT_PLAYING = 0, // neither won nor lost
    RESULT_WON = 1,     // the goals hold
    RESULT_LOST = 2,    // the hero died
};

// One game: built from the level at the start, thrown away on "Play again". The client reads it
// and never writes it: its only way in is game_tick's input.
struct World {
    int32_t width, height;                     // columns and rows
    std::vector<uint8_t> cells;                // object id of every cell, y * width + x
    std::vector<CellExtra> extras;             // values of the cells that need them, by index
    std::vector<std::string> texts;            // sign texts, referred to by CellExtra.text
    std::vector<Entity> entities;              // [0] the hero, then the creatures in reading order
    int32_t bucket_cols, bucket_rows;          // the creature index: blocks of GAME_BUCKET cells
    std::vector<std::vector<int32_t>> buckets; // creatures by the block they stand in, in order
    int32_t tick;                              // ticks run
    GameResult result;                         // how the game stands
    int32_t start_x, start_y;                  // the hero's first cell
    int32_t no_start_cell;                     // 1: the level has no start cell; see `notice`
    std::string notice;                        // a short message for the HUD, "" none
    int32_t notice_until;                      // tick up to which the notice shows
    char typed[GAME_TYPED_KEEP]; // the latest typed characters, oldest first, NUL-padded
    uint64_t rng;                // the generator's state
    std::string error;           // why world_build failed
};

#define GAME_BUCKET 16 // cells on a side of a creature-index block

// ---- World (world_build.cpp) --------------------------------------------------------------------

// Builds the world from the level; 0 with world->error when the level cannot be played (size
// outside 1..2048, an unknown object id, no walkable cell at all).
int world_build(World *world, const LevelDesc *level, uint64_t seed);
// Object id at (x, y); OBJ_TREE outside the map, since its outside is never walkable.
int32_t world_cell(const World *world, int32_t x, int32_t y);
// 1 when the hero cannot stand in any part of cell (x, y) as it is now.
int world_cell_blocks(const World *world, int32_t x, int32_t y);
// The values of cell (x, y), or nullptr when its object has none.
const CellExtra *world_cell_extra(const World *world, int32_t x, int32_t y);
// Writes every part of the world's state (not the error) in a fixed order: equal bytes mean
// equal games.
void world_state_bytes(const World *world, std::vector<uint8_t> *out);
// Moves creature `index` to (x, y) units and refiles it in the creature index; whatever moves a
// creature goes through here so that collisions keep finding it.
void world_entity_place(World *world, int32_t index, int32_t x, int32_t y);
// Cell of a position in units (floor division).
int32_t world_unit_cell(int32_t units);

// ---- Ticks (game_tick.cpp) ----------------------------------------------------------------------

// One step of 1/60 s with what the player held during it.
void game_tick(World *world, const GameInput *input);
// An input with nothing held and no heading.
GameInput game_input_none();

// ---- Movement (game_move.cpp) -------------------------------------------------------------------

// Moves the hero by (dx, dy) units, pushed out of blocking cells and creatures so that it slides
// along them. The step must be shorter than GAME_HERO_RADIUS.
void hero_move(World *world, int32_t dx, int32_t dy);
// 1 when a circle of `radius` at (x, y) overlaps a blocking cell or the outside of the map.
int world_circle_blocked(const World *world, int32_t x, int32_t y, int32_t radius);

// ---- Numbers (game_math.cpp) --------------------------------------------------------------------

#define GAME_SINE_ONE (1 << 30) // the value of sine 90°

// Sine and cosine of a heading, GAME_SINE_ONE = 1.0; exact at multiples of 90°.
int32_t game_sin(int32_t heading);
int32_t game_cos(int32_t heading);
// Any heading brought into 0..HEADING_FULL−1.
int32_t heading_wrap(int32_t heading);
// The integer square root (floor).
uint32_t game_isqrt(uint64_t value);
// The world's generator: the next 32 random bits, and a number in 0..bound−1 (bound >= 1).
uint32_t game_random(World *world);
uint32_t game_random_below(World *world, uint32_t bound);
