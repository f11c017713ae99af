// One fuzz input through every image reader: image_catch (bitmap, icon, PNG, JPEG) and the
// sprite path. Replayed on mutated inputs by image_fuzz_test (libFuzzer: fuzz/image).
#pragma once
#include <cstddef>
#include <cstdint>

// Returns the decoded pixel count (0 when refused); a crash or sanitizer report is the failure.
int64_t image_fuzz_one(const uint8_t *data, size_t size);
