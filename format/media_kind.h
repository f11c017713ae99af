// The kind of a music or logo file, told by its first bytes: the export copies the user's file
// unchanged under a fixed name ("Music.ogg" may hold WAV audio, "Logo.png" a BMP or JPEG).
#pragma once
#include <cstdint>

enum MediaKind {
    MEDIA_UNKNOWN = 0, // none of the kinds below
    MEDIA_PNG,         // PNG image
    MEDIA_BMP,         // Windows bitmap
    MEDIA_JPEG,        // JPEG image
    MEDIA_OGG,         // Ogg stream
    MEDIA_WAV,         // RIFF WAVE audio
};

// The kind of `size` bytes at `data`; MEDIA_UNKNOWN for nullptr or anything too short.
MediaKind media_detect(const void *data, int64_t size);
// "PNG", "BMP", "JPEG", "Ogg", "WAV" or "unknown", for reports.
const char *media_kind_name(MediaKind kind);
// 1 for the kinds the game plays as music (Ogg, WAV) or shows as a logo (PNG, BMP, JPEG).
int media_is_audio(MediaKind kind);
int media_is_image(MediaKind kind);
