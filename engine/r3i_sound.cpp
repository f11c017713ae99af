// Background music: one sound played in a loop on the default audio device. WAV is decoded
// whole by SDL; Ogg Vorbis is decoded bit by bit in the audio callback with stb_vorbis (compiled
// into the engine by vorbis_stb.c), so a long piece costs no more memory than its file.
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

#include "engine/r3i_internal.h"

#define MUSIC_SAMPLES 4096 // device buffer in sample frames

// The Ogg decoder reading the file kept in g_r3i.music.
struct OggStream {
    stb_vorbis *file; // stb_vorbis's decoder state
    int channels;     // interleaved channels of the output
};

// ---- Feeding the device -------------------------------------------------------------------------

// Decodes into the device's buffer, starting again at the end; silence when nothing decodes.
static void music_feed_ogg(Uint8 *stream, int length) {
    int restarted = 0, frame = 2 * g_r3i.ogg->channels;
    while (length >= frame) {
        int frames = stb_vorbis_get_samples_short_interleaved(g_r3i.ogg->file, g_r3i.ogg->channels,
                                                              (short *)stream, length / 2);
        if (frames <= 0) {
            if (restarted || !stb_vorbis_seek_start(g_r3i.ogg->file)) break;
            restarted = 1;
            continue;
        }
        restarted = 0;
        stream += frames * frame, length -= frames * frame;
    }
    if (length > 0) memset(stream, 0, (size_t)length);
}

static void music_feed(void *, Uint8 *stream, int length) {
    if (g_r3i.ogg) return music_feed_ogg(stream, length);
    size_t size = g_r3i.music.size();
    while (length > 0 && size) {
        size_t n = size - g_r3i.music_position;
        if (n > (size_t)length) n = (size_t)length;
        memcpy(stream, g_r3i.music.data() + g_r3i.music_position, n);
        stream += n, length -= (int)n;
        g_r3i.music_position = (g_r3i.music_position + n) % size;
    }
    if (length > 0) memset(stream, 0, (size_t)length);
}

void r3i_music_stop_all() {
    if (g_r3i.audio_device) SDL_CloseAudioDevice(g_r3i.audio_device);
    g_r3i.audio_device = 0;
    if (g_r3i.ogg) stb_vorbis_close(g_r3i.ogg->file);
    delete g_r3i.ogg;
    g_r3i.ogg = nullptr;
    g_r3i.music.clear();
    g_r3i.music_position = 0;
}

R3I_EXPORT void R3I_StopMusic(void) {
    r3i_music_stop_all();
}

// ---- Starting -----------------------------------------------------------------------------------

// WAV: SDL decodes the file; the samples are kept in the file's own format, which the device
// is opened with (SDL converts for the hardware).
static int music_open_wav(const void *data, int64_t size, SDL_AudioSpec *audio_format) {
    Uint8 *pcm = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, (int)size), 1, audio_format, &pcm, &length))
        return r3i_fail("R3I_PlayMusic: %s", SDL_GetError());
    size_t frame = (size_t)SDL_AUDIO_BITSIZE(audio_format->format) / 8 * audio_format->channels;
    length -= (Uint32)(length % (frame ? frame : 1)); // a cut-off last frame is dropped
    g_r3i.music.assign(pcm, pcm + length);
    SDL_FreeWAV(pcm);
    return 1;
}

static int music_open_ogg(const void *data, int64_t size, SDL_AudioSpec *audio_format) {
    // NOTE: stb_vorbis reads the file in place, so the copy in g_r3i.music lives as long as it.
    g_r3i.music.assign((const uint8_t *)data, (const uint8_t *)data + size);
    int error = 0;
    stb_vorbis *file =
        stb_vorbis_open_memory(g_r3i.music.data(), (int)g_r3i.music.size(), &error, nullptr);
    if (!file) return r3i_fail("R3I_PlayMusic: not an Ogg Vorbis stream");
    g_r3i.ogg = new OggStream{file, 0};
    stb_vorbis_info info = stb_vorbis_get_info(file);
    if (info.channels < 1 || info.channels > 8 || info.sample_rate < 1000 ||
        info.sample_rate > 384000)
        return r3i_fail("R3I_PlayMusic: unusable Ogg Vorbis stream");
    g_r3i.ogg->channels = info.channels;
    SDL_zerop(audio_format);
    audio_format->freq = (int)info.sample_rate;
    audio_format->channels = (Uint8)info.channels;
    audio_format->format = AUDIO_S16SYS;
    return 1;
}

R3I_EXPORT int R3I_PlayMusic(const void *data, int64_t size) {
    r3i_music_stop_all();
    if (!g_r3i.audio) return r3i_fail("R3I_PlayMusic: no audio device");
    if (!data || size < 12 || size > 0x7FFFFFFF) return r3i_fail("R3I_PlayMusic: no sound data");
    SDL_AudioSpec audio_format;
    int ok;
    if (memcmp(data, "RIFF", 4) == 0 && memcmp((const char *)data + 8, "WAVE", 4) == 0)
        ok = music_open_wav(data, size, &audio_format);
    else if (memcmp(data, "OggS", 4) == 0)
        ok = music_open_ogg(data, size, &audio_format);
    else
        ok = r3i_fail("R3I_PlayMusic: neither WAV nor Ogg");
    if (ok) {
        audio_format.callback = music_feed;
        audio_format.samples = MUSIC_SAMPLES;
        g_r3i.audio_device = SDL_OpenAudioDevice(nullptr, 0, &audio_format, nullptr, 0);
        if (!g_r3i.audio_device) ok = r3i_fail("R3I_PlayMusic: %s", SDL_GetError());
    }
    if (!ok) {
        r3i_music_stop_all();
        return 0;
    }
    SDL_PauseAudioDevice(g_r3i.audio_device, 0);
    return 1;
}
