// The level in 3D: the archive's models and textures, the ground and the still scenery gathered
// per chunk of CLIENT_CHUNK × CLIENT_CHUNK cells (built when the camera comes near, freed when it
// leaves, so a 2048 × 2048 level costs no more than what is in view), the hero and the creatures
// posed between ticks, sky, sun, fog and the lights of lamps and flares.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "player/client/client.h"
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

// One chunk of the level: its ground and its still objects, once built.
struct SceneChunk {
    int ground[2]; // ground meshes: the two grass textures (0 = none)
    int batch;     // still objects, 0 = none
    int built;     // 1 once made
};

// Lives from scene_load to scene_unload.
static struct {
    int models[MODEL_COUNT];             // engine model ids
    int sets_walk[MODEL_COUNT];          // each model's walking or running set, -1 none
    std::map<std::string, int> textures; // loaded textures by file name
    int grass[2];                        // the two ground textures
    int chunk_cols, chunk_rows;          // chunks across and down
    std::vector<SceneChunk> chunks;      // chunk_cols × chunk_rows, row by row
    int loaded;                          // scene_load succeeded
    int warm;                            // the first frame was drawn: build chunks gradually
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
    g_scene.sets_walk[role] = g_engine.R3I_ModelFindSet(model, "Walk");
    if (g_scene.sets_walk[role] < 0)
        g_scene.sets_walk[role] = g_engine.R3I_ModelFindSet(model, "Run");
}

int scene_load(GameContent *game, const World *world) {
    scene_unload();
    for (int role = 0; role < MODEL_COUNT; role++) scene_load_model(game, role);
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

static int chunk_batch(const World *world, int x0, int y0, int x1, int y1) {
    std::vector<R3IPlacement> items;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            ObjectLook look = object_look(world, x, y);
            if (look.model < 0 || !g_scene.models[look.model]) continue;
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
    chunk->batch = chunk_batch(world, x0, y0, x1, y1);
    chunk->built = 1;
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
static void chunks_draw(const World *world, float x, float y) {
    int budget = g_scene.warm ? CHUNK_BUILDS_MAX : 1 << 30;
    g_scene.warm = 1;
    for (int cy = 0; cy < g_scene.chunk_rows; cy++)
        for (int cx = 0; cx < g_scene.chunk_cols; cx++) {
            SceneChunk *chunk = &g_scene.chunks[(size_t)cy * g_scene.chunk_cols + cx];
            float d = chunk_distance(cx, cy, x, y);
            if (d > CLIENT_FOG_END + CHUNK_KEEP) {
                if (chunk->built) chunk_free(chunk);
                continue;
            }
            if (d > CLIENT_FOG_END) continue;
            if (!chunk->built && budget-- > 0) chunk_build(world, cx, cy);
            if (!chunk->built) continue;
            static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            for (int mesh : chunk->ground)
                if (mesh) g_engine.R3I_DrawMesh(mesh, identity, WHITE);
            if (chunk->batch) g_engine.R3I_DrawStaticBatch(chunk->batch);
        }
}

// ---- Entities and lights ------------------------------------------------------------------------

void scene_hero_pose(const World *world, float alpha, float *x, float *y, float *heading) {
    DrawPose pose = entity_pose(&world->entities[0], alpha);
    *x = pose.x, *y = pose.y, *heading = pose.heading;
}

static void entity_draw(const World *world, const Entity *e, float alpha, float seconds) {
    static const int roles[] = {MODEL_HERO, MODEL_WOLF, MODEL_KNIGHT, MODEL_KNIGHT};
    int role = roles[e->kind];
    if (!g_scene.models[role]) return;
    DrawPose pose = entity_pose(e, alpha);
    float m[16];
    // The models face −Z (south): turning them by heading + 180° faces them along the heading.
    float scale = e->kind == ENTITY_KNIGHT2 ? 1.12f : 1.0f;
    matrix_place(m, pose.x, -pose.y, 0, pose.heading + 180, scale, scale);
    uint32_t tint = e->kind == ENTITY_KNIGHT2 ? R3I_RGBA(255, 150, 120, 255) : WHITE;
    int set = -1;
    float time = seconds;
    if (e->anim != ANIM_IDLE) {
        set = g_scene.sets_walk[role];
        float phase = (float)(world->tick - e->anim_start) / GAME_TICKS_PER_SECOND;
        time = phase * (e->anim == ANIM_RUN ? 1.6f : 1.0f);
    }
    g_engine.R3I_DrawModel(g_scene.models[role], set, time, m, tint);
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
    int count = std::min((int)found.size(), R3I_LIGHTS_MAX);
    for (int i = 0; i < count; i++) lights[i] = found[(size_t)i].second;
    g_engine.R3I_SetPointLights(lights, count);
}

// ---- The frame ----------------------------------------------------------------------------------

void scene_draw(const World *world, const CameraRig *rig, float alpha, float seconds) {
    R3ICamera camera = {};
    memcpy(camera.eye, rig->eye, sizeof camera.eye);
    memcpy(camera.target, rig->target, sizeof camera.target);
    camera.up[1] = 1;
    camera.fov_y = 60;
    camera.near_plane = 0.1f;
    camera.far_plane = CLIENT_FOG_END;
    if (!g_engine.R3I_BeginScene(&camera, seconds)) return;
    static const float sun[3] = {-0.45f, -1.0f, 0.35f};
    g_engine.R3I_SetSky(SKY_ZENITH, SKY_HORIZON);
    g_engine.R3I_SetSun(sun, SUN_COLOUR, SUN_AMBIENT);
    g_engine.R3I_SetFog(SKY_HORIZON, CLIENT_FOG_START, CLIENT_FOG_END);
    float hx, hy, heading;
    scene_hero_pose(world, alpha, &hx, &hy, &heading);
    lights_set(world, hx, hy, seconds);
    chunks_draw(world, rig->target[0], -rig->target[2]);
    float cx = rig->eye[0] - hx, cy = -rig->eye[2] - hy;
    int hero_shown = cx * cx + cy * cy > CLIENT_HERO_HIDE * CLIENT_HERO_HIDE;
    for (const Entity &e : world->entities) {
        float dx = (float)e.x / GAME_UNIT - hx, dy = (float)e.y / GAME_UNIT - hy;
        if (&e == &world->entities[0] && !hero_shown) continue;
        if (dx * dx + dy * dy < CLIENT_FOG_END * CLIENT_FOG_END)
            entity_draw(world, &e, alpha, seconds);
    }
    g_engine.R3I_EndScene();
}
