// Look-up of the pictures that pictures.S pulls in with .incbin.
#include "payloads/pictures.h"

// Laid down by pictures.S: the 30 files back to back after mv_pictures_base, and 31 offsets
// from that base (the last one is the end of the final file).
extern "C" const unsigned char mv_pictures_base[];
extern "C" const int mv_picture_offsets[PICTURE_COUNT + 1];

const unsigned char *picture_data(int number) {
    if (number < 0 || number >= PICTURE_COUNT) return nullptr;
    return mv_pictures_base + mv_picture_offsets[number];
}

int picture_size(int number) {
    if (number < 0 || number >= PICTURE_COUNT) return 0;
    return mv_picture_offsets[number + 1] - mv_picture_offsets[number];
}
