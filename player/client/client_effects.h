// What the fight looks and sounds like: particles, marks and flashes from the world's events, and
// the short sounds synthesised at start-up. The pure parts (synthesis, the particle pool, which
// event gives which effect, where a sound is heard) need no engine and are tested alone.
#pragma once
#include <cstdint>
#include <vector>

#include "player/game/game.h"

struct GameContent;

// ---- Constants ----------------------------------------------------------------------------------

#define SOUND_RATE       22050 // sample frames a second of the synthesised sounds
#define SOUND_HEAR_CELLS 24.0f // a sound further than this from the hero is not heard
#define PARTICLES_MAX    1500  // particles alive at once; the oldest give way
#define MARKS_MAX        160   // marks on the ground at once; the oldest give way

// ---- Types --------------------------------------------------------------------------------------

// The synthesised sounds.
enum SoundKind {
    SOUND_SWING,      // the sword through the air
    SOUND_HIT,        // a blow landing
    SOUND_HURT,       // the hero hurt
    SOUND_PICKUP,     // a key or a lifepack
    SOUND_GATE,       // a gate swinging open
    SOUND_CHEST,      // a chest lid
    SOUND_LOCKED,     // a locked gate rattling
    SOUND_EXPLOSION,  // a bomb
    SOUND_FUSE,       // a fuse catching
    SOUND_BEAM,       // a beamer
    SOUND_BOX,        // a box scraping over the ground
    SOUND_BREAK,      // a box breaking
    SOUND_WOLF_CRY,   // a wolf's howl
    SOUND_WOLF_BITE,  // a wolf's growl as it bites
    SOUND_KNIGHT_CRY, // a knight's shout
    SOUND_DIE,        // a creature falling
    SOUND_WON,        // the win jingle
    SOUND_LOST,       // the lose jingle
    SOUND_COUNT
};

// Kinds of particle, each with its own picture, motion and fading.
enum ParticleKind : uint8_t {
    PARTICLE_BLOOD,  // drops of the Blood picture, falling
    PARTICLE_SPARK,  // bright, small, falling, added to the light
    PARTICLE_FIRE,   // an explosion's ball, growing and fading fast
    PARTICLE_SMOKE,  // grey, rising and growing
    PARTICLE_DEBRIS, // dark bits thrown and falling
    PARTICLE_GLOW,   // a pick-up's light, rising
    PARTICLE_BEAM,   // a beamer's column
    PARTICLE_KIND_COUNT
};

struct Particle {
    float x, y, z;    // 3D position (cells; y up)
    float vx, vy, vz; // cells a second
    float age, life;  // seconds lived, seconds it lives
    float size;       // cells
    float spin;       // radians
    uint32_t colour;  // R3I_RGBA
    ParticleKind kind;
};

// Marks on the ground: blood, scorch.
struct GroundMark {
    float x, z;      // 3D position on the ground
    float size;      // cells
    float angle;     // radians
    float age, life; // seconds lived, seconds it shows
    uint8_t blood;   // 1: the Blood picture, 0: a dark scorch
};

// A bounded pool: emitting into a full pool replaces the oldest.
struct ParticlePool {
    std::vector<Particle> items;   // alive, at most PARTICLES_MAX
    std::vector<GroundMark> marks; // at most MARKS_MAX
    uint32_t random;               // the pool's own generator
};

// What one event of the world shows and plays.
enum BurstKind : uint8_t {
    BURST_NONE,
    BURST_BLOOD,     // spray and a mark
    BURST_SPARKS,    // sparks (a hit without blood)
    BURST_EXPLOSION, // fire, smoke, debris, a scorch
    BURST_DEBRIS,    // a broken box
    BURST_PICKUP,    // a light rising
    BURST_BEAM,      // a column of light, at both ends
    BURST_FUSE,      // a few sparks
};

enum FlashKind : uint8_t {
    FLASH_NONE,
    FLASH_HURT_RED,   // the screen's edge red: the hero was hurt, with blood
    FLASH_HURT_PLAIN, // a neutral pulse: the hero was hurt, without blood
    FLASH_BRIGHT,     // an explosion or a beam near the hero
};

struct EffectCue {
    int sound;       // SoundKind, -1 none
    BurstKind burst; // what to spray where the event happened
    FlashKind flash; // what the screen does
};

// ---- Sounds (client_sound.cpp) ------------------------------------------------------------------

// The samples of sound `kind` at SOUND_RATE: the same every time, within −32767..32767.
void sound_synth(int kind, std::vector<int16_t> *out);
// Volume (0..1) and pan (−1 left .. 1 right) of a sound at (x, y) cells heard by the hero at
// (hx, hy) facing `heading` compass degrees.
void sound_place(float x, float y, float hx, float hy, float heading, float *volume, float *pan);
// Synthesises and hands every sound to the engine; silent and harmless without a device.
void sound_load();
void sound_unload();
// Plays `kind` at `volume` 0..1 (times the player's effects volume) and `pan`.
void sound_play(int kind, float volume, float pan);

// ---- Effects (client_effects.cpp) ---------------------------------------------------------------

// What event `e` of `world` shows and plays; `blood` is the level's blood switch.
EffectCue effect_cue(const World *world, const GameEvent *e, int blood);
// Adds a particle (replacing the oldest when the pool is full) and a mark.
void particles_emit(ParticlePool *pool, const Particle &particle);
void marks_add(ParticlePool *pool, const GroundMark &mark);
// Moves and ages everything by `seconds`; drops what has lived its life.
void particles_step(ParticlePool *pool, float seconds);
// Sprays burst `kind` at (x, y) cells, `height` above the ground, into the pool.
void particles_burst(ParticlePool *pool, BurstKind kind, float x, float y, float height);

// Loads the pictures and sounds; call once the window is open.
void effects_load(GameContent *game, int blood);
void effects_unload();
// Reads the events of the tick just run: call after every game_tick.
void effects_tick(const World *world);
// The particles and marks in the 3D frame (scene_draw calls it before its end); `seconds` is
// the frame's clock.
void effects_draw_scene(const World *world, float seconds);
// The screen's flashes over the 3D frame, under the HUD; also keeps the music at the player's
// volume.
void effects_draw(const World *world, float alpha, int width, int height);
// The lights effects give (an explosion's glow) this frame; returns how many (at most `max`).
int effects_lights(struct R3ILight *out, int max);
