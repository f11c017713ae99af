// The fight's effects: every tick's events become sounds, sprays of particles, marks on the ground
// and flashes of the screen; lit fuses spark while they burn. Particles live in one bounded pool
// and move with the frame's clock; nothing here feeds back into the world.
#include <cmath>
#include <cstring>

#include "player/client/client.h"
#include "player/client/client_effects.h"
#include "player/client/pose.h"
#include "player/engine_api.h"
#include "player/player.h"

// ---- Constants ----------------------------------------------------------------------------------

#define GRAVITY              9.0f  // cells/s² pulling blood, sparks and debris down
#define FLASH_SECONDS        0.45f // a hurt flash fades over this
#define BRIGHT_SECONDS       0.3f  // an explosion's flash
#define BRIGHT_NEAR          8.0f  // cells: explosions and beams further away do not flash
#define BLOOD_MARK_LIFE      20.0f // seconds a blood mark shows
#define SCORCH_MARK_LIFE     30.0f
#define FUSE_SPARKS          2  // sparks a tick from a lit bomb
#define GLOW_TEXTURE         32 // pixels on a side of the soft dot picture
#define EFFECT_LIGHTS        2  // explosion lights at once
#define EFFECT_LIGHT_SECONDS 0.6f

// ---- Module state -------------------------------------------------------------------------------

// A light left by an explosion.
struct EffectLight {
    float x, y; // cells
    float age;  // seconds; lives EFFECT_LIGHT_SECONDS
};

// Lives from effects_load to effects_unload (one game).
static struct {
    ParticlePool pool;                 // particles and marks
    int blood;                         // the level's blood switch
    int blood_texture, dot_texture;    // the Blood picture, a soft dot; 0 = white squares
    int flash_tick;                    // tick of the last flash, -1 none
    FlashKind flash;                   // its kind
    float last_seconds;                // the frame clock when the particles last moved, -1 none
    EffectLight lights[EFFECT_LIGHTS]; // explosions' glow
    int loaded;                        // effects_load ran
} g_effects;

// ---- Pure parts ---------------------------------------------------------------------------------

static float pool_random(ParticlePool *pool) { // 0..1
    pool->random = pool->random * 1664525u + 1013904223u;
    return (float)(pool->random >> 8) / 16777216.0f;
}

static float pool_spread(ParticlePool *pool, float half) { // −half..half
    return (pool_random(pool) * 2 - 1) * half;
}

void particles_emit(ParticlePool *pool, const Particle &particle) {
    if (pool->items.size() < PARTICLES_MAX) return pool->items.push_back(particle);
    // Full: the oldest share of its life gives way.
    size_t oldest = 0;
    float most = -1;
    for (size_t i = 0; i < pool->items.size(); i++) {
        float share = pool->items[i].age / pool->items[i].life;
        if (share > most) most = share, oldest = i;
    }
    pool->items[oldest] = particle;
}

void marks_add(ParticlePool *pool, const GroundMark &mark) {
    if (pool->marks.size() < MARKS_MAX) return pool->marks.push_back(mark);
    pool->marks.erase(pool->marks.begin()); // oldest first: marks are added in order
    pool->marks.push_back(mark);
}

void particles_step(ParticlePool *pool, float seconds) {
    if (seconds <= 0) return;
    size_t kept = 0;
    for (Particle &p : pool->items) {
        p.age += seconds;
        if (p.age >= p.life) continue;
        int falls =
            p.kind == PARTICLE_BLOOD || p.kind == PARTICLE_SPARK || p.kind == PARTICLE_DEBRIS;
        if (falls) p.vy -= GRAVITY * seconds;
        if (p.kind == PARTICLE_SMOKE) p.vx *= 0.98f, p.vz *= 0.98f, p.size += 0.8f * seconds;
        if (p.kind == PARTICLE_FIRE) p.size += 2.5f * seconds;
        p.x += p.vx * seconds, p.y += p.vy * seconds, p.z += p.vz * seconds;
        if (p.y < 0.02f && falls) { // on the ground: blood and debris stop, sparks die
            if (p.kind == PARTICLE_SPARK) continue;
            p.y = 0.02f, p.vx = p.vy = p.vz = 0;
        }
        p.spin += seconds * 3;
        pool->items[kept++] = p;
    }
    pool->items.resize(kept);
    kept = 0;
    for (GroundMark &m : pool->marks) {
        m.age += seconds;
        if (m.age < m.life) pool->marks[kept++] = m;
    }
    pool->marks.resize(kept);
}

static Particle particle_make(ParticleKind kind, float x, float y, float z, float life, float size,
                              uint32_t colour) {
    Particle p = {};
    p.kind = kind, p.x = x, p.y = y, p.z = z, p.life = life, p.size = size, p.colour = colour;
    return p;
}

// `count` particles of `kind` thrown from (x, y, z) at up to `speed` cells/s, upwards `lift`.
static void spray(ParticlePool *pool, ParticleKind kind, int count, float x, float y, float z,
                  float speed, float lift, float life, float size, uint32_t colour) {
    for (int i = 0; i < count; i++) {
        Particle p = particle_make(kind, x, y, z, life * (0.6f + 0.6f * pool_random(pool)),
                                   size * (0.6f + 0.8f * pool_random(pool)), colour);
        p.vx = pool_spread(pool, speed), p.vz = pool_spread(pool, speed);
        p.vy = lift * (0.4f + pool_random(pool));
        p.spin = pool_random(pool) * 6.28f;
        particles_emit(pool, p);
    }
}

void particles_burst(ParticlePool *pool, BurstKind kind, float x, float y, float height) {
    float z = -y; // the map's rows run along −Z
    switch (kind) {
    case BURST_BLOOD:
        spray(pool, PARTICLE_BLOOD, 14, x, height, z, 2.2f, 2.4f, 0.8f, 0.12f,
              R3I_RGBA(200, 20, 20, 255));
        marks_add(pool, {x + pool_spread(pool, 0.2f), z + pool_spread(pool, 0.2f),
                         0.5f + 0.4f * pool_random(pool), pool_random(pool) * 6.28f, 0,
                         BLOOD_MARK_LIFE, 1});
        break;
    case BURST_SPARKS:
        spray(pool, PARTICLE_SPARK, 18, x, height, z, 2.5f, 2.5f, 0.45f, 0.07f,
              R3I_RGBA(255, 220, 140, 255));
        break;
    case BURST_EXPLOSION:
        spray(pool, PARTICLE_FIRE, 14, x, 0.5f, z, 1.2f, 1.0f, 0.55f, 0.9f,
              R3I_RGBA(255, 170, 60, 255));
        spray(pool, PARTICLE_SMOKE, 22, x, 0.6f, z, 0.8f, 1.4f, 2.6f, 0.8f,
              R3I_RGBA(70, 66, 62, 170));
        spray(pool, PARTICLE_DEBRIS, 24, x, 0.3f, z, 4.0f, 5.0f, 1.4f, 0.1f,
              R3I_RGBA(60, 45, 30, 255));
        spray(pool, PARTICLE_SPARK, 30, x, 0.4f, z, 5.0f, 4.0f, 0.7f, 0.08f,
              R3I_RGBA(255, 200, 110, 255));
        marks_add(pool, {x, z, 1.8f, pool_random(pool) * 6.28f, 0, SCORCH_MARK_LIFE, 0});
        break;
    case BURST_DEBRIS:
        spray(pool, PARTICLE_DEBRIS, 20, x, 0.5f, z, 2.5f, 3.5f, 1.2f, 0.14f,
              R3I_RGBA(150, 105, 60, 255));
        break;
    case BURST_PICKUP:
        spray(pool, PARTICLE_GLOW, 20, x, 0.3f, z, 0.5f, 1.6f, 0.9f, 0.18f,
              R3I_RGBA(255, 240, 160, 255));
        break;
    case BURST_BEAM:
        for (int i = 0; i < 16; i++) {
            Particle p = particle_make(PARTICLE_BEAM, x + pool_spread(pool, 0.3f), 0.1f * i,
                                       z + pool_spread(pool, 0.3f), 0.8f, 0.5f,
                                       R3I_RGBA(120, 190, 255, 255));
            p.vy = 1.5f + pool_random(pool);
            particles_emit(pool, p);
        }
        break;
    case BURST_FUSE:
        spray(pool, PARTICLE_SPARK, FUSE_SPARKS, x, height, z, 0.7f, 0.9f, 0.4f, 0.12f,
              R3I_RGBA(255, 210, 120, 255));
        break;
    case BURST_NONE:
        break;
    }
}

// A creature's cry when it notices the hero, by kind.
static int creature_cry(const World *world, int32_t entity) {
    if (entity <= 0 || entity >= (int32_t)world->entities.size()) return -1;
    return world->entities[(size_t)entity].kind == ENTITY_WOLF ? SOUND_WOLF_CRY : SOUND_KNIGHT_CRY;
}

EffectCue effect_cue(const World *world, const GameEvent *e, int blood) {
    EffectCue cue = {-1, BURST_NONE, FLASH_NONE};
    switch (e->kind) {
    case EVENT_SWING:
        cue.sound = SOUND_SWING;
        break;
    case EVENT_HIT:
        cue.sound = e->entity == 0 ? SOUND_HURT : SOUND_HIT;
        cue.burst = blood ? BURST_BLOOD : BURST_SPARKS;
        if (e->entity == 0) cue.flash = blood ? FLASH_HURT_RED : FLASH_HURT_PLAIN;
        break;
    case EVENT_DIE:
        cue.sound = e->entity == 0 ? SOUND_HURT : SOUND_DIE;
        break;
    case EVENT_KEY:
    case EVENT_LIFE:
        cue.sound = SOUND_PICKUP, cue.burst = BURST_PICKUP;
        break;
    case EVENT_CHEST:
        cue.sound = SOUND_CHEST, cue.burst = BURST_PICKUP;
        break;
    case EVENT_GATE:
        cue.sound = SOUND_GATE;
        break;
    case EVENT_LOCKED:
        cue.sound = SOUND_LOCKED;
        break;
    case EVENT_FUSE:
        cue.sound = SOUND_FUSE, cue.burst = BURST_FUSE;
        break;
    case EVENT_EXPLOSION:
        cue.sound = SOUND_EXPLOSION, cue.burst = BURST_EXPLOSION, cue.flash = FLASH_BRIGHT;
        break;
    case EVENT_BEAM:
        cue.sound = SOUND_BEAM, cue.burst = BURST_BEAM;
        break;
    case EVENT_BOX_PUSH:
        cue.sound = SOUND_BOX;
        break;
    case EVENT_BOX_BREAK:
        cue.sound = SOUND_BREAK, cue.burst = BURST_DEBRIS;
        break;
    case EVENT_NOTICE:
        cue.sound = creature_cry(world, e->entity);
        break;
    case EVENT_STRIKE:
        if (e->entity > 0 && e->entity < (int32_t)world->entities.size() &&
            world->entities[(size_t)e->entity].kind == ENTITY_WOLF)
            cue.sound = SOUND_WOLF_BITE;
        else
            cue.sound = SOUND_SWING;
        break;
    case EVENT_CHEAT:
        cue.sound = SOUND_PICKUP;
        break;
    case EVENT_WON:
        cue.sound = SOUND_WON;
        break;
    case EVENT_LOST:
        cue.sound = SOUND_LOST;
        break;
    }
    return cue;
}

// ---- Loading ------------------------------------------------------------------------------------

// A soft round dot, white with alpha falling off to the edge: sparks, fire, smoke, light.
static int dot_texture() {
    uint8_t rgba[GLOW_TEXTURE * GLOW_TEXTURE * 4];
    for (int y = 0; y < GLOW_TEXTURE; y++)
        for (int x = 0; x < GLOW_TEXTURE; x++) {
            float dx = (x + 0.5f) / GLOW_TEXTURE * 2 - 1, dy = (y + 0.5f) / GLOW_TEXTURE * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy), a = d >= 1 ? 0 : (1 - d) * (1 - d);
            uint8_t *p = rgba + (y * GLOW_TEXTURE + x) * 4;
            p[0] = p[1] = p[2] = 255, p[3] = (uint8_t)(a * 255);
        }
    return g_engine.R3I_CreateTexture(rgba, GLOW_TEXTURE, GLOW_TEXTURE);
}

void effects_load(GameContent *game, int blood) {
    effects_unload();
    g_effects.blood = blood;
    g_effects.flash_tick = -1;
    g_effects.last_seconds = -1;
    g_effects.pool.random = 0x2545F491u;
    int index = zip_find(&game->archive, "data/Blood.png");
    int64_t size = 0;
    const uint8_t *data = index < 0 ? nullptr : zip_entry_data(&game->archive, index, &size);
    g_effects.blood_texture = data ? g_engine.R3I_LoadTexture(data, size) : 0;
    if (!g_effects.blood_texture) fprintf(stderr, "player: Blood.png not loaded\n");
    g_effects.dot_texture = dot_texture();
    sound_load();
    g_effects.loaded = 1;
}

void effects_unload() {
    if (g_effects.loaded) {
        if (g_effects.blood_texture) g_engine.R3I_FreeTexture(g_effects.blood_texture);
        if (g_effects.dot_texture) g_engine.R3I_FreeTexture(g_effects.dot_texture);
        sound_unload();
    }
    g_effects.pool = ParticlePool();
    g_effects.blood_texture = g_effects.dot_texture = 0;
    memset(g_effects.lights, 0, sizeof g_effects.lights);
    g_effects.loaded = 0;
}

// ---- Ticks --------------------------------------------------------------------------------------

static void effect_light_add(float x, float y) {
    EffectLight *oldest = &g_effects.lights[0];
    for (EffectLight &l : g_effects.lights)
        if (l.age >= EFFECT_LIGHT_SECONDS || l.age > oldest->age) oldest = &l;
    *oldest = {x, y, 0};
}

static void effects_event(const World *world, const GameEvent *e, float hx, float hy,
                          float heading) {
    EffectCue cue = effect_cue(world, e, g_effects.blood);
    float x = (float)e->x / GAME_UNIT, y = (float)e->y / GAME_UNIT;
    float volume, pan;
    sound_place(x, y, hx, hy, heading, &volume, &pan);
    if (e->kind == EVENT_WON || e->kind == EVENT_LOST) volume = 1, pan = 0;
    sound_play(cue.sound, volume, pan);
    // The blow lands at chest height; blasts and light start at the ground.
    particles_burst(&g_effects.pool, cue.burst, x, y, e->kind == EVENT_HIT ? 1.0f : 0.4f);
    if (e->kind == EVENT_EXPLOSION) effect_light_add(x, y);
    float dx = x - hx, dy = y - hy;
    int near = dx * dx + dy * dy < BRIGHT_NEAR * BRIGHT_NEAR;
    if (cue.flash != FLASH_NONE && (cue.flash != FLASH_BRIGHT || near))
        g_effects.flash = cue.flash, g_effects.flash_tick = world->tick;
}

void effects_tick(const World *world) {
    if (!g_effects.loaded || world->entities.empty()) return;
    DrawPose hero = entity_pose(&world->entities[0], 1);
    for (const GameEvent &e : world->events) effects_event(world, &e, hero.x, hero.y, hero.heading);
    // A beam also lights up where the hero arrived.
    for (const GameEvent &e : world->events)
        if (e.kind == EVENT_BEAM) particles_burst(&g_effects.pool, BURST_BEAM, hero.x, hero.y, 0);
    for (const LitBomb &bomb : world->bombs) {
        float x = bomb.index % world->width + 0.5f, y = bomb.index / world->width + 0.5f;
        particles_burst(&g_effects.pool, BURST_FUSE, x, y, 0.5f); // the fuse's tip
    }
}

// ---- Drawing ------------------------------------------------------------------------------------

static int kind_texture(ParticleKind kind) {
    return kind == PARTICLE_BLOOD && g_effects.blood_texture ? g_effects.blood_texture
                                                             : g_effects.dot_texture;
}

static int kind_flags(ParticleKind kind) {
    int added = kind == PARTICLE_SPARK || kind == PARTICLE_FIRE || kind == PARTICLE_GLOW ||
                kind == PARTICLE_BEAM;
    return added ? R3I_SPRITE_ADD : 0;
}

// A particle's colour as it ages: fire and light fade out, smoke thins, the rest holds and then
// fades in its last third.
static uint32_t particle_colour(const Particle &p) {
    float k = p.age / p.life, fade = k < 0.66f ? 1.0f : (1 - k) * 3;
    if (p.kind == PARTICLE_FIRE || p.kind == PARTICLE_GLOW || p.kind == PARTICLE_BEAM) fade = 1 - k;
    uint32_t alpha = (uint32_t)((p.colour >> 24) * fade);
    return (p.colour & 0xFFFFFFu) | alpha << 24;
}

static void marks_draw() {
    std::vector<R3ISprite> blood, scorch;
    for (const GroundMark &m : g_effects.pool.marks) {
        float k = m.age / m.life, fade = k < 0.75f ? 1.0f : (1 - k) * 4;
        // A mark grows a little as it soaks in during its first second.
        float size = m.size * (m.age < 1 ? 0.5f + 0.5f * m.age : 1.0f);
        R3ISprite s = {{m.x, 0.015f, m.z}, size, m.angle, 0};
        s.colour = m.blood ? R3I_RGBA(150, 0, 0, (uint32_t)(220 * fade))
                           : R3I_RGBA(20, 16, 12, (uint32_t)(190 * fade));
        (m.blood ? blood : scorch).push_back(s);
    }
    int blood_picture = g_effects.blood_texture ? g_effects.blood_texture : g_effects.dot_texture;
    if (!scorch.empty())
        g_engine.R3I_DrawSprites(g_effects.dot_texture, scorch.data(), (int)scorch.size(),
                                 R3I_SPRITE_FLAT);
    if (!blood.empty())
        g_engine.R3I_DrawSprites(blood_picture, blood.data(), (int)blood.size(), R3I_SPRITE_FLAT);
}

void effects_draw_scene(const World *world, float seconds) {
    (void)world;
    if (!g_effects.loaded) return;
    float step = g_effects.last_seconds < 0 ? 0 : seconds - g_effects.last_seconds;
    g_effects.last_seconds = seconds;
    if (step > 0.25f) step = 0.25f; // after a stall, particles do not jump
    particles_step(&g_effects.pool, step);
    for (EffectLight &l : g_effects.lights) l.age += step;
    marks_draw();
    std::vector<R3ISprite> groups[PARTICLE_KIND_COUNT];
    for (const Particle &p : g_effects.pool.items)
        groups[p.kind].push_back({{p.x, p.y, p.z}, p.size, p.spin, particle_colour(p)});
    // Smoke and debris first (laid over), then what adds light.
    static const ParticleKind order[] = {PARTICLE_SMOKE, PARTICLE_DEBRIS, PARTICLE_BLOOD,
                                         PARTICLE_FIRE,  PARTICLE_SPARK,  PARTICLE_GLOW,
                                         PARTICLE_BEAM};
    for (ParticleKind kind : order)
        if (!groups[kind].empty())
            g_engine.R3I_DrawSprites(kind_texture(kind), groups[kind].data(),
                                     (int)groups[kind].size(), kind_flags(kind));
}

int effects_lights(R3ILight *out, int max) {
    int count = 0;
    for (const EffectLight &l : g_effects.lights) {
        if (count >= max || l.age >= EFFECT_LIGHT_SECONDS || !g_effects.loaded) continue;
        float k = 1 - l.age / EFFECT_LIGHT_SECONDS;
        out[count++] = {{l.x, 1.0f, -l.y}, 9.0f * k, {1.6f * k, 0.9f * k, 0.35f * k}};
    }
    return count;
}

// Bands along the four edges, strongest at the edge.
static void flash_edges(int width, int height, uint32_t rgb, float strength) {
    const int bands = 16;
    if (strength <= 0) return;
    float depth = (width < height ? width : height) * 0.16f;
    for (int i = 0; i < bands; i++) {
        float k = 1 - (float)i / bands;
        uint32_t colour = rgb | (uint32_t)(strength * k * k * 150) << 24;
        float band = depth / bands, at = i * band;
        g_engine.R3I_DrawRect(0, at, (float)width, band, colour);
        g_engine.R3I_DrawRect(0, height - at - band, (float)width, band, colour);
        g_engine.R3I_DrawRect(at, at + band, band, height - 2 * (at + band), colour);
        g_engine.R3I_DrawRect(width - at - band, at + band, band, height - 2 * (at + band), colour);
    }
}

void effects_draw(const World *world, float alpha, int width, int height) {
    if (!g_effects.loaded) return;
    // The Options menu may have moved the music's volume; the effects' own is read as each plays.
    g_engine.R3I_SetMusicVolume(g_options.music_volume / 100.0f);
    if (g_effects.flash_tick < 0) return;
    float age = (world->tick - g_effects.flash_tick + alpha) / GAME_TICKS_PER_SECOND;
    if (age < 0) { // a flash of a game restarted since
        g_effects.flash_tick = -1;
        return;
    }
    switch (g_effects.flash) {
    case FLASH_HURT_RED:
        if (age < FLASH_SECONDS)
            flash_edges(width, height, R3I_RGBA(200, 0, 0, 0), 1 - age / FLASH_SECONDS);
        break;
    case FLASH_HURT_PLAIN:
        if (age < FLASH_SECONDS)
            flash_edges(width, height, R3I_RGBA(40, 40, 40, 0), 0.8f - age / FLASH_SECONDS);
        break;
    case FLASH_BRIGHT:
        if (age < BRIGHT_SECONDS)
            g_engine.R3I_DrawRect(
                0, 0, (float)width, (float)height,
                R3I_RGBA(255, 235, 200, (uint32_t)(160 * (1 - age / BRIGHT_SECONDS))));
        break;
    case FLASH_NONE:
        break;
    }
}
