// Music and logo files keep their own format under fixed names ("Music.ogg" may be a WAV file,
// "Logo.png" a BMP or JPEG), so their kind is told by their first bytes.
#include "format/media_kind.h"

#include <cstring>

struct MediaMagic {
    MediaKind kind;    // what the bytes mean
    int offset;        // where they start
    int length;        // how many bytes are compared
    const char *bytes; // the bytes themselves
    int min_size;      // smallest file of this kind worth trying
};

// NOTE: WAV needs two checks ("RIFF" at 0 and "WAVE" at 8): both rows must match.
static const MediaMagic MAGIC[] = {
    {MEDIA_PNG, 0, 8, "\x89PNG\r\n\x1a\n", 8},
    {MEDIA_JPEG, 0, 3, "\xff\xd8\xff", 3},
    {MEDIA_BMP, 0, 2, "BM", 26},   // file header and the smallest info header
    {MEDIA_OGG, 0, 4, "OggS", 27}, // one page header
    {MEDIA_WAV, 0, 4, "RIFF", 12},
    {MEDIA_WAV, 8, 4, "WAVE", 12},
};

static int magic_matches(const MediaMagic *m, const unsigned char *p, int64_t size) {
    return size >= m->min_size && size >= m->offset + m->length &&
           memcmp(p + m->offset, m->bytes, m->length) == 0;
}

MediaKind media_detect(const void *data, int64_t size) {
    const unsigned char *p = (const unsigned char *)data;
    if (!p) return MEDIA_UNKNOWN;
    int count = sizeof MAGIC / sizeof MAGIC[0];
    for (int i = 0; i < count; i++) {
        int all = 1; // every row of this kind must match
        for (int j = 0; j < count; j++)
            if (MAGIC[j].kind == MAGIC[i].kind && !magic_matches(&MAGIC[j], p, size)) all = 0;
        if (all) return MAGIC[i].kind;
    }
    return MEDIA_UNKNOWN;
}

const char *media_kind_name(MediaKind kind) {
    switch (kind) {
    case MEDIA_PNG:
        return "PNG";
    case MEDIA_BMP:
        return "BMP";
    case MEDIA_JPEG:
        return "JPEG";
    case MEDIA_OGG:
        return "Ogg";
    case MEDIA_WAV:
        return "WAV";
    default:
        return "unknown";
    }
}

int media_is_audio(MediaKind kind) {
    return kind == MEDIA_OGG || kind == MEDIA_WAV;
}

int media_is_image(MediaKind kind) {
    return kind == MEDIA_PNG || kind == MEDIA_BMP || kind == MEDIA_JPEG;
}
