// One ".x" input through the engine's model reader, then the promises the renderer relies on
// checked: shared by the libFuzzer target and the replay test.
#pragma once
#include <cstddef>
#include <cstdint>

// Returns 1 when the model was read, 0 when it was refused; aborts when an accepted model
// breaks a promise (an index past its vertices, a part outside the indices, a non-finite pose).
int xmodel_check(const uint8_t *data, size_t size);
