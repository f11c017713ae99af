// One fuzz input through every reader of the export's outside data: the appended-record walker
// and unpacker, the .ico parser, the resource-section parser and the ELF reader and rewriter.
// Replayed on mutated inputs in the tests; the libFuzzer targets are fuzz/records and fuzz/icon.
#pragma once
#include <cstddef>
#include <cstdint>

// Returns the number of records, images or entries the readers accepted (for the replay test).
int export_fuzz_one(const uint8_t *data, size_t size);
