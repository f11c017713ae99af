// One fuzz input through every reader of outside data the player has of its own: the asset
// archive (directory and every entry), the image decoders (logo, glyphs, icon images) and the
// media kind test. Replayed on mutated inputs in the tests (libFuzzer: fuzz/zip, fuzz/image).
#pragma once
#include <cstddef>
#include <cstdint>

// Returns how many entries and images the readers accepted (for the replay test).
int player_fuzz_one(const uint8_t *data, size_t size);
