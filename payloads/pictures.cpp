// Look-up of the pictures that pictures.S pulls in with .incbin.
#include "payloads/pictures.h"

// Laid down by pictures.S: the 30 files back to back after mv_pictures_base, and 31 offsets
// from that base (the last one is the end of the final file).
extern "C" const unsigned char mv_pictures_base[];
extern "C" const int mv_picture_offsets[PICTURE_COUNT + 1];
// The application icon's file, between these two labels.
extern "C" const unsigned char mv_app_icon_start[];
extern "C" const unsigned char mv_app_icon_end[];

const unsigned char *picture_data(int number) {
    if (number < 0 || number >= PICTURE_COUNT) return nullptr;
    return mv_pictures_base + mv_picture_offsets[number];
}

int picture_size(int number) {
    if (number < 0 || number >= PICTURE_COUNT) return 0;
    return mv_picture_offsets[number + 1] - mv_picture_offsets[number];
}

const unsigned char *app_icon_data() {
    return mv_app_icon_start;
}

int app_icon_size() {
    return int(mv_app_icon_end - mv_app_icon_start);
}
