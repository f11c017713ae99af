// The game's sound effects, synthesised at start-up (the archive has none): oscillators, noise
// and envelopes, each sound a short recipe. The generator is seeded per sound, so the samples are
// the same on every run and every machine. Sounds are placed by their distance and side from the
// hero and mixed over the music by the engine.
#include <cmath>

#include "player/client/client.h"
#include "player/client/client_effects.h"
#include "player/engine_api.h"

// ---- Constants ----------------------------------------------------------------------------------

#define TWO_PI     6.28318531f
#define SOUND_PEAK 0.85f // the loudest sample, of full scale: headroom for the mixer

// ---- Module state -------------------------------------------------------------------------------

// Lives from sound_load to sound_unload.
static struct {
    int ids[SOUND_COUNT]; // engine sound ids, 0 when not loaded
} g_sound;

// ---- Building blocks ----------------------------------------------------------------------------

// A sound being made: float samples, a phase per voice, the recipe's own generator.
struct Synth {
    std::vector<float> s; // samples, about −1..1 before the final scaling
    uint32_t seed;        // noise
};

static float synth_noise(Synth *synth) {
    synth->seed = synth->seed * 1664525u + 1013904223u;
    return (float)(synth->seed >> 8) / 8388608.0f - 1.0f;
}

static void synth_start(Synth *synth, float seconds, uint32_t seed) {
    synth->s.assign((size_t)(seconds * SOUND_RATE), 0.0f);
    synth->seed = seed;
}

// Attack then exponential decay to about 1/1000 at the end; `at` in seconds.
static float envelope(float at, float attack, float length) {
    if (at < attack) return at / attack;
    float t = (at - attack) / (length - attack);
    return std::exp(-6.9f * t) * (1 - t);
}

// A tone gliding from `f0` to `f1` Hz over [start, start + length), `shape` 0 sine .. 1 square.
static void synth_tone(Synth *synth, float start, float length, float f0, float f1, float gain,
                       float shape) {
    float phase = 0;
    size_t first = (size_t)(start * SOUND_RATE), count = (size_t)(length * SOUND_RATE);
    for (size_t i = 0; i < count && first + i < synth->s.size(); i++) {
        float at = (float)i / SOUND_RATE, k = at / length;
        phase += TWO_PI * (f0 + (f1 - f0) * k) / SOUND_RATE;
        float sine = std::sin(phase);
        float square = sine >= 0 ? 1.0f : -1.0f;
        float wave = sine * (1 - shape) + square * shape * 0.5f;
        synth->s[first + i] += wave * gain * envelope(at, 0.005f, length);
    }
}

// Noise through a low-pass whose corner glides from `c0` to `c1` (0..1 of the band).
static void synth_noise_band(Synth *synth, float start, float length, float c0, float c1,
                             float gain, float attack) {
    float low = 0, lower = 0;
    size_t first = (size_t)(start * SOUND_RATE), count = (size_t)(length * SOUND_RATE);
    for (size_t i = 0; i < count && first + i < synth->s.size(); i++) {
        float at = (float)i / SOUND_RATE, k = at / length;
        float corner = c0 + (c1 - c0) * k;
        low += corner * (synth_noise(synth) - low);
        lower += corner * (low - lower); // two poles: softer, less hiss
        synth->s[first + i] += lower * gain * envelope(at, attack, length);
    }
}

// Scales to SOUND_PEAK, fades the last milliseconds (no click) and converts.
static void synth_finish(Synth *synth, std::vector<int16_t> *out) {
    float peak = 0;
    for (float v : synth->s) peak = std::fmax(peak, std::fabs(v));
    float scale = peak > 0 ? SOUND_PEAK * 32767.0f / peak : 0;
    size_t n = synth->s.size(), fade = SOUND_RATE / 200;
    out->resize(n);
    for (size_t i = 0; i < n; i++) {
        float tail = n - i < fade ? (float)(n - i) / fade : 1.0f;
        (*out)[i] = (int16_t)std::lround(synth->s[i] * scale * tail);
    }
}

// ---- Recipes ------------------------------------------------------------------------------------

// Howls and shouts: a tone with a slow vibrato.
static void synth_voice(Synth *synth, float length, float f0, float f1, float vibrato,
                        float rough) {
    float phase = 0;
    for (size_t i = 0; i < synth->s.size(); i++) {
        float at = (float)i / SOUND_RATE, k = at / length;
        float f = (f0 + (f1 - f0) * std::sin(k * 3.14159f)) * (1 + vibrato * std::sin(at * 31));
        phase += TWO_PI * f / SOUND_RATE;
        float v = std::sin(phase) + 0.45f * std::sin(2 * phase) + 0.2f * std::sin(3 * phase);
        v += rough * synth_noise(synth);
        synth->s[i] += v * envelope(at, length * 0.15f, length);
    }
}

static void synth_jingle(Synth *synth, const float *notes, int count, float step, float shape) {
    for (int i = 0; i < count; i++)
        synth_tone(synth, i * step, step * (i == count - 1 ? 3.0f : 1.6f), notes[i], notes[i], 0.6f,
                   shape);
}

void sound_synth(int kind, std::vector<int16_t> *out) {
    Synth sy;
    Synth *s = &sy;
    static const float won[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    static const float lost[] = {392.0f, 370.0f, 349.2f, 261.6f};
    switch (kind) {
    case SOUND_SWING:
        synth_start(s, 0.28f, 11), synth_noise_band(s, 0, 0.28f, 0.05f, 0.35f, 1, 0.12f);
        break;
    case SOUND_HIT:
        synth_start(s, 0.22f, 12), synth_noise_band(s, 0, 0.22f, 0.5f, 0.1f, 1, 0.002f);
        synth_tone(s, 0, 0.15f, 180, 70, 0.8f, 0);
        break;
    case SOUND_HURT:
        synth_start(s, 0.35f, 13), synth_voice(s, 0.35f, 260, 200, 0.04f, 0.15f);
        break;
    case SOUND_PICKUP:
        synth_start(s, 0.3f, 14), synth_tone(s, 0, 0.12f, 880, 880, 0.6f, 0.2f);
        synth_tone(s, 0.08f, 0.22f, 1318.5f, 1318.5f, 0.6f, 0.2f);
        break;
    case SOUND_GATE:
        synth_start(s, 0.9f, 15), synth_tone(s, 0, 0.9f, 140, 95, 0.5f, 0.7f);
        synth_noise_band(s, 0, 0.9f, 0.04f, 0.02f, 0.7f, 0.1f);
        break;
    case SOUND_CHEST:
        synth_start(s, 0.6f, 16), synth_tone(s, 0, 0.45f, 320, 520, 0.4f, 0.6f);
        synth_noise_band(s, 0.4f, 0.2f, 0.3f, 0.1f, 1, 0.002f);
        break;
    case SOUND_LOCKED:
        synth_start(s, 0.3f, 17);
        for (int i = 0; i < 3; i++) synth_noise_band(s, i * 0.09f, 0.08f, 0.6f, 0.3f, 1, 0.001f);
        break;
    case SOUND_EXPLOSION:
        synth_start(s, 1.6f, 18), synth_noise_band(s, 0, 1.6f, 0.25f, 0.01f, 1, 0.003f);
        synth_tone(s, 0, 0.8f, 90, 35, 0.9f, 0);
        break;
    case SOUND_FUSE:
        synth_start(s, 0.5f, 19), synth_noise_band(s, 0, 0.5f, 0.9f, 0.7f, 1, 0.05f);
        break;
    case SOUND_BEAM:
        synth_start(s, 0.8f, 20), synth_tone(s, 0, 0.8f, 300, 1400, 0.6f, 0.1f);
        synth_tone(s, 0.05f, 0.75f, 450, 2100, 0.3f, 0);
        break;
    case SOUND_BOX:
        synth_start(s, 0.35f, 21), synth_noise_band(s, 0, 0.35f, 0.08f, 0.05f, 1, 0.04f);
        break;
    case SOUND_BREAK:
        synth_start(s, 0.5f, 22);
        for (int i = 0; i < 4; i++) synth_noise_band(s, i * 0.07f, 0.2f, 0.4f, 0.05f, 1, 0.001f);
        break;
    case SOUND_WOLF_CRY:
        synth_start(s, 1.3f, 23), synth_voice(s, 1.3f, 420, 700, 0.012f, 0.03f);
        break;
    case SOUND_WOLF_BITE:
        synth_start(s, 0.45f, 24), synth_voice(s, 0.45f, 95, 120, 0.09f, 0.6f);
        break;
    case SOUND_KNIGHT_CRY:
        synth_start(s, 0.55f, 25), synth_voice(s, 0.55f, 150, 190, 0.03f, 0.25f);
        break;
    case SOUND_DIE:
        synth_start(s, 0.7f, 26), synth_voice(s, 0.7f, 220, 110, 0.05f, 0.3f);
        break;
    case SOUND_WON:
        synth_start(s, 1.3f, 27), synth_jingle(s, won, 4, 0.16f, 0.3f);
        break;
    case SOUND_LOST:
        synth_start(s, 1.6f, 28), synth_jingle(s, lost, 4, 0.26f, 0.1f);
        break;
    default:
        synth_start(s, 0.01f, 1);
        break;
    }
    synth_finish(s, out);
}

// ---- Placing ------------------------------------------------------------------------------------

void sound_place(float x, float y, float hx, float hy, float heading, float *volume, float *pan) {
    float dx = x - hx, dy = y - hy, d = std::sqrt(dx * dx + dy * dy);
    // Full volume within two cells, then falling to nothing at SOUND_HEAR_CELLS.
    float v = d <= 2 ? 1.0f : 1.0f - (d - 2) / (SOUND_HEAR_CELLS - 2);
    *volume = v < 0 ? 0 : v * v;
    // The side: the compass's right of the heading is (cos, sin) in map axes (north is −y).
    float rad = heading * TWO_PI / 360;
    float side = d > 0.01f ? (dx * std::cos(rad) + dy * std::sin(rad)) / d : 0;
    *pan = side * 0.8f * (d < 1 ? d : 1);
}

// ---- Playing ------------------------------------------------------------------------------------

void sound_load() {
    sound_unload();
    if (!g_engine.R3I_LoadSound) return;
    std::vector<int16_t> samples;
    for (int kind = 0; kind < SOUND_COUNT; kind++) {
        sound_synth(kind, &samples);
        g_sound.ids[kind] = g_engine.R3I_LoadSound(samples.data(), (int)samples.size(), SOUND_RATE);
    }
}

void sound_unload() {
    for (int &id : g_sound.ids)
        if (id && g_engine.R3I_FreeSound) g_engine.R3I_FreeSound(id), id = 0;
}

void sound_play(int kind, float volume, float pan) {
    if (kind < 0 || kind >= SOUND_COUNT || !g_sound.ids[kind]) return;
    float v = volume * g_options.effects_volume / 100.0f;
    if (v > 0.001f) g_engine.R3I_PlaySound(g_sound.ids[kind], v, pan);
}
