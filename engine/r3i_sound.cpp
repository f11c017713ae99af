// Background music: one sound played in a loop on the default audio device.
#include <cstring>

#include "engine/r3i_internal.h"

// Feeds the device from the converted music, starting again at the end.
static void music_feed(void *, Uint8 *stream, int length) {
    size_t size = g_r3i.music.size();
    while (length > 0) {
        if (!size) {
            memset(stream, 0, (size_t)length);
            return;
        }
        size_t n = size - g_r3i.music_position;
        if (n > (size_t)length) n = (size_t)length;
        memcpy(stream, g_r3i.music.data() + g_r3i.music_position, n);
        stream += n, length -= (int)n;
        g_r3i.music_position = (g_r3i.music_position + n) % size;
    }
}

void r3i_music_stop_all() {
    if (g_r3i.audio_device) SDL_CloseAudioDevice(g_r3i.audio_device);
    g_r3i.audio_device = 0;
    g_r3i.music.clear();
    g_r3i.music_position = 0;
}

R3I_EXPORT void R3I_StopMusic(void) {
    r3i_music_stop_all();
}

// Converts the decoded WAV into the device's format, so that the callback only copies bytes.
static int music_convert(const SDL_AudioSpec *from, const Uint8 *data, Uint32 length,
                         const SDL_AudioSpec *to) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from->format, from->channels, from->freq, to->format, to->channels,
                          to->freq) < 0)
        return r3i_fail("R3I_PlayMusic: %s", SDL_GetError());
    size_t frame = (size_t)SDL_AUDIO_BITSIZE(from->format) / 8 * from->channels;
    length -= (Uint32)(length % frame); // a cut-off last frame is dropped
    std::vector<uint8_t> buffer((size_t)length * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = (int)length;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return r3i_fail("R3I_PlayMusic: %s", SDL_GetError());
    buffer.resize(cvt.needed ? (size_t)cvt.len_cvt : length);
    g_r3i.music.swap(buffer);
    return 1;
}

R3I_EXPORT int R3I_PlayMusic(const void *data, int64_t size) {
    r3i_music_stop_all();
    if (!g_r3i.audio) return r3i_fail("R3I_PlayMusic: no audio device");
    if (!data || size < 12 || size > 0x7FFFFFFF) return r3i_fail("R3I_PlayMusic: no sound data");
    if (memcmp(data, "RIFF", 4) != 0 || memcmp((const char *)data + 8, "WAVE", 4) != 0)
        return r3i_fail("R3I_PlayMusic: only WAV music is played so far");
    SDL_AudioSpec spec;
    Uint8 *pcm = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, (int)size), 1, &spec, &pcm, &length))
        return r3i_fail("R3I_PlayMusic: %s", SDL_GetError());
    SDL_AudioSpec want = spec, have;
    want.callback = music_feed;
    want.samples = 4096;
    g_r3i.audio_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g_r3i.audio_device) {
        SDL_FreeWAV(pcm);
        return r3i_fail("R3I_PlayMusic: %s", SDL_GetError());
    }
    SDL_LockAudioDevice(g_r3i.audio_device);
    int ok = music_convert(&spec, pcm, length, &have);
    SDL_UnlockAudioDevice(g_r3i.audio_device);
    SDL_FreeWAV(pcm);
    if (!ok) {
        r3i_music_stop_all();
        return 0;
    }
    SDL_PauseAudioDevice(g_r3i.audio_device, 0);
    return 1;
}
