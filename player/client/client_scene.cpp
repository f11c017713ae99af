// The level in 3D: the archive's models and textures, the ground and the still scenery gathered
// per chunk of CLIENT_CHUNK × CLIENT_CHUNK cells (built when the camera comes near, freed when it
// leaves, so a 2048 × 2048 level costs no more than what is in view), the hero and the creatures
// posed between ticks with their fighting animations, sky, sun, fog and the lights of lamps and
// flares. A chunk whose cells changed during play (a gate opened, a key taken, a box pushed) is
// built again; objects that move (gates swinging, chest lids, sliding boxes) are drawn posed, out
// of the chunk's still batch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "player/client/client.h"
#include "player/client/client_effects.h"
#include "player/client/pose.h"
#include "player/engine_api.h"
#include "player/player.h"

// ---- Constants ----------------------------------------------------------------------------------

#define DATA_FOLDER      "data/"
#define CHUNK_BUILDS_MAX 6     // chunks built in one frame once the level runs
#define CHUNK_KEEP       24.0f // cells beyond the fog a built chunk is kept before it is freed
#define LIGHT_REACH      20    // cells around the hero searched for lamps and flares
#define SKY_ZENITH       R3I_RGBA(92, 140, 210, 255)
#define SKY_HORIZON      R3I_RGBA(196, 214, 226, 255)
#define SUN_COLOUR       R3I_RGBA(255, 244, 222, 255)
#define SUN_AMBIENT      R3I_RGBA(104, 110, 124, 255)
#define WHITE            R3I_RGBA(255, 255, 255, 255)
#define SWING_SECONDS    0.5f // a blow's animation is sped up to fit this
#define BODY_LIES        3.0f // seconds a dead creature lies before it fades
#define BODY_FADES       2.0f // seconds it takes to fade
#define HURT_SECONDS     0.2f // a hurt body is tinted this long
#define BOX_SLIDE        0.2f // seconds a pushed box takes to the next cell
#define WOLF_FALL        0.4f // seconds a dying wolf takes to fall on its side

// The models the level uses, by role.
enum SceneModel {
    MODEL_TREE1,
    MODEL_TREE2,
    MODEL_TREE3,
    MODEL_TREE4,
    MODEL_TREE5,
    MODEL_BUSH,
    MODEL_PALM,
    MODEL_WALL,
    MODEL_WALL2,
    MODEL_STONE_BOX,
    MODEL_LAMP,
    MODEL_FIRE_STONES,
    MODEL_FLARE,
    MODEL_GATE,
    MODEL_WOODWALL,
    MODEL_WOOD_POLE,
    MODEL_SPIKES,
    MODEL_BOMB,
    MODEL_LIFEPACK,
    MODEL_START,
    MODEL_END,
    MODEL_BEAMER,
    MODEL_TREASURE,
    MODEL_SIGN,
    MODEL_KEY,
    MODEL_WOOD_BOX,
    MODEL_HERO,
    MODEL_WOLF,
    MODEL_KNIGHT,
    MODEL_HERO_FIGHT, // the hero's swings, hit, fall and hands-up are models of their own
    MODEL_HERO_FIGHT2,
    MODEL_HERO_HIT,
    MODEL_HERO_DIE,
    MODEL_HERO_WON,
    MODEL_KNIGHT_ATTACK, // the knights' blow and fall
    MODEL_KNIGHT_DIE,
    MODEL_CHEST_OPEN, // the chest with its lid animated
    MODEL_COUNT
};

struct ModelFile {
    const char *file;    // in the archive's "data/" folder
    const char *texture; // replaces the model's own texture, nullptr keeps it
};

// NOTE: the three cubes are one file with three textures: each role loads it once.
static const ModelFile k_model_files[MODEL_COUNT] = {
    {"Tree-Complex-Optimized.x", nullptr},
    {"Tree-Complex-Bird-Optimized.x", nullptr},
    {"Tree-Complex-Dead-Optimized.x", nullptr},
    {"tree02.x", nullptr},
    {"tree51.x", nullptr},
    {"bush.x", nullptr},
    {"Palm.x", nullptr},
    {"Cube.x", "wall2.jpg"},
    {"Cube.x", "Burg.jpg"},
    {"Cube.x", "Stonebox.jpg"},
    {"Lamp.x", nullptr},
    {"FireStones.x", nullptr},
    {"flare.x", nullptr},
    {"Tor.x", nullptr},
    {"Woodwall.x", nullptr},
    {"Woodwall2.x", nullptr},
    {"Spikes.x", nullptr},
    {"bomb.x", nullptr},
    {"Box.x", "life.png"},
    {"shield.x", nullptr},
    {"flare.x", nullptr},
    {"flare.x", nullptr},
    {"Schatztrue-Optimized.x", nullptr},
    {"wappen.x", nullptr},
    {"key.x", nullptr},
    {"Box.x", nullptr},
    {"swordman-Optimized.x", nullptr},
    {"anim_wolf_1.x", nullptr},
    {"evil-swordman-Optimized.x", nullptr},
    {"swordman-fight-Optimized.x", nullptr},
    {"swordman-fight2-Optimized.x", nullptr},
    {"swordman-hit-Optimized.x", nullptr},
    {"swordman-die-Optimized.x", nullptr},
    {"swordman-hands-up-Optimized.x", nullptr},
    {"evil-swordman-attack-Optimized.x", nullptr},
    {"evil-swordman-die-Optimized.x", nullptr},
    {"Schatztrue-Anim-Optimized.x", nullptr},
};

// How a still object's turn about Y is chosen.
enum LookTurn {
    TURN_FIXED,   // ObjectLook.turn as it stands (gates, fences, walls)
    TURN_QUARTER, // a quarter turn chosen by the cell (boxes, traps)
    TURN_ANY,     // any angle chosen by the cell, with the size varied too (plants)
};

// How the object of a cell is drawn: a model, turned, scaled, lifted and tinted.
struct ObjectLook {
    int model;     // SceneModel, -1 = nothing (ground, creatures: drawn as entities)
    LookTurn how;  // how the turn is chosen
    float turn;    // degrees about Y (clockwise seen from above, like the compass)
    float scale;   // across
    float height;  // along Y
    float lift;    // above the ground
    uint32_t tint; // multiplies the texture
    int flat;      // 1: laid on its back, face up (markers on the ground)
};

#define LOCKED R3I_RGBA(150, 110, 100, 255) // locked gates: darker, rusty

// By object id. Walls are two cells tall so that rows of them read as walls, not kerbs.
static const ObjectLook k_looks[OBJECT_ID_COUNT] = {
    /* weed     */ {-1, TURN_FIXED, 0, 0, 0, 0, 0, 0},
    /* tree     */ {MODEL_TREE1, TURN_ANY, 0, 1, 1, 0, WHITE, 0},
    /* wall     */ {MODEL_WALL, TURN_FIXED, 0, 1, 2, 0, WHITE, 0},
    /* wall II  */ {MODEL_WALL2, TURN_FIXED, 0, 1, 2, 0, WHITE, 0},
    /* start    */ {MODEL_START, TURN_FIXED, 0, 0.8f, 0.8f, 0.02f, WHITE, 1},
    /* lifepack */
    {MODEL_LIFEPACK, TURN_QUARTER, 0, 0.45f, 0.45f, 0, R3I_RGBA(255, 150, 150, 255), 0},
    /* Prick    */ {MODEL_SPIKES, TURN_QUARTER, 0, 1, 1, 0, WHITE, 0},
    /* Bomb     */ {MODEL_BOMB, TURN_ANY, 0, 1, 1, 0, WHITE, 0},
    /* Wolf     */ {-1, TURN_FIXED, 0, 0, 0, 0, 0, 0},
    /* Bush     */ {MODEL_BUSH, TURN_ANY, 0, 1, 1, 0, WHITE, 0},
    /* Knight   */ {-1, TURN_FIXED, 0, 0, 0, 0, 0, 0},
    /* KnightII */ {-1, TURN_FIXED, 0, 0, 0, 0, 0, 0},
    /* Palm     */ {MODEL_PALM, TURN_ANY, 0, 1, 1, 0, WHITE, 0},
    /* end      */ {MODEL_END, TURN_FIXED, 0, 0.9f, 1.8f, 0, R3I_RGBA(255, 220, 120, 255), 0},
    /* Beamer   */ {MODEL_BEAMER, TURN_FIXED, 0, 0.8f, 0.5f, 0, R3I_RGBA(120, 200, 255, 255), 0},
    /* Treasure */ {MODEL_TREASURE, TURN_FIXED, 180, 1, 1, 0, WHITE, 0},
    /* MSG      */ {MODEL_SIGN, TURN_FIXED, 180, 1, 1, 0, WHITE, 0},
    /* lamp     */ {MODEL_LAMP, TURN_QUARTER, 0, 1, 1, 0, WHITE, 0},
    /* Flare    */ {MODEL_FIRE_STONES, TURN_QUARTER, 0, 1, 1, 0, WHITE, 0},
    /* Key      */ {MODEL_KEY, TURN_ANY, 0, 1, 1, 0.15f, WHITE, 0},
    /* gate w/e locked */ {MODEL_GATE, TURN_FIXED, 0, 1, 1, 0, LOCKED, 0},
    /* gate n/s locked */ {MODEL_GATE, TURN_FIXED, 90, 1, 1, 0, LOCKED, 0},
    /* gate w/e */ {MODEL_GATE, TURN_FIXED, 0, 1, 1, 0, WHITE, 0},
    /* gate n/s */ {MODEL_GATE, TURN_FIXED, 90, 1, 1, 0, WHITE, 0},
    /* fence w/e */ {MODEL_WOODWALL, TURN_FIXED, 0, 1, 1, 0, WHITE, 0},
    /* fence n/s */ {MODEL_WOODWALL, TURN_FIXED, 90, 1, 1, 0, WHITE, 0},
    /* pole     */ {MODEL_WOOD_POLE, TURN_QUARTER, 0, 1, 1, 0, WHITE, 0},
    /* wood box */ {MODEL_WOOD_BOX, TURN_QUARTER, 0, 0.9f, 0.9f, 0, WHITE, 0},
    /* stone box */ {MODEL_STONE_BOX, TURN_QUARTER, 0, 0.9f, 0.9f, 0, WHITE, 0},
};

// An object of a chunk drawn with a pose each frame rather than baked: an open gate, an opened
// chest, a pushed box.
struct PosedObject {
    int role;         // SceneModel
    int set;          // animation set, -1 rest
    float matrix[16]; // where it stands
    uint32_t tint;    // multiplies the texture
    int32_t tick;     // when its animation or slide began; INT32_MIN: long done
    float slide[2];   // a pushed box: cells from where it came (x, y), 0 otherwise
};

// One chunk of the level: its ground and its still objects, once built.
struct SceneChunk {
    int ground[2];              // ground meshes: the two grass textures (0 = none)
    int batch;                  // still objects, 0 = none
    int built;                  // 1 once made
    int dirty;                  // 1: a change in it waits for building it again
    std::vector<uint8_t> cells; // its cells' objects when built, row by row, to see changes
    std::vector<PosedObject> posed;
};

// Lives from scene_load to scene_unload.
static struct {
    int models[MODEL_COUNT];    // engine model ids
    int sets_walk[MODEL_COUNT]; // each model's walking or running set, -1 none
    int sets_act[MODEL_COUNT];  // the set of an action model (its first), -1 none
    int wolf_attack;            // the wolf's "Attack" set, -1 none
    int gate_open;              // the gate's "Open" set, -1 none
    int blood;                  // the level's blood switch
    std::unordered_map<int32_t, CellChange> changed; // the latest change of each changed cell
    size_t changes_seen;                             // World.changes already read
    int32_t seen_tick;                               // the world's tick when they were read
    std::map<std::string, int> textures;             // loaded textures by file name
    int grass[2];                                    // the two ground textures
    int chunk_cols, chunk_rows;                      // chunks across and down
    std::vector<SceneChunk> chunks;                  // chunk_cols × chunk_rows, row by row
    int loaded;                                      // scene_load succeeded
    int warm; // the first frame was drawn: build chunks gradually
} g_scene;

// ---- Loading ------------------------------------------------------------------------------------

static const uint8_t *archive_file(GameContent *game, const std::string &name, int64_t *size) {
    int index = zip_find(&game->archive, (DATA_FOLDER + name).c_str());
    return index < 0 ? nullptr : zip_entry_data(&game->archive, index, size);
}

// A texture of the archive by file name, loaded once; 0 (drawn white) when it is missing.
static int scene_texture(GameContent *game, const std::string &name) {
    auto found = g_scene.textures.find(name);
    if (found != g_scene.textures.end()) return found->second;
    int64_t size = 0;
    const uint8_t *data = archive_file(game, name, &size);
    int texture = data ? g_engine.R3I_LoadTexture(data, size) : 0;
    if (!texture) fprintf(stderr, "player: texture %s not loaded\n", name.c_str());
    g_scene.textures[name] = texture;
    return texture;
}

// A model the archive lacks or cannot give is left out of the picture (with one line on the
// terminal) rather than stopping a game that can still be played.
static void scene_load_model(GameContent *game, int role) {
    const ModelFile *file = &k_model_files[role];
    int64_t size = 0;
    const uint8_t *data = archive_file(game, file->file, &size);
    int model = data ? g_engine.R3I_LoadModel(data, size) : 0;
    if (!model) {
        fprintf(stderr, "player: %s not shown: %s\n", file->file,
                data ? g_engine.R3I_GetLastError() : "Data.dat has no such model");
        return;
    }
    R3IModelInfo info = {};
    g_engine.R3I_ModelInfo(model, &info);
    for (int i = 0; i < info.textures; i++) {
        const char *name = file->texture ? file->texture : g_engine.R3I_ModelTextureName(model, i);
        g_engine.R3I_SetModelTexture(model, i, scene_texture(game, name));
    }
    g_scene.models[role] = model;
    g_scene.sets_act[role] = info.sets > 0 ? 0 : -1;
    g_scene.sets_walk[role] = g_engine.R3I_ModelFindSet(model, "Walk");
    if (g_scene.sets_walk[role] < 0)
        g_scene.sets_walk[role] = g_engine.R3I_ModelFindSet(model, "Run");
}

// The action models of the knights and the animated chest cost load time: only a level with
// knights or chests loads them.
static int scene_model_needed(const World *world, int role) {
    if (role == MODEL_KNIGHT_ATTACK || role == MODEL_KNIGHT_DIE) {
        for (const Entity &e : world->entities)
            if (e.kind == ENTITY_KNIGHT || e.kind == ENTITY_KNIGHT2) return 1;
        return 0;
    }
    if (role == MODEL_CHEST_OPEN)
        return std::find(world->cells.begin(), world->cells.end(), OBJ_TREASURE) !=
               world->cells.end();
    return 1;
}

int scene_load(GameContent *game, const World *world) {
    scene_unload();
    for (int role = 0; role < MODEL_COUNT; role++)
        if (scene_model_needed(world, role)) scene_load_model(game, role);
    g_scene.wolf_attack = g_engine.R3I_ModelFindSet(g_scene.models[MODEL_WOLF], "Attack");
    g_scene.gate_open = g_engine.R3I_ModelFindSet(g_scene.models[MODEL_GATE], "Open");
    g_scene.blood = game->level.settings.blood;
    g_scene.changed.clear();
    g_scene.changes_seen = 0;
    g_scene.seen_tick = 0;
    g_scene.grass[0] = scene_texture(game, "ground-tex.jpg");
    g_scene.grass[1] = scene_texture(game, "ground-tex2.jpg");
    g_scene.chunk_cols = (world->width + CLIENT_CHUNK - 1) / CLIENT_CHUNK;
    g_scene.chunk_rows = (world->height + CLIENT_CHUNK - 1) / CLIENT_CHUNK;
    g_scene.chunks.assign((size_t)g_scene.chunk_cols * g_scene.chunk_rows, SceneChunk());
    g_scene.loaded = 1;
    g_scene.warm = 0;
    return 1;
}

static void chunk_free(SceneChunk *chunk) {
    for (int &mesh : chunk->ground)
        if (mesh) g_engine.R3I_FreeMesh(mesh), mesh = 0;
    if (chunk->batch) g_engine.R3I_FreeStaticBatch(chunk->batch), chunk->batch = 0;
    chunk->built = 0;
    chunk->dirty = 0;
    chunk->posed.clear();
}

void scene_unload() {
    if (g_scene.loaded) {
        for (SceneChunk &chunk : g_scene.chunks) chunk_free(&chunk);
        for (int model : g_scene.models)
            if (model) g_engine.R3I_FreeModel(model);
        for (auto &texture : g_scene.textures)
            if (texture.second) g_engine.R3I_FreeTexture(texture.second);
    }
    g_scene.textures.clear();
    g_scene.chunks.clear();
    memset(g_scene.models, 0, sizeof g_scene.models);
    g_scene.loaded = 0;
}

// ---- Placing things -----------------------------------------------------------------------------

// A small hash of a cell, so that variations (tree kind, turn, size, ground tone) stay put.
static uint32_t cell_hash(int32_t x, int32_t y, uint32_t salt) {
    uint32_t h = (uint32_t)x * 0x9E3779B1u ^ (uint32_t)y * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    return h;
}

static float cell_random(int32_t x, int32_t y, uint32_t salt) {
    return (cell_hash(x, y, salt) & 0xFFFF) / 65535.0f;
}

// Row-vector matrix: scale, then turn about Y (degrees, clockwise seen from above: the compass),
// then move to (x, lift, z).
static void matrix_place(float *m, float x, float z, float lift, float turn, float scale,
                         float height) {
    float r = turn * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    const float out[16] = {scale * c, 0, -scale * s, 0, 0, height, 0, 0,
                           scale * s, 0, scale * c,  0, x, lift,   z, 1};
    memcpy(m, out, sizeof out);
}

// Lays a model on its back before placing it: its front (−Z) turns up, its top to the north.
static void matrix_lay_flat(float *m) {
    float placed[16];
    memcpy(placed, m, sizeof placed);
    // The rows of the laying-down turn are the images of X, Y and Z: (1,0,0), (0,0,1), (0,−1,0).
    for (int column = 0; column < 4; column++) {
        m[4 + column] = placed[8 + column];
        m[8 + column] = -placed[4 + column];
    }
}

// The look of the object in cell (x, y), varied by the cell where its kind allows.
static ObjectLook object_look(const World *world, int32_t x, int32_t y) {
    int32_t id = world_cell(world, x, y);
    ObjectLook look = k_looks[id >= 0 && id < OBJECT_ID_COUNT ? id : OBJ_WEED];
    if (look.how == TURN_QUARTER) look.turn = std::floor(cell_random(x, y, 1) * 4) * 90;
    if (look.how == TURN_ANY) {
        float size = 0.85f + 0.3f * cell_random(x, y, 2);
        look.turn = cell_random(x, y, 4) * 360;
        look.scale *= size, look.height *= size;
    }
    if (id == OBJ_TREE) { // five kinds of tree, mixed by position
        static const int kinds[] = {MODEL_TREE1, MODEL_TREE2, MODEL_TREE3, MODEL_TREE4,
                                    MODEL_TREE5};
        look.model = kinds[cell_hash(x, y, 3) % 5];
    }
    return look;
}

// Smooth noise over the map, 0..1: patches of the second grass some cells wide with ragged
// edges.
static float ground_patch(int32_t x, int32_t y) {
    const int32_t size = 7;
    int32_t gx = x / size, gy = y / size;
    float fx = (float)(x % size) / size, fy = (float)(y % size) / size;
    float top = cell_random(gx, gy, 7) * (1 - fx) + cell_random(gx + 1, gy, 7) * fx;
    float bottom = cell_random(gx, gy + 1, 7) * (1 - fx) + cell_random(gx + 1, gy + 1, 7) * fx;
    return (top * (1 - fy) + bottom * fy) * 0.85f + 0.15f * cell_random(x, y, 8);
}

// ---- Chunks -------------------------------------------------------------------------------------

// The ground of the chunk's cells that take grass texture `kind`: a quad a cell, toned a little
// by a hash so that large levels do not look tiled. 0 when no cell takes it.
static int chunk_ground(int x0, int y0, int x1, int y1, int kind) {
    std::vector<R3IVertex> vertices;
    std::vector<uint32_t> indices;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            int second = ground_patch(x, y) > 0.66f;
            if (second != kind) continue;
            uint32_t base = (uint32_t)vertices.size();
            const float corners[4][2] = {
                {0, 0}, {0, 1}, {1, 0}, {1, 1}}; // (dx, dz) from south-west
            for (const auto &c : corners) {
                float vx = (float)x + c[0], vz = -(float)(y + 1) + c[1];
                int tone = 200 + (int)(55 * cell_random((int)vx, (int)std::lround(vz), 9));
                R3IVertex v = {{vx, 0, vz},
                               {0, 1, 0},
                               {vx * 0.5f, -vz * 0.5f},
                               R3I_RGBA(tone, tone, tone, 255)};
                vertices.push_back(v);
            }
            // Clockwise seen from above: south-west, north-west, south-east; then the other half.
            const uint32_t quad[6] = {0, 1, 2, 2, 1, 3};
            for (uint32_t q : quad) indices.push_back(base + q);
        }
    if (vertices.empty()) return 0;
    return g_engine.R3I_CreateMesh(vertices.data(), (int)vertices.size(), indices.data(),
                                   (int)indices.size(), g_scene.grass[kind]);
}

// The latest change of cell `index`, or nullptr.
static const CellChange *cell_change(int32_t index) {
    auto found = g_scene.changed.find(index);
    return found == g_scene.changed.end() ? nullptr : &found->second;
}

// Whether cell (x, y) is drawn posed rather than baked, and how: open gates (their "Open" set,
// played from the change that opened them, else at its end), opened chests, pushed boxes.
static int cell_posed(const World *world, int32_t x, int32_t y, const ObjectLook &look,
                      PosedObject *out) {
    int32_t id = world_cell(world, x, y), index = y * world->width + x;
    const CellChange *change = cell_change(index);
    *out = PosedObject();
    out->role = look.model;
    out->set = -1;
    out->tint = look.tint;
    out->tick = INT32_MIN;
    int gate = (id == OBJ_GATE_WE || id == OBJ_GATE_NS) && g_scene.gate_open >= 0;
    if (gate) out->set = g_scene.gate_open;
    if (gate && change && change->kind == CHANGE_GATE_OPENED) out->tick = change->tick;
    int chest = id == OBJ_TREASURE && change && change->kind == CHANGE_CHEST_OPENED &&
                g_scene.models[MODEL_CHEST_OPEN];
    if (chest) out->role = MODEL_CHEST_OPEN, out->set = 0, out->tick = change->tick;
    int box = id == OBJ_WOOD_BOX && change && change->kind == CHANGE_BOX_MOVED && change->from >= 0;
    if (box) {
        out->tick = change->tick;
        out->slide[0] = (float)(change->from % world->width - x);
        out->slide[1] = (float)(change->from / world->width - y);
    }
    if (!gate && !chest && !box) return 0;
    matrix_place(out->matrix, x + 0.5f, -(y + 0.5f), look.lift, look.turn, look.scale, look.height);
    return 1;
}

static int chunk_batch(const World *world, SceneChunk *chunk, int x0, int y0, int x1, int y1) {
    std::vector<R3IPlacement> items;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            ObjectLook look = object_look(world, x, y);
            if (look.model < 0 || !g_scene.models[look.model]) continue;
            PosedObject posed;
            if (cell_posed(world, x, y, look, &posed)) {
                chunk->posed.push_back(posed);
                continue;
            }
            R3IPlacement p = {};
            p.model = g_scene.models[look.model];
            p.tint = look.tint;
            matrix_place(p.matrix, x + 0.5f, -(y + 0.5f), look.lift, look.turn, look.scale,
                         look.height);
            if (look.flat) matrix_lay_flat(p.matrix);
            items.push_back(p);
            int fire = world_cell(world, x, y) == OBJ_FLARE && g_scene.models[MODEL_FLARE];
            if (fire) { // the flames over the stones
                p.model = g_scene.models[MODEL_FLARE];
                items.push_back(p);
            }
        }
    if (items.empty()) return 0;
    return g_engine.R3I_CreateStaticBatch(items.data(), (int)items.size());
}

static void chunk_build(const World *world, int cx, int cy) {
    SceneChunk *chunk = &g_scene.chunks[(size_t)cy * g_scene.chunk_cols + cx];
    int x0 = cx * CLIENT_CHUNK, y0 = cy * CLIENT_CHUNK;
    int x1 = std::min(x0 + CLIENT_CHUNK, (int)world->width);
    int y1 = std::min(y0 + CLIENT_CHUNK, (int)world->height);
    for (int kind = 0; kind < 2; kind++) chunk->ground[kind] = chunk_ground(x0, y0, x1, y1, kind);
    chunk->batch = chunk_batch(world, chunk, x0, y0, x1, y1);
    chunk->cells.clear();
    for (int y = y0; y < y1; y++) {
        const uint8_t *row = &world->cells[(size_t)y * world->width];
        chunk->cells.insert(chunk->cells.end(), row + x0, row + x1);
    }
    chunk->built = 1;
    chunk->dirty = 0;
}

// 1 when a cell of the built chunk (cx, cy) no longer holds what it was built with: a key
// taken, a bomb gone, a gate opened, a box moved. 16 short compares a chunk.
static int chunk_cells_changed(const World *world, const SceneChunk *chunk, int cx, int cy) {
    int x0 = cx * CLIENT_CHUNK, y0 = cy * CLIENT_CHUNK;
    int x1 = std::min(x0 + CLIENT_CHUNK, (int)world->width);
    int y1 = std::min(y0 + CLIENT_CHUNK, (int)world->height);
    size_t at = 0, wide = (size_t)(x1 - x0);
    if (chunk->cells.size() != wide * (size_t)(y1 - y0)) return 1;
    for (int y = y0; y < y1; y++, at += wide)
        if (memcmp(&chunk->cells[at], &world->cells[(size_t)y * world->width + x0], wide)) return 1;
    return 0;
}

int scene_change_chunks(const CellChange *change, int32_t width, int32_t height, int32_t out[2]) {
    int32_t chunk_cols = (width + CLIENT_CHUNK - 1) / CLIENT_CHUNK, count = 0;
    int32_t cells = width * height;
    for (int32_t index : {change->index, change->from}) {
        if (index < 0 || index >= cells) continue;
        int32_t chunk = index / width / CLIENT_CHUNK * chunk_cols + index % width / CLIENT_CHUNK;
        if (count == 0 || out[0] != chunk) out[count++] = chunk;
    }
    return count;
}

// Reads the changes since the last frame: each changed cell's latest change is kept for its
// pose, and the chunks they touch are marked for building again.
static void scene_follow_changes(const World *world) {
    if (world->changes.size() < g_scene.changes_seen || world->tick < g_scene.seen_tick) {
        // A new game in the same scene (restarted): every chunk shows its level anew.
        g_scene.changed.clear();
        g_scene.changes_seen = 0;
        for (SceneChunk &chunk : g_scene.chunks) chunk.dirty = 1;
    }
    g_scene.seen_tick = world->tick;
    for (size_t i = g_scene.changes_seen; i < world->changes.size(); i++) {
        const CellChange &change = world->changes[i];
        g_scene.changed[change.index] = change;
        int32_t chunks[2];
        int count = scene_change_chunks(&change, world->width, world->height, chunks);
        for (int k = 0; k < count; k++) g_scene.chunks[(size_t)chunks[k]].dirty = 1;
    }
    g_scene.changes_seen = world->changes.size();
}

// Distance in cells from the camera's target to the nearest point of a chunk.
static float chunk_distance(int cx, int cy, float x, float y) {
    float x0 = (float)cx * CLIENT_CHUNK, y0 = (float)cy * CLIENT_CHUNK;
    float dx = std::max({x0 - x, 0.0f, x - (x0 + CLIENT_CHUNK)});
    float dy = std::max({y0 - y, 0.0f, y - (y0 + CLIENT_CHUNK)});
    return std::sqrt(dx * dx + dy * dy);
}

// Builds the chunks within the view distance (all of them on the first frame, a few a frame
// after), frees those far out, and draws what is built.
// A posed object as it stands `phase` seconds after its change.
static void posed_draw(const PosedObject *posed, int32_t tick, float alpha) {
    int model = g_scene.models[posed->role];
    if (!model) return;
    float time = 1e6f; // long done: the end of its set
    if (posed->tick != INT32_MIN) time = (tick - posed->tick + alpha) / GAME_TICKS_PER_SECOND;
    float m[16];
    memcpy(m, posed->matrix, sizeof m);
    if (posed->slide[0] || posed->slide[1]) {
        float left = time < BOX_SLIDE ? 1 - time / BOX_SLIDE : 0;
        m[12] += posed->slide[0] * left, m[14] -= posed->slide[1] * left;
    }
    float duration = posed->set >= 0 ? g_engine.R3I_ModelSetDuration(model, posed->set) : 0;
    // The set's last pose holds: a gate stays open, a lid stays up.
    if (duration > 0) time = std::min(time, duration - 1.0f / GAME_TICKS_PER_SECOND);
    g_engine.R3I_DrawModel(model, posed->set, time, m, posed->tint);
}

// Builds the chunks within the view distance (all of them on the first frame, a few a frame
// after), builds again those whose cells changed, frees those far out, and draws what is built.
static void chunks_draw(const World *world, float x, float y, float reach, float alpha) {
    int budget = g_scene.warm ? CHUNK_BUILDS_MAX : 1 << 30;
    g_scene.warm = 1;
    scene_follow_changes(world);
    for (int cy = 0; cy < g_scene.chunk_rows; cy++)
        for (int cx = 0; cx < g_scene.chunk_cols; cx++) {
            SceneChunk *chunk = &g_scene.chunks[(size_t)cy * g_scene.chunk_cols + cx];
            float d = chunk_distance(cx, cy, x, y);
            if (d > reach + CHUNK_KEEP) {
                if (chunk->built) chunk_free(chunk);
                continue;
            }
            if (d > reach) continue;
            // NOTE: a changed chunk is built again at once, whatever the budget: the player must
            // see the gate open in the frame it opens.
            if (chunk->built && (chunk->dirty || chunk_cells_changed(world, chunk, cx, cy)))
                chunk_free(chunk), chunk_build(world, cx, cy);
            if (!chunk->built && budget-- > 0) chunk_build(world, cx, cy);
            if (!chunk->built) continue;
            static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            for (int mesh : chunk->ground)
                if (mesh) g_engine.R3I_DrawMesh(mesh, identity, WHITE);
            if (chunk->batch) g_engine.R3I_DrawStaticBatch(chunk->batch);
            for (const PosedObject &posed : chunk->posed) posed_draw(&posed, world->tick, alpha);
        }
}

// ---- Entities and lights ------------------------------------------------------------------------

void scene_hero_pose(const World *world, float alpha, float *x, float *y, float *heading) {
    DrawPose pose = entity_pose(&world->entities[0], alpha);
    *x = pose.x, *y = pose.y, *heading = pose.heading;
}

// What an entity plays: a model (the action models are files of their own), its set, the time
// in it, and whether the set holds its last pose.
struct EntityLook {
    int role;   // SceneModel
    int set;    // -1 rest
    float time; // seconds into the set
    int hold;   // 1: stop at the set's end (a fall), 0: loop
    float fall; // 0..1: a wolf falling on its side (it has no dying set)
};

// The action model of `anim` for an entity of `kind`, -1 when it has none.
static int action_role(EntityKind kind, EntityAnim anim, int32_t anim_start) {
    int hero = kind == ENTITY_HERO, knight = kind == ENTITY_KNIGHT || kind == ENTITY_KNIGHT2;
    if (anim == ANIM_ATTACK && hero) return anim_start % 2 ? MODEL_HERO_FIGHT2 : MODEL_HERO_FIGHT;
    if (anim == ANIM_ATTACK && knight) return MODEL_KNIGHT_ATTACK;
    if (anim == ANIM_HIT && hero) return MODEL_HERO_HIT;
    if (anim == ANIM_DIE && hero) return MODEL_HERO_DIE;
    if (anim == ANIM_DIE && knight) return MODEL_KNIGHT_DIE;
    if (anim == ANIM_WON && hero) return MODEL_HERO_WON;
    return -1;
}

static EntityLook entity_look(const World *world, const Entity *e, float alpha) {
    static const int roles[] = {MODEL_HERO, MODEL_WOLF, MODEL_KNIGHT, MODEL_KNIGHT};
    EntityLook look = {roles[e->kind], -1, 0, 0, 0};
    float phase = (world->tick - e->anim_start + alpha) / GAME_TICKS_PER_SECOND;
    int action = action_role(e->kind, e->anim, e->anim_start);
    if (action >= 0 && g_scene.models[action] && g_scene.sets_act[action] >= 0) {
        look.role = action, look.set = g_scene.sets_act[action], look.time = phase;
        look.hold = e->anim == ANIM_DIE || e->anim == ANIM_HIT;
    } else if (e->kind == ENTITY_WOLF && e->anim == ANIM_ATTACK && g_scene.wolf_attack >= 0) {
        look.set = g_scene.wolf_attack, look.time = phase;
    } else if (e->kind == ENTITY_WOLF && e->anim == ANIM_DIE) {
        look.fall = std::min(phase / WOLF_FALL, 1.0f);
    } else if (e->anim == ANIM_WALK || e->anim == ANIM_RUN) {
        look.set = g_scene.sets_walk[look.role];
        look.time = phase * (e->anim == ANIM_RUN ? 1.6f : 1.0f);
    }
    int model = g_scene.models[look.role];
    float duration = look.set >= 0 ? g_engine.R3I_ModelSetDuration(model, look.set) : 0;
    // A blow plays within the swing however long the model's set is.
    if (e->anim == ANIM_ATTACK && duration > SWING_SECONDS) look.time *= duration / SWING_SECONDS;
    if ((look.hold || e->anim == ANIM_ATTACK) && duration > 0)
        look.time = std::min(look.time, duration - 1.0f / GAME_TICKS_PER_SECOND);
    return look;
}

// A dead creature lies, then fades away: 1 whole .. 0 gone.
static float body_fade(const World *world, const Entity *e, float alpha) {
    if (e->kind == ENTITY_HERO || e->dead_tick < 0) return 1;
    float since = (world->tick - e->dead_tick + alpha) / GAME_TICKS_PER_SECOND;
    return since < BODY_LIES ? 1 : std::max(0.0f, 1 - (since - BODY_LIES) / BODY_FADES);
}

// Turns a placement about its own forward axis (the model's Z) by `degrees`: a body on its side.
static void matrix_roll(float *m, float degrees) {
    float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    float x[4], y[4];
    for (int j = 0; j < 4; j++) x[j] = m[j], y[j] = m[4 + j];
    for (int j = 0; j < 4; j++) m[j] = c * x[j] + s * y[j], m[4 + j] = -s * x[j] + c * y[j];
}

static void entity_draw(const World *world, const Entity *e, float alpha) {
    EntityLook look = entity_look(world, e, alpha);
    float fade = body_fade(world, e, alpha);
    if (!g_scene.models[look.role] || fade <= 0) return;
    DrawPose pose = entity_pose(e, alpha);
    float m[16];
    // The models face −Z (south): turning them by heading + 180° faces them along the heading.
    float scale = e->kind == ENTITY_KNIGHT2 ? 1.12f : 1.0f;
    // A fading body also sinks a little into the ground.
    matrix_place(m, pose.x, -pose.y, -0.25f * (1 - fade), pose.heading + 180, scale, scale);
    if (look.fall > 0) matrix_roll(m, 90 * look.fall * look.fall);
    int r = 255, g = 255, b = 255;
    if (e->kind == ENTITY_KNIGHT2) g = 150, b = 120;
    float hurt =
        e->hurt_tick < 0 ? 1e9f : (world->tick - e->hurt_tick + alpha) / GAME_TICKS_PER_SECOND;
    if (hurt < HURT_SECONDS && e->dead_tick < 0) { // a blow shows: red with blood, pale without
        if (g_scene.blood)
            g = g * 2 / 5, b = b * 2 / 5;
        else
            r = r * 2 / 3, g = g * 2 / 3, b = b * 2 / 3;
    }
    uint32_t tint = R3I_RGBA(r, g, b, (int)(255 * fade));
    g_engine.R3I_DrawModel(g_scene.models[look.role], look.set, look.time, m, tint);
}

// The light an object gives, if any: lamps glow steadily, flares flicker, beamers and the end
// glow blue and gold.
static int object_light(int32_t id, int32_t x, int32_t y, float seconds, R3ILight *light) {
    static const struct {
        int32_t id;
        float height, radius, r, g, b;
    } lights[] = {
        {OBJ_LAMP, 1.4f, 6.0f, 1.0f, 0.85f, 0.55f},
        {OBJ_FLARE, 0.8f, 5.5f, 1.0f, 0.55f, 0.2f},
        {OBJ_BEAMER, 0.5f, 3.0f, 0.3f, 0.6f, 1.0f},
        {OBJ_END, 0.9f, 4.0f, 1.0f, 0.8f, 0.35f},
    };
    for (const auto &l : lights) {
        if (l.id != id) continue;
        *light = {{x + 0.5f, l.height, -(y + 0.5f)}, l.radius, {l.r, l.g, l.b}};
        if (id == OBJ_FLARE) {
            float f = 0.8f + 0.2f * std::sin(seconds * 13 + x) * std::sin(seconds * 7.3f + y);
            light->radius *= f, light->colour[1] *= f;
        }
        return 1;
    }
    return 0;
}

// Lamps glow steadily, flares flicker; the nearest R3I_LIGHTS_MAX to the hero are lit.
static void lights_set(const World *world, float hx, float hy, float seconds) {
    std::vector<std::pair<float, R3ILight>> found;
    int x0 = (int)hx - LIGHT_REACH, y0 = (int)hy - LIGHT_REACH;
    for (int y = y0; y <= y0 + 2 * LIGHT_REACH; y++)
        for (int x = x0; x <= x0 + 2 * LIGHT_REACH; x++) {
            if (x < 0 || y < 0 || x >= world->width || y >= world->height) continue;
            int32_t id = world->cells[(size_t)y * world->width + x];
            R3ILight light;
            if (!object_light(id, x, y, seconds, &light)) continue;
            float dx = x + 0.5f - hx, dy = y + 0.5f - hy;
            found.push_back({dx * dx + dy * dy, light});
        }
    std::sort(found.begin(), found.end(),
              [](const std::pair<float, R3ILight> &a, const std::pair<float, R3ILight> &b) {
                  return a.first < b.first;
              });
    R3ILight lights[R3I_LIGHTS_MAX];
    // An explosion's glow comes first: it is the brightest thing about.
    int count = effects_lights(lights, 2);
    for (size_t i = 0; count < R3I_LIGHTS_MAX && i < found.size(); i++)
        lights[count++] = found[i].second;
    g_engine.R3I_SetPointLights(lights, count);
}

// ---- The frame ----------------------------------------------------------------------------------

float scene_view_distance() {
    int32_t cells = g_options.view_distance;
    return (float)(cells < 15 ? 15 : cells > 60 ? 60 : cells);
}

void scene_draw(const World *world, const CameraRig *rig, float alpha, float seconds) {
    // The fog ends at the player's view distance; from the map view high above it ends beyond the
    // ground the camera sees.
    float reach = scene_view_distance(), fog_start = reach / 3;
    if (rig->overview > 0) {
        float high = rig->eye[1] * 1.8f;
        reach += (std::max(high, reach) - reach) * rig->overview;
        fog_start += (reach * 0.9f - fog_start) * rig->overview;
    }
    R3ICamera camera = {};
    memcpy(camera.eye, rig->eye, sizeof camera.eye);
    memcpy(camera.target, rig->target, sizeof camera.target);
    camera.up[1] = 1;
    camera.fov_y = 60;
    camera.near_plane = 0.1f;
    camera.far_plane = reach;
    if (!g_engine.R3I_BeginScene(&camera, seconds)) return;
    static const float sun[3] = {-0.45f, -1.0f, 0.35f};
    g_engine.R3I_SetSky(SKY_ZENITH, SKY_HORIZON);
    g_engine.R3I_SetSun(sun, SUN_COLOUR, SUN_AMBIENT);
    g_engine.R3I_SetFog(SKY_HORIZON, fog_start, reach);
    float hx, hy, heading;
    scene_hero_pose(world, alpha, &hx, &hy, &heading);
    lights_set(world, hx, hy, seconds);
    // From above, the ground is built only as far as the view reaches down, not to the horizon.
    float ground = rig->overview > 0
                       ? std::min(reach, std::max(scene_view_distance(), rig->eye[1] * 0.8f))
                       : reach;
    chunks_draw(world, rig->target[0], -rig->target[2], ground, alpha);
    float cx = rig->eye[0] - hx, cy = -rig->eye[2] - hy;
    int hero_shown = cx * cx + cy * cy > CLIENT_HERO_HIDE * CLIENT_HERO_HIDE;
    for (const Entity &e : world->entities) {
        float dx = (float)e.x / GAME_UNIT - hx, dy = (float)e.y / GAME_UNIT - hy;
        if (&e == &world->entities[0] && !hero_shown) continue;
        if (dx * dx + dy * dy < reach * reach) entity_draw(world, &e, alpha);
    }
    effects_draw_scene(world, seconds);
    g_engine.R3I_EndScene();
}
