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
#include <algorithm>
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

// Tuning: rules. Every number that sets how objects, the sword, goals and cheats play; the
// README's "How the game plays" lists the same table.
#define GAME_NOTICE_TICKS (3 * GAME_TICKS_PER_SECOND) // a HUD notice shows 3 s
#define GAME_PRICK_REPEAT GAME_TICKS_PER_SECOND       // spikes bite again every second
#define GAME_BOMB_FUSE    GAME_TICKS_PER_SECOND       // a lit bomb goes off after 1 s
#define GAME_BOMB_REACH   (GAME_UNIT * 3 / 2)         // 1.5 cells from the bomb's centre
#define GAME_PUSH_TICKS   (GAME_TICKS_PER_SECOND / 4) // 0.25 s pressing moves a wood box
#define GAME_USE_REACH    (GAME_UNIT * 3 / 4)         // "use" acts on the cell 0.75 cells ahead
#define GAME_SIGN_REACH   1                           // a sign reads within 1 cell (8 around it)
#define GAME_SWING_TICKS  (GAME_TICKS_PER_SECOND / 2) // a sword swing lasts 0.5 s
#define GAME_SWING_HIT_AT (GAME_SWING_TICKS / 2)      // it hits at its middle
#define GAME_SWORD_REACH  (GAME_UNIT * 6 / 5)         // 1.2 cells, centre to centre
#define GAME_SWORD_ARC    (100 * HEADING_DEGREE)      // 100° in front, 50° each side
#define GAME_SWORD_DAMAGE 25                          // life a hit costs a creature
#define GAME_CHEAT_KEYS   5                           // keys the keys code gives
#define GAME_FLINCH_TICKS (GAME_TICKS_PER_SECOND * 3 / 10) // a blow's flinch shows 0.3 s

// ---- Tuning: creatures --------------------------------------------------------------------------
// Every number that shapes how creatures behave. Speeds are tenths of a cell a second turned into
// units a tick; times are ticks (60 a second); distances are cells unless named otherwise.

#define CREATURE_SPEED(tenths) ((tenths)*GAME_UNIT / (10 * GAME_TICKS_PER_SECOND))

// One row a kind, indexed by EntityKind (the hero's row is unused).
struct CreatureTuning {
    int32_t walk_speed;  // idling and going home, units a tick
    int32_t chase_speed; // going for the hero, units a tick
    int32_t blow_every;  // ticks from one blow to the next
    int32_t blow_lands;  // ticks into a blow when its damage lands
    int32_t blow_ticks;  // how long the blow's animation holds the creature
};
inline constexpr CreatureTuning CREATURE_TUNING[4] = {
    // walk and chase speeds (tenths of a cell a second); blow every, lands at, lasts (ticks)
    {0, 0, 0, 0, 0},                                      // the hero: not a creature
    {CREATURE_SPEED(20), CREATURE_SPEED(55), 54, 12, 30}, // wolf: fastest, quick bites
    {CREATURE_SPEED(15), CREATURE_SPEED(35), 60, 20, 40}, // knight
    {CREATURE_SPEED(15), CREATURE_SPEED(30), 66, 24, 45}, // knight II: slow, heavy blows
};

#define CREATURE_SIGHT       8   // cells within which a creature sees the hero (a clear line)
#define CREATURE_AWAKE       24  // cells (each way) round the hero's cell where creatures think
#define CREATURE_GIVE_UP     210 // ticks without sight before a chaser goes home (3.5 s)
#define CREATURE_REACH       GAME_UNIT       // centre distance from which a blow is struck
#define CREATURE_BLOW_SLACK  (GAME_UNIT / 4) // a blow still lands this much beyond the reach
#define CREATURE_DAMAGE_PART 10 // a blow costs the hero attack / CREATURE_DAMAGE_PART life
#define CREATURE_FIRST_BLOW  15 // ticks from coming within reach to the first blow (0.25 s)
#define CREATURE_FACE_BLOW   (45 * HEADING_DEGREE) // a blow starts only this close to facing the hero
#define CREATURE_TURN_SPEED  (360 * HEADING_DEGREE / GAME_TICKS_PER_SECOND) // 360°/s
#define CREATURE_FLINCH      18  // ticks a hurt creature stands still (0.3 s)
#define CREATURE_JAM_RETRY   4   // a chaser that stood still tries to move every 4th tick
#define CREATURE_REPLAN      20  // ticks between choices of the next cell on the way (1/3 s)
#define CREATURE_IDLE_WAIT   120 // ticks at least between two idle moves (2 s) ...
#define CREATURE_IDLE_SPREAD 240 // ... plus up to this many more, at random
#define CREATURE_WANDER      2   // cells from home an idle creature strolls to at most
#define CREATURE_WANDER_MAX  180 // ticks a stroll may take before it is given up (3 s)
#define PATH_STEP            10  // path cost of a step north, east, south or west
#define PATH_DIAGONAL        14  // path cost of a diagonal step
#define PATH_HAZARD          200 // extra cost of stepping onto spikes or a bomb (20 steps' detour)
#define PATH_CROWDED         30  // extra cost for a chaser of a cell another creature stands in
#define PATH_WINDOW          16  // cells (each way) round a creature its way home is sought in
#define PATH_NODES           512 // cells a search for the way home looks at, at most
#define PATH_PLANS_A_TICK    16  // searches for the way home in one tick, at most

// ---- Types --------------------------------------------------------------------------------------

// The typed codes (cheats_tick), as EVENT_CHEAT's value.
enum CheatCode : int32_t {
    CHEAT_INVULNERABLE = 0, // "mvgod": nothing hurts the hero, typed again: off
    CHEAT_FULL_LIFE = 1,    // "mvlife": life back to GAME_HERO_LIFE
    CHEAT_KEYS = 2,         // "mvkeys": GAME_CHEAT_KEYS keys more
    CHEAT_MAP_VIEW = 3,     // "mvmap": the whole map from above, typed again: off
    CHEAT_COUNT
};

// Actions the player holds during a tick, as bits of GameInput.actions.
enum GameAction : uint32_t {
    ACTION_FORWARD = 1u << 0,      // walk along the heading
    ACTION_BACK = 1u << 1,         // walk against the heading
    ACTION_TURN_LEFT = 1u << 2,    // turn anticlockwise at GAME_TURN_SPEED
    ACTION_TURN_RIGHT = 1u << 3,   // turn clockwise
    ACTION_STRAFE_LEFT = 1u << 4,  // step to the left of the heading
    ACTION_STRAFE_RIGHT = 1u << 5, // step to the right
    ACTION_RUN = 1u << 6,          // walking moves at the run speed
    ACTION_ATTACK = 1u << 7,       // swing the sword
    ACTION_USE = 1u << 8,          // open or use what is in front (a chest, a locked gate)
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

// The designer's Game Options that the rules need; the rest (messages, blood, sound) is the
// client's business.
struct GameRules {
    int32_t win_kill_all;       // 1: every creature must die
    int32_t win_kill_count;     // creatures to kill, 0 off
    int32_t win_life_seconds;   // seconds of play to survive, 0 off
    int32_t win_treasure_count; // chests to open, 0 off
    int32_t win_reach_end;      // 1: the hero must walk onto an end cell
    int32_t cheats;             // 1: typed codes work
};

// The level as the world's builder reads it, whatever file it came from.
struct LevelDesc {
    int32_t width;  // columns, 1..GAME_MAP_SIDE_MAX
    int32_t height; // rows, 1..GAME_MAP_SIDE_MAX
    // Fills *out with cell (x, y), 0 <= x < width, 0 <= y < height.
    void (*cell)(const void *context, int32_t x, int32_t y, LevelCell *out);
    const void *context;          // handed to `cell`
    std::vector<LevelText> texts; // message texts; texts of cells that are no sign are ignored
    GameRules rules;              // win conditions and switches; all 0: no goal, no cheats
    int32_t start_given;          // 1: the hero starts on (start_x, start_y), not the start cell
    int32_t start_x, start_y;     // a start asked for from outside (the editor's test play)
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
    ANIM_IDLE = 0,   // standing
    ANIM_WALK = 1,   // moving at walk speed
    ANIM_RUN = 2,    // moving at run speed
    ANIM_ATTACK = 3, // a sword swing or a creature's blow
    ANIM_HIT = 4,    // flinching from a blow
    ANIM_DIE = 5,    // falling; the last frame holds
    ANIM_WON = 6,    // the hero's hands up
};

// What a creature is doing; the hero stays CREATURE_IDLE.
enum CreatureState : uint8_t {
    CREATURE_IDLE = 0,   // near its home cell, not seeing the hero
    CREATURE_CHASE = 1,  // going for the hero along its path
    CREATURE_ATTACK = 2, // next to the hero, striking
    CREATURE_RETURN = 3, // lost the hero, walking home
    CREATURE_DEAD = 4,   // died at dead_tick; fades, never acts again
};

// The hero or a creature.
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
    CreatureState state;    // a creature's mind
    int32_t state_tick;     // tick the state began
    int32_t strike_tick;    // tick the swing or blow under way began, -1 none
    int32_t next_strike;    // earliest tick of the next swing or blow
    int32_t hurt_tick;      // tick it was last hurt, -1 never
    int32_t dead_tick;      // tick it died, -1 alive
    int32_t seen_tick;      // a creature: tick it last saw the hero, -1 never
    int32_t cell;           // index of the cell it stands in, to notice entering another
    int32_t goal_cell;      // a creature: index of the next cell on its way, -1 none
    int32_t plan_tick;      // a creature: tick its way is planned again, or its next idle move
    int32_t aim_heading;    // a creature: the heading it turns toward while standing idle
};

// Values of the few cells whose object uses them (spikes, bombs, lifepacks, beamers, signs).
struct CellExtra {
    int32_t index; // y * width + x, ascending in World.extras
    int32_t long1; // the cell's first value
    int32_t long2; // the cell's second value
    int32_t text;  // index into World.texts, -1 none
};

// What happened during a tick, for the client's sounds and effects. Positions in units.
enum GameEventKind : uint8_t {
    EVENT_SWING,     // the hero swung (entity 0)
    EVENT_HIT,       // `entity` was hurt by `value`
    EVENT_DIE,       // `entity` died
    EVENT_KEY,       // a key was picked up
    EVENT_LIFE,      // a lifepack gave `value` life
    EVENT_CHEST,     // a chest was opened
    EVENT_GATE,      // a locked gate was opened
    EVENT_LOCKED,    // the hero walked into a locked gate without a key
    EVENT_FUSE,      // a bomb's fuse was lit
    EVENT_EXPLOSION, // a bomb went off
    EVENT_BEAM,      // the hero was beamed from (x, y)
    EVENT_BOX_PUSH,  // a wood box slid one cell
    EVENT_BOX_BREAK, // a bomb broke a wood box
    EVENT_NOTICE,    // creature `entity` saw the hero
    EVENT_STRIKE,    // creature `entity` struck at the hero
    EVENT_CHEAT,     // a typed code took effect; `value` is its CheatCode
    EVENT_WON,       // the goals hold
    EVENT_LOST,      // the hero died
};

struct GameEvent {
    GameEventKind kind; // what
    int32_t entity;     // who, -1 none
    int32_t x, y;       // where, units
    int32_t value;      // how much (damage, life) or which
};

// A cell that changed during the game, kept for the client's animations (a gate swinging open,
// a chest lid, a box sliding, a bomb's smoke).
enum CellChangeKind : uint8_t {
    CHANGE_GATE_OPENED,  // a locked gate opened
    CHANGE_CHEST_OPENED, // a chest was opened; it stays and still blocks
    CHANGE_BOX_MOVED,    // a wood box arrived from cell `from`
    CHANGE_BOX_BROKEN,   // a bomb broke the wood box that stood here
    CHANGE_BOMB_GONE,    // a bomb exploded here
};

struct CellChange {
    int32_t index;       // the cell, y * width + x
    int32_t tick;        // when
    CellChangeKind kind; // what
    int32_t from;        // CHANGE_BOX_MOVED: the cell it came from; otherwise -1
};

// A burning fuse.
struct LitBomb {
    int32_t index;        // the bomb's cell
    int32_t explode_tick; // when it goes off
};

// The win conditions, in the order the HUD lists them.
enum GoalKind : uint8_t {
    GOAL_KILL_ALL,   // "kill all creatures"
    GOAL_KILL_COUNT, // "kill N creatures"
    GOAL_SURVIVE,    // "life N sec"
    GOAL_TREASURE,   // "pick N treasure chests"
    GOAL_REACH_END,  // "walk to End"
    GOAL_KIND_COUNT
};

// One condition that is on, as it stands.
struct GoalStatus {
    GoalKind kind;
    int32_t done;     // kills, chests, ticks survived, or 1 when the end was reached
    int32_t need;     // what must be reached (ticks for GOAL_SURVIVE)
    int32_t holds;    // 1: met now
    int32_t possible; // 0: the level can never meet it (too few creatures or chests, no end)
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
    // The rules and how the hero stands by them.
    GameRules rules;                 // from the level
    int32_t keys, kills, treasure;   // keys held, creatures killed, chests opened
    int32_t creatures_total;         // creatures the level has
    int32_t chests_total;            // chests the level has
    int32_t end_cells;               // end cells the level has
    int32_t reached_end;             // 1 once the hero entered an end cell
    int32_t result_tick;             // tick the game was won or lost, -1 playing
    int32_t hero_cell;               // index of the cell the hero stands in
    int32_t beamer_hold;             // beamer cell arrived on, -1 none: it waits for leaving
    int32_t prick_next;              // tick the spikes under the hero bite again
    int32_t sign;                    // index into texts of the sign shown, -1 none
    int32_t invulnerable;            // cheat: nothing hurts the hero
    int32_t map_view;                // cheat: the client shows the whole map from above
    int32_t press_cell;              // blocking cell the hero last walked into, -1 none
    int32_t press_start, press_last; // first and latest tick of that press (a bump is new
                                     // when the last tick was not the one before)
    int32_t use_held;                // 1: ACTION_USE was held the tick before
    std::vector<LitBomb> bombs;      // fuses burning, in lighting order
    std::vector<CellChange> changes; // cells changed during the game, oldest first
    std::vector<GameEvent> events;   // what happened during the last tick only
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

// Calls visit(entity number) for every creature filed in a creature-index block within `reach`
// units of (x, y): the candidates; the caller measures.
template <typename Visit>
void world_creatures_near(const World *world, int32_t x, int32_t y, int32_t reach, Visit visit) {
    if (world->buckets.empty()) return;
    int32_t bx0 = std::max(0, world_unit_cell(x - reach) / GAME_BUCKET);
    int32_t by0 = std::max(0, world_unit_cell(y - reach) / GAME_BUCKET);
    int32_t bx1 = std::min(world->bucket_cols - 1, world_unit_cell(x + reach) / GAME_BUCKET);
    int32_t by1 = std::min(world->bucket_rows - 1, world_unit_cell(y + reach) / GAME_BUCKET);
    for (int32_t by = by0; by <= by1; by++)
        for (int32_t bx = bx0; bx <= bx1; bx++)
            for (int32_t i : world->buckets[(size_t)by * world->bucket_cols + bx]) visit(i);
}
// The living creatures whose middle lies within `reach` units of (x, y), by ascending number
// (whatever order the creature index holds them in). `reach` is at most a few cells.
void world_creatures_within(const World *world, int32_t x, int32_t y, int32_t reach,
                            std::vector<int32_t> *out);
// Takes creature `index` out of the creature index (it died): nothing collides with it any more.
void world_entity_unfile(World *world, int32_t index);
// Adds an event of the current tick.
void world_event(World *world, GameEventKind kind, int32_t entity, int32_t x, int32_t y,
                 int32_t value);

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

// ---- Objects (game_objects.cpp) -----------------------------------------------------------------

// Entity `entity` has just entered cell `index`: pick-ups, spikes, beamers, the end for the hero;
// a bomb's fuse for anyone.
void objects_entered(World *world, int32_t entity, int32_t index);
// The hero's cell rules of one tick: entering, spikes that bite again, the sign in reach.
void objects_hero_tick(World *world, const GameInput *input);
// Burning fuses: explosions, their damage and broken boxes.
void bombs_tick(World *world);
// The hero walked into, or used, cell `index` (`first`: a new bump or a new press of "use"):
// a chest opens, a locked gate opens with a key or says that one is needed.
void objects_bumped(World *world, int32_t index, int first);
// Shows `text` on the HUD for GAME_NOTICE_TICKS.
void world_notice(World *world, const std::string &text);

// ---- Fighting (game_combat.cpp) -----------------------------------------------------------------

// The hero's sword: starts a swing when asked and free, hits at the swing's middle.
void hero_attack_tick(World *world, const GameInput *input);
// Entity `index` loses `amount` life (nothing when dead or, for the hero, invulnerable); at 0 it
// dies: a creature counts as a kill and leaves the creature index, the hero loses the game.
void entity_damage(World *world, int32_t index, int32_t amount);

// ---- Creatures (game_creatures.cpp) -------------------------------------------------------------

// Every creature near the hero thinks and moves; far ones sleep.
void creatures_tick(World *world);

// ---- Paths (game_path.cpp) ---------------------------------------------------------------------

#define PATH_NONE INT32_MAX // cost of a cell no way reaches

// The cost of the cheapest way from every cell of a square window to one target cell, found
// backwards from the target; creatures chasing the hero share one.
struct PathField {
    int32_t x0, y0, side;      // the window's top-left cell and its side in cells
    std::vector<int32_t> cost; // (y − y0) * side + (x − x0): PATH_STEP units, PATH_NONE none
    std::vector<uint8_t> ways; // what each cell was to a walker when built, with a margin of 1
};

// 1 when the straight line between the centres of cells (x0, y0) and (x1, y1) crosses no blocking
// cell and does not slip between two that touch at a corner.
int path_clear(const World *world, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Fills *field with the ways to cell (x, y) from every cell within `radius` cells of it; a field
// built for the same window over the same cells is kept as it is.
void path_field_build(const World *world, int32_t x, int32_t y, int32_t radius, PathField *field);
// The neighbour of cell (x, y) to step into on the field's cheapest way (index y * width + x),
// each neighbour costing `extra(context, x, y)` more when `extra` is given (others standing
// there); -1 at the target or where no way within the window leads.
int32_t path_field_next(const World *world, const PathField *field, int32_t x, int32_t y,
                        int32_t (*extra)(const void *context, int32_t x, int32_t y),
                        const void *context);
// The first cell (index) of the cheapest way from cell `from` to cell `to`, sought within
// PATH_WINDOW cells of `from` and PATH_NODES cells looked at; when the target is not reached, the
// way to the cell found nearest it. -1 when no step brings the walker nearer.
int32_t path_next_cell(const World *world, int32_t from, int32_t to);

// ---- Goals (game_goals.cpp) ---------------------------------------------------------------------

// The conditions that are on, in GoalKind order; returns how many.
int32_t world_goals(const World *world, GoalStatus out[GOAL_KIND_COUNT]);
// Wins the game when every condition that is on holds (none on: never).
void goals_tick(World *world);
// A condition as the HUD shows it: "Creatures 3/12", "Kills 2/5", "Chests 1/3", "0:42 / 1:00",
// "End"; an impossible one adds " (impossible)".
std::string goal_text(const GoalStatus *goal);
// Typed codes, when the level allows cheats.
void cheats_tick(World *world);
// The typed code of a CheatCode ("mvgod" ...), "" for none.
const char *cheat_code_text(int32_t code);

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
