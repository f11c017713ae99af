// Fuzz target: the input is the player's options file. Beyond crashes it checks what the game
// relies on: whatever the file holds, every value ends inside its range; a refused file leaves
// the defaults; an accepted one, written again and read back, gives the same options.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "player/client/client.h"

static void fuzz_fail(const char *why, const std::string &text) {
    std::fprintf(stderr, "options fuzz: %s (file of %zu bytes)\n", why, text.size());
    std::abort();
}

static int in_range(const PlayerOptions *o) {
    PlayerOptions clamped = *o;
    options_clamp(&clamped);
    return memcmp(&clamped, o, sizeof clamped) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text((const char *)data, size);
    PlayerOptions read = {};
    int ours = options_parse(text, &read);
    if (!in_range(&read)) fuzz_fail("a value outside its range", text);
    PlayerOptions defaults = options_defaults();
    if (!ours && memcmp(&read, &defaults, sizeof read) != 0)
        fuzz_fail("a refused file changed the options", text);
    if (!ours) return 0;
    PlayerOptions again = {};
    if (!options_parse(options_format(&read), &again) || memcmp(&again, &read, sizeof read) != 0)
        fuzz_fail("the options written again read back otherwise", text);
    return 0;
}
