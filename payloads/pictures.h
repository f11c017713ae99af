// The editor's 30 embedded pictures: 0..28 the object icons (PNG, 16 x 16, 8-bit RGBA, the
// object id equals the number), 29 the About card (JPEG, JFIF, 512 x 256, 3 components).
// The application icon (PNG, 48 x 48, 8-bit RGBA) has accessors of its own.
#pragma once

constexpr int PICTURE_COUNT = 30; // numbers 0..29
constexpr int PICTURE_ABOUT = 29; // the About card

// The encoded file of picture `number`, or null for a number outside 0..29.
const unsigned char *picture_data(int number);

// Its size in bytes, or 0 for a number outside 0..29.
int picture_size(int number);

// The application icon's PNG file and its size in bytes (never null, never 0).
const unsigned char *app_icon_data();
int app_icon_size();
