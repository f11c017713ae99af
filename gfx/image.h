// Images decoded from memory (BMP, ICO/CUR, PNG, JPEG) and the 2D drawing phase.
//
// Every reader checks sizes and bounds against the byte count it is given; damaged data gives
// 0 (with a one-line reason from image_last_error), never a crash or an abort.
#pragma once
#include <cstddef>
#include <cstdint>
#include "toolkit/objects.h"

// ---- decoded pixels -----------------------------------------------------------------------
// What an image handle points to. Rows run from the top; each pixel is 4 bytes in the order
// blue, green, red, alpha (alpha 255 for images without alpha).
struct ImageData {
    int width;       // pixels
    int height;      // pixels
    int depth;       // 24 (no alpha) or 32 (with alpha): what the source carried
    int flags;       // creation flags (IMAGE_FROM_*)
    uint8_t *pixels; // width * height * 4 bytes, B G R A
};

#define IMAGE_FROM_BMP     1
#define IMAGE_FROM_ICO     2
#define IMAGE_FROM_DECODER 3

// Largest accepted image side and pixel count: protects against absurd headers.
#define IMAGE_MAX_SIDE   16384
#define IMAGE_MAX_PIXELS (64 * 1024 * 1024)

// ---- decoders -----------------------------------------------------------------------------
// One registered format. check() decides whether the data is of this format and reads its
// header: 1 = image without alpha, 2 = with alpha, 0 = not this format (or damaged).
// decode() writes the pixels of the data last accepted by check() row by row from the top:
// row r starts at dest + r * pitch (pitch may be negative), 3 bytes per pixel (check result
// 1) or 4 (result 2), order blue, green, red (, alpha). It returns 1, or 0 on damaged data
// (rows not yet written stay as they were). decode(nullptr, 0) only drops what check kept.
// Both contain every decoder error.
struct ImageDecoder {
    const char *name; // "PNG", "JPEG"
    int (*check)(const uint8_t *data, size_t size, int *width, int *height);
    int (*decode)(uint8_t *dest, ptrdiff_t pitch);
};

void image_init();        // starts the image module (empties the decoder registry); idempotent
void image_shutdown();    // frees every image
void image_enable_png();  // registers the PNG decoder once (libpng)
void image_enable_jpeg(); // registers the JPEG decoder once (libjpeg)
const ImageDecoder *image_png_decoder();
const ImageDecoder *image_jpeg_decoder();
// Offers the data to the registered decoders in order; the first whose check accepts it
// decodes it into `out` (pixels allocated with mem_alloc, freed by image_data_free).
// Returns 1 on success, 0 when no decoder accepts the data or decoding fails.
int image_decode_registered(const uint8_t *data, size_t size, ImageData *out);
// The toolkit's own readers into `out`: bitmap files ("BM") and icon/cursor files.
int image_read_bmp(const uint8_t *data, size_t size, ImageData *out);
int image_read_ico(const uint8_t *data, size_t size, ImageData *out);
// Any of the above in the image_catch order: BMP, ICO/CUR, registered decoders.
int image_decode(const uint8_t *data, size_t size, ImageData *out);
// One image as an icon file or resource stores it: PNG bytes, or an info header whose height
// counts colour and mask rows, the colour rows, then the 1-bit mask (set = transparent).
int image_read_icon_image(const uint8_t *data, size_t size, ImageData *out);
// Width and height from the header alone: bitmap files, or what a registered decoder accepts.
// Returns 1, or 0 with a reason.
int image_measure(const uint8_t *data, size_t size, int *width, int *height);
// Off by default (the toolkit's image objects): PNG transparency entries and colour keys are
// dropped and the alpha bytes of plain 32-bit bitmaps are ignored. On: the first become an
// alpha channel (depth 32) and the second count unless they are all zero. Reset by
// image_shutdown.
void image_keep_transparency(int on);
void image_png_keep_transparency(int on); // the PNG decoder's share of the above
void image_data_free(ImageData *image);
const char *image_last_error(); // reason of the last failure, "" after a success

// ---- image objects ------------------------------------------------------------------------
// Decodes an image file held in memory (size bytes at data). Returns the image's native handle
// (a const ImageData *) for a static number, the image's handle for DYNAMIC_NUMBER; 0 on
// failure, leaving the number free.
intptr_t image_catch(objnum number, const void *data, size_t size);
intptr_t image_handle(objnum image);         // the native handle (const ImageData *), 0 if none
const ImageData *image_pixels(objnum image); // same, typed
int image_width(objnum image);               // -1 when missing
int image_height(objnum image);              // -1 when missing
int image_depth(objnum image);               // 24 or 32, -1 when missing
void image_free(objnum image);

// ---- drawing ------------------------------------------------------------------------------
#define DRAWING_KIND_WINDOW 1
#define DRAWING_KIND_BUFFER 7 // a 32-bit pixel buffer (the screen's back buffer)

// A drawing target. For DRAWING_KIND_BUFFER the pixels are 32-bit words with red in the low
// byte, green in the next, blue in the third (the toolkit's colour order), top byte 0.
struct DrawingOutput {
    int kind;                            // DRAWING_KIND_*
    intptr_t window;                     // window handle (kind 1), else 0
    intptr_t context;                    // the target's own context word
    void (*release)(DrawingOutput *out); // given back at drawing_stop, or nullptr
    uint32_t *pixels;                    // kind 7: first pixel of the top row
    int width;                           // kind 7: pixels
    int height;                          // kind 7: rows
    int pitch;                           // kind 7: 32-bit words from one row to the next
    int depth;                           // kind 7: 32
    int format;                          // kind 7: 7 (32-bit, no alpha)
};

// Ends a drawing phase in progress, then starts one on `output` with a black front colour.
// Returns the output's context word (non-zero), or 0 for a null or unusable output (no phase
// then).
intptr_t drawing_start(DrawingOutput *output);
// Ends the phase and gives the output back through its release routine.
void drawing_stop();
// Line from (x1, y1) to (x2, y2), both end points drawn, clipped to the target. colour: red
// in the low byte, green next, blue third; -1 = the front colour. No phase: nothing.
void draw_line(int x1, int y1, int x2, int y2, int colour = -1);
void draw_box(int x, int y, int w, int h, int colour = -1); // filled rectangle
