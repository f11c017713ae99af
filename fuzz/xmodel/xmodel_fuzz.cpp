// Fuzz target: the input is a DirectX text model as Data.dat carries them, read by the engine's
// reader and checked for what the renderer relies on (xmodel_check.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/xmodel/xmodel_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    xmodel_check(data, size);
    return 0;
}
