// Image decoding from memory for the engine: PNG (libpng), JPEG (libjpeg), BMP and the
// headerless DIBs of icon resources (ours). Every decoder checks the format first, checks sizes
// before it allocates, never reads outside the given bytes, and returns 0 with a reason.
#pragma once
#include <cstdint>

#define IMAGE_MAX_SIDE   16384     // widest and tallest image accepted
#define IMAGE_MAX_PIXELS (1 << 26) // 64 M pixels: 256 MB of RGBA at most

// The format by its first bytes: R3I_IMAGE_PNG, _BMP, _JPEG, or R3I_IMAGE_UNKNOWN.
int image_detect(const void *data, int64_t size);

// Format and size from the header only; returns the format, or 0 (size fields then untouched).
int image_info(const void *data, int64_t size, int *width, int *height);

// Decodes to RGBA, rows top-down, in a malloc block the caller frees. 0 on failure.
uint8_t *image_decode(const void *data, int64_t size, int *width, int *height);

// Decodes one icon image as an icon resource stores it: a PNG, or a DIB (BITMAPINFOHEADER with
// doubled height, colour bits, then the 1-bit transparency mask). 0 on failure.
uint8_t *image_decode_icon(const void *data, int64_t size, int *width, int *height);

// Reason of the last failure, "" when none.
const char *image_last_error();
