// The engine's images: decoded by the toolkit's readers (gfx/image.h: PNG, JPEG, BMP including
// run-length data, icon images) and handed out as RGBA rows, top row first, in a malloc block the
// caller frees. Every function returns 0 on failure with a reason in r3i_image_error().
#pragma once
#include <cstdint>

// The format by its first bytes: R3I_IMAGE_PNG, _BMP, _JPEG, or R3I_IMAGE_UNKNOWN.
int r3i_image_detect(const void *data, int64_t size);

// Format and size from the header only; returns the format, or 0 (size fields then untouched).
int r3i_image_info(const void *data, int64_t size, int *width, int *height);

// Decodes a PNG, JPEG or BMP file to RGBA.
uint8_t *r3i_image_decode(const void *data, int64_t size, int *width, int *height);

// Decodes one icon image as an icon resource stores it: a PNG, or a DIB (info header with
// doubled height, colour bits, then the 1-bit transparency mask).
uint8_t *r3i_image_decode_icon(const void *data, int64_t size, int *width, int *height);

// Writes RGBA rows (bottom_up: the last row first, as GL reads them) to a PNG file; 1 or 0.
int r3i_image_write_png(const char *path, const uint8_t *rgba, int width, int height,
                        int bottom_up);

// Reason of the last failure, "" when none.
const char *r3i_image_error();
