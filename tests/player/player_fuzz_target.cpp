// The fuzz entry (see the header). Only crashes and sanitizer reports count.
#include "tests/player/player_fuzz_target.h"

#include <cstdlib>

#include "engine/image_codec.h"
#include "player/game_zip.h"
#include "player/player.h"

// Returns 0 when the directory is refused, else 1 for the directory plus one per entry whose data
// comes back; the three-entry archive of the replay test gives 4.
static int fuzz_archive(const uint8_t *data, size_t size) {
    ZipArchive archive;
    if (!zip_open(&archive, data, (int64_t)size)) return 0;
    int readable = 0;
    for (size_t i = 0; i < archive.entries.size(); i++) {
        int64_t length = 0;
        readable += zip_entry_data(&archive, (int)i, &length) != nullptr;
    }
    return 1 + readable;
}

static int fuzz_images(const uint8_t *data, size_t size) {
    // Each of the three readers that accepts the input adds 1, so the result runs from 0 to 3.
    int w = 0, h = 0, found = r3i_image_info(data, (int64_t)size, &w, &h) != 0;
    uint8_t *rgba = r3i_image_decode(data, (int64_t)size, &w, &h);
    found += rgba != nullptr;
    // The caller owns each decoded buffer; free also accepts a null result.
    free(rgba);
    rgba = r3i_image_decode_icon(data, (int64_t)size, &w, &h);
    found += rgba != nullptr;
    free(rgba);
    return found;
}

int player_fuzz_one(const uint8_t *data, size_t size) {
    return fuzz_archive(data, size) + fuzz_images(data, size) +
           (media_detect(data, (int64_t)size) != MEDIA_UNKNOWN);
}
