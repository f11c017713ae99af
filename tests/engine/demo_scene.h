// A small village drawn with the engine's 3D calls from the real Data.dat: textured ground,
// trees and walls in a static batch, a gate, animated fighters, a wolf, a chest, a lamp and a
// fire with their lights, under a sky with fog. Shared by the scene test and the render bench.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/assets/zip_reader.h"

// Models the demo uses, by archive file.
enum DemoModel {
    DEMO_TREE1,
    DEMO_TREE2,
    DEMO_TREE3,
    DEMO_TREE4,
    DEMO_TREE5,
    DEMO_BUSH,
    DEMO_PALM,
    DEMO_WALL,
    DEMO_WOODWALL,
    DEMO_GATE,
    DEMO_HERO,
    DEMO_KNIGHT,
    DEMO_WOLF,
    DEMO_CHEST,
    DEMO_LAMP,
    DEMO_FIRE,
    DEMO_SIGN,
    DEMO_KEY,
    DEMO_BOMB,
    DEMO_BOX,
    DEMO_SPIKES,
    DEMO_FLARE,
    DEMO_MODEL_COUNT
};

struct DemoScene {
    std::vector<uint8_t> archive; // the whole Data.dat
    ZipTestArchive zip;           // its directory
    int models[DEMO_MODEL_COUNT]; // engine model ids
    int ground;                   // mesh id
    int batch;                    // static batch of trees and walls
    int far_batch;                // a batch behind the camera (culled)
    std::string error;            // why loading stopped
};

// The bytes of entry "data/<name>", empty when missing.
std::vector<uint8_t> demo_entry(const DemoScene *scene, const std::string &name);

// Loads models, textures, ground and batches; needs an open window. 0 with scene->error.
int demo_scene_load(DemoScene *scene, const char *archive_path);

// How a frame is lit and how much it holds.
struct DemoLook {
    int crowd;  // extra animated fighters and trees behind the clearing (the bench's load)
    int night;  // a dark sky and a faint moon instead of the sun
    int lights; // the lamp and the fire light their surroundings
};

// One frame of the village at `seconds` (animations and flicker), through BeginScene/EndScene.
void demo_scene_draw(const DemoScene *scene, float seconds, DemoLook look);

// Screen effect sources in the game's order 1..7 (0 is none).
extern const char *const k_demo_effects[8];
