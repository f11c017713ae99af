// Sound: one mixer device in a fixed format (MIXER_RATE, stereo, 16 bits) into which the music
// and the short sounds of the game are mixed. The music is converted to the mixer's format by an
// SDL audio stream, fed bit by bit: WAV from SDL's decoding of the whole file, Ogg Vorbis decoded
// in the audio callback with libvorbisfile (linked statically, see scripts/static-libs.sh), so a
// long piece costs no more memory than its file. Without an audio device every call is silent.
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "engine/r3i_internal.h"

// ---- Constants ----------------------------------------------------------------------------------

#define MIXER_SAMPLES     1024 // device buffer in sample frames: about 23 ms, so sounds start soon
#define MUSIC_FEED        4096 // bytes of music source handed to the stream at a time
#define SOUND_SAMPLES_MAX (MIXER_RATE * 30) // the longest sound: 30 seconds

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

// ---- Feeding the music --------------------------------------------------------------------------

// Hands the stream the next bytes of the piece, starting again at its end; 0 when nothing more
// comes (an empty or broken piece).
static int music_feed_ogg() {
    char buffer[MUSIC_FEED];
    for (int restarted = 0;;) {
        int section = 0;
        long n = ov_read(&g_r3i.ogg->file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == OV_HOLE) continue; // a gap in the data: go on with the rest
        if (n > 0) return SDL_AudioStreamPut(g_r3i.music_stream, buffer, (int)n) == 0;
        if (restarted || ov_pcm_seek(&g_r3i.ogg->file, 0) != 0) return 0;
        restarted = 1;
    }
}

static int music_feed_wav() {
    size_t size = g_r3i.music.size();
    if (!size) return 0;
    size_t n = size - g_r3i.music_position;
    if (n > MUSIC_FEED) n = MUSIC_FEED;
    int ok = SDL_AudioStreamPut(g_r3i.music_stream, g_r3i.music.data() + g_r3i.music_position,
                                (int)n) == 0;
    g_r3i.music_position = (g_r3i.music_position + n) % size;
    return ok;
}

// Adds `frames` of music to the mix.
static void music_mix(int32_t *mix, int frames) {
    if (!g_r3i.music_stream) return;
    int bytes = frames * 4;
    while (SDL_AudioStreamAvailable(g_r3i.music_stream) < bytes)
        if (!(g_r3i.ogg ? music_feed_ogg() : music_feed_wav())) break;
    int16_t pcm[MIXER_SAMPLES * 2];
    int got = SDL_AudioStreamGet(g_r3i.music_stream, pcm,
                                 bytes < (int)sizeof pcm ? bytes : (int)sizeof pcm);
    int gain = (int)(g_r3i.music_volume * 256);
    for (int i = 0; i < (got > 0 ? got / 2 : 0); i++) mix[i] += pcm[i] * gain / 256;
}

// ---- The mixer ----------------------------------------------------------------------------------

static void voices_mix(int32_t *mix, int frames) {
    for (SoundVoice &voice : g_r3i.voices) {
        if (!voice.sound) continue;
        const std::vector<int16_t> &samples = g_r3i.sounds[(size_t)voice.sound - 1].samples;
        int left = (int)(voice.left * 256), right = (int)(voice.right * 256);
        for (int i = 0; i < frames && voice.position < samples.size(); i++) {
            int32_t s = samples[voice.position++];
            mix[2 * i] += s * left / 256;
            mix[2 * i + 1] += s * right / 256;
        }
        if (voice.position >= samples.size()) voice.sound = 0;
    }
}

static void mixer_feed(void *, Uint8 *stream, int length) {
    int32_t mix[MIXER_SAMPLES * 2];
    int16_t *out = (int16_t *)stream;
    for (int done = 0, frames; done < length / 4; done += frames) {
        frames = length / 4 - done < MIXER_SAMPLES ? length / 4 - done : MIXER_SAMPLES;
        memset(mix, 0, sizeof mix);
        music_mix(mix, frames);
        voices_mix(mix, frames);
        for (int i = 0; i < frames * 2; i++)
            out[2 * done + i] = (int16_t)(mix[i] > 32767    ? 32767
                                          : mix[i] < -32768 ? -32768
                                                            : mix[i]);
    }
}

// Opens the mixer device at the first need; 0 without a device (nothing is heard).
static int mixer_open() {
    if (g_r3i.audio_device) return 1;
    if (!g_r3i.audio) return r3i_fail("no audio device");
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = MIXER_SAMPLES;
    want.callback = mixer_feed;
    g_r3i.audio_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!g_r3i.audio_device) return r3i_fail("audio device: %s", SDL_GetError());
    SDL_PauseAudioDevice(g_r3i.audio_device, 0);
    return 1;
}

// ---- Music --------------------------------------------------------------------------------------

// Frees the music; the caller holds the mixer's lock.
static void music_free() {
    if (g_r3i.music_stream) SDL_FreeAudioStream(g_r3i.music_stream);
    g_r3i.music_stream = nullptr;
    if (g_r3i.ogg) ov_clear(&g_r3i.ogg->file);
    delete g_r3i.ogg;
    g_r3i.ogg = nullptr;
    g_r3i.music.clear();
    g_r3i.music_position = 0;
}

R3I_EXPORT void R3I_StopMusic(void) {
    if (g_r3i.audio_device) SDL_LockAudioDevice(g_r3i.audio_device);
    music_free();
    if (g_r3i.audio_device) SDL_UnlockAudioDevice(g_r3i.audio_device);
}

void r3i_audio_stop() {
    if (g_r3i.audio_device) SDL_CloseAudioDevice(g_r3i.audio_device);
    g_r3i.audio_device = 0;
    music_free();
    g_r3i.sounds.clear();
    for (SoundVoice &voice : g_r3i.voices) voice = SoundVoice();
}

// WAV: SDL decodes the file; the samples are kept in the file's own format, which the stream
// converts.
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

// Reads the piece and readies its stream; the caller holds the mixer's lock.
static int music_open(const void *data, int64_t size) {
    SDL_AudioSpec format;
    int ok;
    if (memcmp(data, "RIFF", 4) == 0 && memcmp((const char *)data + 8, "WAVE", 4) == 0)
        ok = music_open_wav(data, size, &format);
    else if (memcmp(data, "OggS", 4) == 0)
        ok = music_open_ogg(data, size, &format);
    else
        ok = r3i_fail("R3I_PlayMusic: neither WAV nor Ogg");
    if (ok) {
        g_r3i.music_stream = SDL_NewAudioStream(format.format, format.channels, format.freq,
                                                AUDIO_S16SYS, 2, MIXER_RATE);
        if (!g_r3i.music_stream) ok = r3i_fail("R3I_PlayMusic: %s", SDL_GetError());
    }
    if (!ok) music_free();
    return ok;
}

R3I_EXPORT int R3I_PlayMusic(const void *data, int64_t size) {
    R3I_StopMusic();
    if (!mixer_open()) return r3i_fail("R3I_PlayMusic: no audio device");
    if (!data || size < 12 || size > 0x7FFFFFFF) return r3i_fail("R3I_PlayMusic: no sound data");
    SDL_LockAudioDevice(g_r3i.audio_device);
    int ok = music_open(data, size);
    SDL_UnlockAudioDevice(g_r3i.audio_device);
    return ok;
}

R3I_EXPORT void R3I_SetMusicVolume(float volume) {
    g_r3i.music_volume = volume < 0 ? 0 : volume > 1 ? 1 : volume; // a word: no lock needed
}

// ---- Sounds -------------------------------------------------------------------------------------

// Linear resampling to the mixer's rate: the game's sounds are synthesised, short and smooth.
static void sound_resample(const int16_t *pcm, int samples, int rate, std::vector<int16_t> *out) {
    if (rate == MIXER_RATE) return out->assign(pcm, pcm + samples);
    size_t length = (size_t)((int64_t)samples * MIXER_RATE / rate);
    out->resize(length);
    for (size_t i = 0; i < length; i++) {
        double at = (double)i * rate / MIXER_RATE;
        size_t j = (size_t)at;
        double f = at - (double)j, a = pcm[j], b = j + 1 < (size_t)samples ? pcm[j + 1] : a;
        (*out)[i] = (int16_t)(a + (b - a) * f);
    }
}

R3I_EXPORT int R3I_LoadSound(const int16_t *pcm, int samples, int rate) {
    if (!pcm || samples <= 0 || rate < 4000 || rate > 192000)
        return r3i_fail("R3I_LoadSound: %d samples at %d Hz", samples, rate);
    if ((int64_t)samples * MIXER_RATE / rate > SOUND_SAMPLES_MAX)
        return r3i_fail("R3I_LoadSound: longer than %d seconds", SOUND_SAMPLES_MAX / MIXER_RATE);
    int id = r3i_slot(&g_r3i.sounds, SOUNDS_MAX, [](const SoundClip &s) { return s.used; });
    if (!id) return r3i_fail("R3I_LoadSound: more than %d sounds", SOUNDS_MAX);
    SoundClip clip;
    clip.used = 1;
    sound_resample(pcm, samples, rate, &clip.samples);
    // NOTE: the table may move while it grows, so the mixer thread must not read it meanwhile.
    if (g_r3i.audio_device) SDL_LockAudioDevice(g_r3i.audio_device);
    g_r3i.sounds[(size_t)id - 1] = std::move(clip);
    if (g_r3i.audio_device) SDL_UnlockAudioDevice(g_r3i.audio_device);
    return id;
}

R3I_EXPORT void R3I_FreeSound(int sound) {
    if (sound <= 0 || sound > (int)g_r3i.sounds.size()) return;
    if (g_r3i.audio_device) SDL_LockAudioDevice(g_r3i.audio_device);
    for (SoundVoice &voice : g_r3i.voices)
        if (voice.sound == sound) voice = SoundVoice();
    g_r3i.sounds[(size_t)sound - 1] = SoundClip();
    if (g_r3i.audio_device) SDL_UnlockAudioDevice(g_r3i.audio_device);
}

// A free voice, else the one that has played longest.
static SoundVoice *voice_pick() {
    SoundVoice *oldest = &g_r3i.voices[0];
    for (SoundVoice &voice : g_r3i.voices) {
        if (!voice.sound) return &voice;
        if (voice.position > oldest->position) oldest = &voice;
    }
    return oldest;
}

R3I_EXPORT int R3I_PlaySound(int sound, float volume, float pan) {
    if (sound <= 0 || sound > (int)g_r3i.sounds.size() || !g_r3i.sounds[(size_t)sound - 1].used)
        return r3i_fail("R3I_PlaySound: no sound %d", sound);
    if (!mixer_open()) return 0;
    volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    pan = pan < -1 ? -1 : pan > 1 ? 1 : pan;
    SDL_LockAudioDevice(g_r3i.audio_device);
    SoundVoice *voice = voice_pick();
    voice->sound = sound;
    voice->position = 0;
    // Constant power would be kinder to the middle; a linear law keeps both sides at full
    // volume in the middle, which short effects over music need.
    voice->left = volume * (pan > 0 ? 1 - pan : 1);
    voice->right = volume * (pan < 0 ? 1 + pan : 1);
    SDL_UnlockAudioDevice(g_r3i.audio_device);
    return 1;
}
