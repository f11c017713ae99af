// The windowed screen: a software frame buffer shown in a child area of a host window, and the
// sprites (opaque pictures) the map view draws on it every frame.
//
// Pixels of the frame buffer are 32-bit words with red in the low byte, green in the next,
// blue in the third (the toolkit's colour order) and the top byte 0. Tests read them through
// screen_pixels().
#pragma once
#include <cstddef>
#include <cstdint>
#include "toolkit/objects.h"
#include "gfx/image.h"

#define SCREEN_DEFAULT_RATE 60 // frames per second screen_flip paces to

// Starts the sprite module. Returns 1 the first time, 0 on later calls.
int sprite_init();
// Closes the screen and frees every sprite.
void sprite_shutdown();

// Opens the screen as a child area at (x, y) of the host window's client area (host: a
// window_handle), width x height pixels. With auto_stretch the area follows the host's client
// size minus the right and bottom margins. Closes any screen already open first. Returns 1,
// or 0 on a null host, a host that is not a toolkit window, or a size below 1.
int screen_open_windowed(intptr_t host, int x, int y, int width, int height, int auto_stretch,
                         int right_margin, int bottom_margin);
// Opens the frame buffer without any window (tests, command-line rendering). Returns 1 or 0.
int screen_open_offscreen(int width, int height);
void screen_close();
int screen_width();                  // frame buffer width, 0 when closed
int screen_height();                 // frame buffer height, 0 when closed
const uint32_t *screen_pixels();     // the frame being drawn (row pitch = screen_width)
const uint32_t *screen_last_frame(); // the frame presented last (what an expose shows)

// Fills the frame buffer with the colour (red in the low byte). No screen: nothing.
void screen_clear(int colour);
// The frame buffer as a drawing target (gfx/image.h); drawing lands above the sprites drawn so
// far this frame. nullptr when no screen is open.
DrawingOutput *screen_output();
// Presents the frame: copies it to the visible area. With `wait` (the editor's mode) the call
// first waits for the next 1/60 s tick since the previous flip, unless pacing is off.
void screen_flip(int wait = 1);
// Turns the 60 Hz pacing on (1, the default) or off (0: tests, benchmarks).
void screen_set_pacing(int on);
int screen_present_count(); // frames presented since the screen opened (for tests)

// ---- sprites ------------------------------------------------------------------------------
// Makes a sprite from an image file held in memory: bitmap files directly, anything else
// through the registered decoders (image_enable_png / image_enable_jpeg). Returns the handle
// (static number: a non-zero native handle; DYNAMIC_NUMBER: the sprite's handle); 0 on failure
// with the number left free.
intptr_t sprite_catch(objnum number, const void *data, size_t size);
// Makes a sprite from an image already decoded (copies its pixels).
intptr_t sprite_from_image(objnum number, const ImageData *image);
// Opaque copy of the sprite with its top-left corner at (x, y), clipped to the screen. A sprite
// wholly outside costs nothing; a missing sprite or screen: nothing.
void sprite_display(objnum sprite, int x, int y);
void sprite_free(objnum sprite);
int sprite_width(objnum sprite); // -1 when missing
