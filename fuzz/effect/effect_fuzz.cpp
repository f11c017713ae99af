// Fuzz target: the input is a screen effect's source as Data.dat carries it, rewritten for the
// core profile. Beyond crashes it checks what the compiler step relies on: an accepted source
// starts with our version line and ends with our main, and grows by a bounded amount.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/effect_source.h"

static void fuzz_fail(const char *why) {
    std::fprintf(stderr, "effect fuzz: %s\n", why);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string out, reason;
    if (!effect_translate((const char *)data, size, &out, &reason)) {
        if (reason.empty()) fuzz_fail("a refusal without a reason");
        return 0;
    }
    if (out.compare(0, 18, "#version 330 core\n") != 0) fuzz_fail("our version line is not first");
    if (out.size() < 30 || out.compare(out.size() - 2, 2, "}\n") != 0)
        fuzz_fail("our main is not last");
    // The longest rename turns 4 bytes ("main") into 15.
    if (out.size() > size * 4 + 256) fuzz_fail("the source grew without bound");
    return 0;
}
