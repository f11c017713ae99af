// Background music: one sound played in a loop on the default audio device. WAV is decoded
// whole by SDL; Ogg Vorbis is decoded bit by bit in the audio callback with libvorbisfile (linked
// statically, see scripts/static-libs.sh), so a long piece costs no more memory than its file.
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "engine/r3i_internal.h"

#define MUSIC_SAMPLES 4096 // device buffer in sample frames

// The Ogg decoder reading from g_r3i.music.
struct OggStream {
    OggVorbis_File file; // libvorbisfile's decoder state
};

// ---- Ogg from memory ----------------------------------------------------------------------------

static size_t ogg_read(void *target, size_t size, size_t count, void *) {
    size_t left = g_r3i.music.size() - g_r3i.music_position, wanted = size * count;
    if (wanted > left) wanted = left - left % (size ? size : 1);
    memcpy(target, g_r3i.music.data() + g_r3i.music_position, wanted);
    g_r3i.music_position += wanted;
    return size ? wanted / size : 0;
}

static int ogg_seek(void *, ogg_int64_t offset, int whence) {
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? (int64_t)g_r3i.music_position
                                        : (int64_t)g_r3i.music.size();
    if (base + offset < 0 || base + offset > (int64_t)g_r3i.music.size()) return -1;
    g_r3i.music_position = (size_t)(base + offset);
    return 0;
}

static long ogg_tell(void *) {
    return (long)g_r3i.music_position;
}

// ---- Feeding the device -------------------------------------------------------------------------

// Decodes into the device's buffer, starting again at the end; silence when nothing decodes.
static void music_feed_ogg(Uint8 *stream, int length) {
    int restarted = 0;
    while (length > 0) {
        int section = 0;
        long n = ov_read(&g_r3i.ogg->file, (char *)stream, length, 0, 2, 1, &section);
        if (n == OV_HOLE) continue; // a gap in the data: go on with the rest
        if (n <= 0) {
            if (restarted || ov_pcm_seek(&g_r3i.ogg->file, 0) != 0) break;
            restarted = 1;
            continue;
        }
        restarted = 0;
        stream += n, length -= (int)n;
    }
    if (length > 0) memset(stream, 0, (size_t)length);
}

// The music volume, applied in place to the samples of the usual formats (16-bit, the Ogg
// decoder's and most WAV files'; 8-bit; float); other WAV formats play as recorded.
static void music_scale(Uint8 *stream, int length) {
    int volume = g_r3i.music_volume;
    if (volume >= 100) return;
    SDL_AudioFormat format = g_r3i.music_format;
    if (format == AUDIO_S16SYS) {
        Sint16 *s = (Sint16 *)stream;
        for (int i = 0; i < length / 2; i++) s[i] = (Sint16)(s[i] * volume / 100);
    } else if (format == AUDIO_S8) {
        for (int i = 0; i < length; i++) stream[i] = (Uint8)((Sint8)stream[i] * volume / 100);
    } else if (format == AUDIO_U8) {
        for (int i = 0; i < length; i++)
            stream[i] = (Uint8)(128 + (stream[i] - 128) * volume / 100);
    } else if (format == AUDIO_F32SYS) {
        float *s = (float *)stream;
        for (int i = 0; i < length / 4; i++) s[i] *= volume / 100.0f;
    }
}

static void music_feed_raw(Uint8 *stream, int length) {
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

static void music_feed(void *, Uint8 *stream, int length) {
    if (g_r3i.ogg)
        music_feed_ogg(stream, length);
    else
        music_feed_raw(stream, length);
    music_scale(stream, length);
}

void r3i_music_stop_all() {
    if (g_r3i.audio_device) SDL_CloseAudioDevice(g_r3i.audio_device);
    g_r3i.audio_device = 0;
    if (g_r3i.ogg) ov_clear(&g_r3i.ogg->file);
    delete g_r3i.ogg;
    g_r3i.ogg = nullptr;
    g_r3i.music.clear();
    g_r3i.music_position = 0;
}

R3I_EXPORT void R3I_SetMusicVolume(int percent) {
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // The device's callback reads the volume on its own thread.
    if (g_r3i.audio_device) SDL_LockAudioDevice(g_r3i.audio_device);
    g_r3i.music_volume = percent;
    if (g_r3i.audio_device) SDL_UnlockAudioDevice(g_r3i.audio_device);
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
    g_r3i.music.assign((const uint8_t *)data, (const uint8_t *)data + size);
    g_r3i.music_position = 0;
    g_r3i.ogg = new OggStream();
    ov_callbacks io = {ogg_read, ogg_seek, nullptr, ogg_tell};
    // NOTE: libvorbisfile reads nothing from a null data source, so it gets the state record.
    if (ov_open_callbacks(&g_r3i, &g_r3i.ogg->file, nullptr, 0, io) != 0) {
        delete g_r3i.ogg;
        g_r3i.ogg = nullptr;
        return r3i_fail("R3I_PlayMusic: not an Ogg Vorbis stream");
    }
    vorbis_info *info = ov_info(&g_r3i.ogg->file, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 ||
        info->rate > 384000)
        return r3i_fail("R3I_PlayMusic: unusable Ogg Vorbis stream");
    SDL_zerop(audio_format);
    audio_format->freq = (int)info->rate;
    audio_format->channels = (Uint8)info->channels;
    audio_format->format = AUDIO_S16LSB;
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
        g_r3i.music_format = audio_format.format;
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
