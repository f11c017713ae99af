// One fuzz input: the bytes are taken as a pack file and read with the pack reader, then as a
// project with the project reader. The replay test runs it on mutated projects (the libFuzzer
// target over the same readers is fuzz/project).
#pragma once
#include <cstddef>
#include <cstdint>

// Runs one input; returns the number of entries read. Starts zlib and the model on first use.
int zpac_fuzz_one(const uint8_t *data, size_t size);
