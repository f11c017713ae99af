// One fuzz input through every reader of the export's outside data: the appended-record walker
// and unpacker, the .ico parser, the resource-section parser and the ELF reader and rewriter.
// Built as a libFuzzer target with -DMV_FUZZ=ON (clang), and replayed in the tests.
#pragma once
#include <cstddef>
#include <cstdint>

// Returns the number of records, images or entries the readers accepted (for the replay test).
int export_fuzz_one(const uint8_t *data, size_t size);
