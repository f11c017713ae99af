// The demo village (see the header).
#include "tests/engine/demo_scene.h"

#include <cmath>
#include <cstring>

#include "engine/r3i.h"

// ---- Constants ----------------------------------------------------------------------------------

#define GROUND_SIZE 40 // cells a side

// A null first entry stands for no effect, so the array is indexed by the effect number itself
// rather than by the number minus one.
const char *const k_demo_effects[8] = {
    nullptr,           "Post_RadialBlur.hlsl", "Blur.hlsl",           "BW.hlsl",
    "PSPs_sharp.hlsl", "PSPs_oldscool.hlsl",   "PS_block_waves.hlsl", "POST_WATER_EFFECT.hlsl",
};

// Indexed by DemoModel, so the order here must follow the enum: demo_scene_load loads entry i into
// scene->models[i].
static const char *const k_files[DEMO_MODEL_COUNT] = {
    "Tree-Complex-Optimized.x",
    "Tree-Complex-Bird-Optimized.x",
    "Tree-Complex-Dead-Optimized.x",
    "tree02.x",
    "tree51.x",
    "bush.x",
    "Palm.x",
    "Cube.x",
    "Woodwall.x",
    "Tor.x",
    "swordman-Optimized.x",
    "evil-swordman-attack-Optimized.x",
    "anim_wolf_1.x",
    "Schatztrue-Anim-Optimized.x",
    "Lamp.x",
    "FireStones.x",
    "wappen.x",
    "key.x",
    "bomb.x",
    "Box.x",
    "Spikes.x",
    "flare.x",
};

// ---- Helpers ------------------------------------------------------------------------------------

std::vector<uint8_t> demo_entry(const DemoScene *scene, const std::string &name) {
    // Archive names carry a "data/" prefix; the search is linear and the first entry with a
    // matching name wins.
    for (const ZipTestEntry &e : scene->zip.entries)
        if (e.name == "data/" + name) return zip_test_data(scene->archive, e);
    // An absent entry gives an empty vector rather than an error, and the callers test for that
    // themselves.
    return {};
}

// Placement: turned by `degrees` about y (clockwise seen from above), scaled, then moved.
static void place(float *m, float x, float z, float degrees, float scale) {
    // Degrees to radians, e.g. 90 gives about 1.5708.
    float a = degrees * 3.14159265f / 180;
    float c = std::cos(a) * scale, s = std::sin(a) * scale;
    // Rotation about y with the scale folded into every term, and the move in the last four floats
    // with w of 1; y is always 0, so every placed model stands on the ground. For 90 degrees and
    // scale 1, c is 0 and s is 1.
    float r[16] = {c, 0, -s, 0, 0, scale, 0, 0, s, 0, c, 0, x, 0, z, 1};
    // The caller's m must hold 16 floats.
    memcpy(m, r, sizeof r);
}

// A missing file gives id 0 without recording an error, so a model still loads with that texture
// slot set to 0.
static int load_texture(DemoScene *scene, const std::string &name) {
    std::vector<uint8_t> bytes = demo_entry(scene, name);
    return bytes.empty() ? 0 : R3I_LoadTexture(bytes.data(), (int64_t)bytes.size());
}

static int load_model(DemoScene *scene, const char *file) {
    std::vector<uint8_t> bytes = demo_entry(scene, file);
    int model = R3I_LoadModel(bytes.data(), (int64_t)bytes.size());
    if (!model) {
        // The message names the file first, then the engine's own reason.
        scene->error = std::string(file) + ": " + R3I_GetLastError();
        return 0;
    }
    R3IModelInfo info;
    R3I_ModelInfo(model, &info);
    // Each texture slot is filled by looking its name up in the archive; there is no cache here,
    // so a name used by two models is loaded twice.
    for (int t = 0; t < info.textures; t++)
        R3I_SetModelTexture(model, t, load_texture(scene, R3I_ModelTextureName(model, t)));
    return model;
}

// A grid of cells with the ground texture once per cell; fronts face up (clockwise from above).
static int make_ground(DemoScene *scene) {
    // Cells share no vertices: 4 per cell and 6 indices, so 40 by 40 cells give 6400 vertices and
    // 9600 indices.
    std::vector<R3IVertex> vertices;
    std::vector<uint32_t> indices;
    for (int z = 0; z < GROUND_SIZE; z++)
        for (int x = 0; x < GROUND_SIZE; x++) {
            // Index of this cell's first vertex, the offset for its six indices.
            uint32_t base = (uint32_t)vertices.size();
            float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (auto &c : corners) {
                // The v coordinate is flipped as 1 - c[1], and every cell spans 0 to 1 in u and v,
                // so the texture repeats once per cell; the normal points up and the colour is
                // white.
                R3IVertex v = {{x + c[0], 0, z + c[1]}, {0, 1, 0}, {c[0], 1 - c[1]}, 0xFFFFFFFFu};
                vertices.push_back(v);
            }
            // Two triangles, 0-1-2 and 0-2-3, sharing the diagonal from corner 0 to corner 2.
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
        }
    // A missing ground texture still yields a mesh, with texture 0.
    int texture = load_texture(scene, "ground-tex.jpg");
    return R3I_CreateMesh(vertices.data(), (int)vertices.size(), indices.data(),
                          (int)indices.size(), texture);
}

// Trees round the edge of the clearing and a wall along its back: still, so batched once.
static int make_batch(DemoScene *scene, float shift_z) {
    std::vector<R3IPlacement> items;
    // One placement is reused for every item; the model and matrix are overwritten each time, and
    // the zeroed rest and the white tint carry over.
    R3IPlacement p = {};
    p.tint = 0xFFFFFFFFu;
    for (int i = 0; i < 36; i++) {
        // 36 steps of 0.1745 radians make about 6.28, one full turn; the radius cycles through 9,
        // 10 and 11.
        float a = i * 0.1745f, r = 9.0f + (i % 3);
        p.model = scene->models[DEMO_TREE1 + i % 5];
        // The x offset is stretched by 1.2, giving an ellipse about (20, 22 + shift_z); the turn
        // grows by 37 degrees per tree and the scale cycles from 1.0 to 1.45.
        place(p.matrix, 20 + r * std::cos(a) * 1.2f, 22 + shift_z + r * std::sin(a), i * 37.0f,
              1.0f + (i % 4) * 0.15f);
        // Dropping trees where sin(a) is below -0.3 (the side with smaller z) leaves the ring open
        // toward the camera; i = 27, with sin about -1, is dropped.
        if (std::sin(a) > -0.3f) items.push_back(p);
    }
    for (int x = 12; x < 29; x++) { // the back wall, one cube per cell, with a gap for the gate
        // 17 cells from 12 to 28, minus x = 20, give 16 cubes; demo_scene_draw puts the gate at
        // 20.5 in this gap.
        if (x == 20) continue;
        p.model = scene->models[DEMO_WALL];
        // The 0.5 centres the cube on its cell.
        place(p.matrix, x + 0.5f, 27.5f + shift_z, 0, 1);
        items.push_back(p);
    }
    p.model = scene->models[DEMO_BUSH];
    place(p.matrix, 15.5f, 18.5f + shift_z, 0, 1);
    items.push_back(p);
    return R3I_CreateStaticBatch(items.data(), (int)items.size());
}

int demo_scene_load(DemoScene *scene, const char *archive_path) {
    scene->archive = read_file_bytes(archive_path);
    scene->zip = zip_test_read(scene->archive);
    // The comma expression records the archive's error and returns 0.
    if (!scene->zip.error.empty()) return scene->error = scene->zip.error, 0;
    for (int i = 0; i < DEMO_MODEL_COUNT; i++)
        if (!(scene->models[i] = load_model(scene, k_files[i]))) return 0;
    scene->ground = make_ground(scene);
    scene->batch = make_batch(scene, 0);
    scene->far_batch = make_batch(scene, -60); // far behind the camera
    // All three are created before one check, so the reason reported is the engine's last error,
    // from whichever call failed last.
    if (!scene->ground || !scene->batch || !scene->far_batch)
        return scene->error = R3I_GetLastError(), 0;
    return 1;
}

// ---- Drawing ------------------------------------------------------------------------------------

static void draw(const DemoScene *scene, int which, const char *set, float seconds, float x,
                 float z, float degrees, float scale) {
    float m[16];
    place(m, x, z, degrees, scale);
    int model = scene->models[which];
    // The animation set is looked up by name on every call; still models pass a null name with
    // time 0.
    R3I_DrawModel(model, R3I_ModelFindSet(model, set), seconds, m, 0xFFFFFFFFu);
}

static void lights(float seconds) {
    // The product of the two sines lies in [-1, 1], so flicker stays between 0.7 and 1.0.
    float flicker = 0.85f + 0.15f * std::sin(seconds * 23.0f) * std::sin(seconds * 7.0f);
    // The lights sit where the lamp (17.5, 20.5) and the fire (23.5, 17.0) are drawn; only the
    // fire light's red and green follow the flicker, and its blue stays steady.
    R3ILight list[2] = {{{17.5f, 1.7f, 20.5f}, 4.5f, {1.0f, 0.85f, 0.55f}},
                        {{23.5f, 0.5f, 17.0f}, 4.0f, {1.2f * flicker, 0.6f * flicker, 0.2f}}};
    R3I_SetPointLights(list, 2);
}

void demo_scene_draw(const DemoScene *scene, float seconds, DemoLook look) {
    R3ICamera camera = {{20.0f, 3.2f, 10.5f}, {20.0f, 0.8f, 19.0f}, {0, 1, 0}, 60.0f, 0.1f, 200.0f};
    // BeginScene comes first, then sky, sun, fog and lights, then all draws, then EndScene.
    R3I_BeginScene(&camera, seconds);
    uint32_t horizon = look.night ? R3I_RGBA(20, 24, 40, 255) : R3I_RGBA(185, 205, 225, 255);
    R3I_SetSky(look.night ? R3I_RGBA(5, 6, 15, 255) : R3I_RGBA(60, 110, 190, 255), horizon);
    float sun[3] = {-0.5f, -0.75f, 0.45f};
    if (look.night)
        R3I_SetSun(sun, R3I_RGBA(40, 45, 70, 255), R3I_RGBA(18, 20, 30, 255));
    else
        R3I_SetSun(sun, R3I_RGBA(255, 240, 215, 255), R3I_RGBA(80, 88, 105, 255));
    // The fog takes the horizon colour, so distant geometry fades into the lower sky.
    R3I_SetFog(horizon, 12.0f, 30.0f);
    if (look.lights)
        lights(seconds);
    else
        R3I_SetPointLights(nullptr, 0);
    // The ground's vertices are already in world units, so it needs no placement.
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    R3I_DrawMesh(scene->ground, identity, 0xFFFFFFFFu);
    R3I_DrawStaticBatch(scene->batch);
    R3I_DrawStaticBatch(scene->far_batch);
    draw(scene, DEMO_GATE, "Open", seconds, 20.5f, 27.5f, 0, 1);
    draw(scene, DEMO_HERO, "Walk", seconds, 20.0f, 15.0f, 180, 1.3f); // walks away from us
    draw(scene, DEMO_KNIGHT, "Attack", seconds, 21.6f, 19.5f, 20, 1.3f);
    draw(scene, DEMO_WOLF, "Run", seconds, 18.3f, 17.5f, 120, 1.3f);
    draw(scene, DEMO_CHEST, "Open", seconds, 22.8f, 21.5f, 0, 1.4f);
    draw(scene, DEMO_LAMP, nullptr, 0, 17.5f, 20.5f, 0, 1);
    draw(scene, DEMO_FIRE, nullptr, 0, 23.5f, 17.0f, 0, 1.5f);
    // The flare shares the fire's spot, drawn smaller.
    draw(scene, DEMO_FLARE, nullptr, 0, 23.5f, 17.0f, 0, 0.8f);
    draw(scene, DEMO_SIGN, nullptr, 0, 19.0f, 21.0f, 0, 1.2f);
    draw(scene, DEMO_KEY, nullptr, 0, 21.0f, 16.5f, 30, 1.2f);
    draw(scene, DEMO_BOMB, nullptr, 0, 16.5f, 16.5f, 0, 1);
    draw(scene, DEMO_BOX, nullptr, 0, 24.5f, 20.0f, 10, 1);
    draw(scene, DEMO_SPIKES, nullptr, 0, 19.0f, 18.0f, 0, 1);
    draw(scene, DEMO_PALM, nullptr, 0, 26.0f, 22.0f, 0, 1.2f);
    draw(scene, DEMO_WOODWALL, nullptr, 0, 14.5f, 21.0f, 90, 1);
    // Rows of 32 run 1.5 apart in z from 30, behind the wall at 27.5; for example, i = 33 lands at
    // x 5, z 31.5.
    for (int i = 0; i < look.crowd; i++) { // the bench's extra load, in rows behind the clearing
        float x = 4.0f + (i % 32) * 1.0f, z = 30.0f + (float)(i / 32) * 1.5f;
        // Every third item (i % 3 == 0) is a hero, the rest cycle through the trees; each one's
        // time is offset by 0.1 s so their animations are out of step.
        draw(scene, i % 3 ? DEMO_TREE1 + i % 5 : DEMO_HERO, "Walk", seconds + i * 0.1f, x, z,
             i * 17.0f, 1);
    }
    R3I_EndScene();
}
