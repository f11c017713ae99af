// The fight's effects without a window: the synthesised sounds, where a sound is heard, the
// bounded particle pool, which event gives which effect, and which chunks a cell change makes
// the scene build again.
#include <cmath>
#include <cstdlib>

#include "player/client/client.h"
#include "player/client/client_effects.h"
#include "tests/game/game_test_util.h"

namespace {

TEST(GameEffects, EverySoundIsShortLoudEnoughUnclippedAndTheSameEachTime) {
    for (int kind = 0; kind < SOUND_COUNT; kind++) {
        SCOPED_TRACE(kind);
        std::vector<int16_t> a, b;
        sound_synth(kind, &a);
        sound_synth(kind, &b);
        EXPECT_EQ(a, b); // deterministic
        // Effects are short; jingles a little longer.
        EXPECT_GE(a.size(), (size_t)SOUND_RATE / 10);
        EXPECT_LE(a.size(), (size_t)SOUND_RATE * 2);
        int peak = 0;
        for (int16_t s : a) peak = std::max(peak, std::abs((int)s));
        EXPECT_LE(peak, 29000); // headroom: never at full scale, so mixing two rarely clips
        EXPECT_GE(peak, 20000); // and not silent
        // No click at the end: the last samples fade to nearly nothing.
        EXPECT_LE(std::abs((int)a.back()), 200);
    }
}

TEST(GameEffects, SoundsDifferFromEachOther) {
    std::vector<std::vector<int16_t>> all(SOUND_COUNT);
    for (int kind = 0; kind < SOUND_COUNT; kind++) sound_synth(kind, &all[(size_t)kind]);
    for (int i = 0; i < SOUND_COUNT; i++)
        for (int j = i + 1; j < SOUND_COUNT; j++)
            EXPECT_NE(all[(size_t)i], all[(size_t)j]) << i << " " << j;
}

TEST(GameEffects, ASoundIsPlacedByDistanceAndSide) {
    struct {
        float x, y, heading; // the sound, the hero at (10, 10) facing `heading`
        float volume_low, volume_high, pan_low, pan_high;
    } cases[] = {
        {10, 10, 0, 1, 1, -0.01f, 0.01f},        // on the hero: full, centred
        {11, 10, 0, 1, 1, 0.5f, 1},              // east of a hero facing north: right
        {9, 10, 0, 1, 1, -1, -0.5f},             // west: left
        {11, 10, 180, 1, 1, -1, -0.5f},          // east of a hero facing south: left
        {10, 8, 90, 1, 1, -1, -0.5f},            // north of a hero facing east: left
        {10, 20, 0, 0.05f, 0.5f, -0.01f, 0.01f}, // ten cells behind: quieter, centred
        {10, 40, 0, 0, 0, -1, 1},                // beyond hearing: nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " heading " << c.heading);
        float volume = -1, pan = -9;
        sound_place(c.x, c.y, 10, 10, c.heading, &volume, &pan);
        EXPECT_GE(volume, c.volume_low);
        EXPECT_LE(volume, c.volume_high);
        EXPECT_GE(pan, c.pan_low);
        EXPECT_LE(pan, c.pan_high);
    }
}

TEST(GameEffects, ThePoolStaysBoundedAndDropsTheOldest) {
    ParticlePool pool;
    pool.random = 1;
    for (int i = 0; i < 400; i++) particles_burst(&pool, BURST_EXPLOSION, 5, 5, 0.5f);
    EXPECT_EQ(pool.items.size(), (size_t)PARTICLES_MAX);
    EXPECT_EQ(pool.marks.size(), (size_t)MARKS_MAX);
    // A new particle in a full pool takes the place of the one furthest through its life.
    pool.items[7].age = pool.items[7].life * 0.99f;
    Particle fresh = {};
    fresh.life = 1, fresh.size = 42;
    particles_emit(&pool, fresh);
    EXPECT_EQ(pool.items.size(), (size_t)PARTICLES_MAX);
    EXPECT_EQ(pool.items[7].size, 42);
    // Everything dies out in time; the pool empties.
    for (int i = 0; i < 60 * 40; i++) particles_step(&pool, 1.0f / 60);
    EXPECT_TRUE(pool.items.empty());
    EXPECT_TRUE(pool.marks.empty());
}

TEST(GameEffects, FallingParticlesStopAtTheGround) {
    ParticlePool pool;
    pool.random = 3;
    particles_burst(&pool, BURST_BLOOD, 5, 5, 1.0f);
    ASSERT_FALSE(pool.items.empty());
    for (int i = 0; i < 30; i++) particles_step(&pool, 1.0f / 60);
    for (const Particle &p : pool.items) EXPECT_GE(p.y, 0.0f);
}

TEST(GameEffects, EachEventGivesItsEffectAndBloodOnlyWhenAllowed) {
    World world;
    world.entities.resize(3);
    world.entities[1].kind = ENTITY_WOLF;
    world.entities[2].kind = ENTITY_KNIGHT;
    struct {
        GameEventKind kind;
        int32_t entity;
        int blood;
        int sound;
        BurstKind burst;
        FlashKind flash;
    } cases[] = {
        {EVENT_SWING, 0, 1, SOUND_SWING, BURST_NONE, FLASH_NONE},
        {EVENT_HIT, 1, 1, SOUND_HIT, BURST_BLOOD, FLASH_NONE},
        {EVENT_HIT, 1, 0, SOUND_HIT, BURST_SPARKS, FLASH_NONE},
        {EVENT_HIT, 0, 1, SOUND_HURT, BURST_BLOOD, FLASH_HURT_RED},
        {EVENT_HIT, 0, 0, SOUND_HURT, BURST_SPARKS, FLASH_HURT_PLAIN},
        {EVENT_EXPLOSION, -1, 0, SOUND_EXPLOSION, BURST_EXPLOSION, FLASH_BRIGHT},
        {EVENT_KEY, -1, 1, SOUND_PICKUP, BURST_PICKUP, FLASH_NONE},
        {EVENT_LIFE, -1, 1, SOUND_PICKUP, BURST_PICKUP, FLASH_NONE},
        {EVENT_CHEST, -1, 1, SOUND_CHEST, BURST_PICKUP, FLASH_NONE},
        {EVENT_GATE, -1, 1, SOUND_GATE, BURST_NONE, FLASH_NONE},
        {EVENT_FUSE, -1, 1, SOUND_FUSE, BURST_FUSE, FLASH_NONE},
        {EVENT_BEAM, 0, 1, SOUND_BEAM, BURST_BEAM, FLASH_NONE},
        {EVENT_BOX_BREAK, -1, 1, SOUND_BREAK, BURST_DEBRIS, FLASH_NONE},
        {EVENT_NOTICE, 1, 1, SOUND_WOLF_CRY, BURST_NONE, FLASH_NONE},
        {EVENT_NOTICE, 2, 1, SOUND_KNIGHT_CRY, BURST_NONE, FLASH_NONE},
        {EVENT_STRIKE, 1, 1, SOUND_WOLF_BITE, BURST_NONE, FLASH_NONE},
        {EVENT_NOTICE, 9, 1, -1, BURST_NONE, FLASH_NONE}, // no such creature: nothing
        {EVENT_WON, -1, 1, SOUND_WON, BURST_NONE, FLASH_NONE},
        {EVENT_LOST, -1, 1, SOUND_LOST, BURST_NONE, FLASH_NONE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "event " << (int)c.kind << " entity " << c.entity << " blood " << c.blood);
        GameEvent e = {c.kind, c.entity, 0, 0, 0};
        EffectCue cue = effect_cue(&world, &e, c.blood);
        EXPECT_EQ(cue.sound, c.sound);
        EXPECT_EQ(cue.burst, c.burst);
        EXPECT_EQ(cue.flash, c.flash);
    }
}

TEST(GameEffects, WithoutBloodNoEventSpraysBlood) {
    World world;
    world.entities.resize(2);
    for (int kind = EVENT_SWING; kind <= EVENT_LOST; kind++)
        for (int32_t entity = -1; entity < 2; entity++) {
            GameEvent e = {(GameEventKind)kind, entity, 0, 0, 5};
            EffectCue cue = effect_cue(&world, &e, 0);
            EXPECT_NE(cue.burst, BURST_BLOOD) << kind;
            EXPECT_NE(cue.flash, FLASH_HURT_RED) << kind;
        }
}

TEST(GameEffects, AChangeDirtiesTheChunksOfItsCells) {
    const int32_t w = 40, h = 35; // 3 × 3 chunks, the last ones partial
    struct {
        int32_t index, from;
        std::vector<int32_t> chunks;
    } cases[] = {
        {0, -1, {0}},                     // the first cell
        {5 * w + 20, -1, {1}},            // row 5, column 20: the second chunk
        {17 * w + 39, -1, {5}},           // the last column of the middle row of chunks
        {34 * w + 39, -1, {8}},           // the map's last cell
        {16 * w + 3, 15 * w + 3, {3, 0}}, // a box pushed south across a chunk edge
        {5 * w + 16, 5 * w + 15, {1, 0}}, // pushed east across one
        {5 * w + 6, 5 * w + 5, {0}},      // within one chunk: once
        {w * h, -1, {}},                  // outside the map: nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.index << " from " << c.from);
        CellChange change = {c.index, 0, c.from >= 0 ? CHANGE_BOX_MOVED : CHANGE_GATE_OPENED,
                             c.from};
        int32_t out[2] = {-1, -1};
        int count = scene_change_chunks(&change, w, h, out);
        EXPECT_EQ(std::vector<int32_t>(out, out + count), c.chunks);
    }
}

} // namespace
