// The editor's embedded pictures: formats, sizes and that the 29 icons can be told apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "payloads/pictures.h"
#include "tests/assets/image_decode.h"

static DecodedPng icon(int number) {
    return decode_png(picture_data(number), size_t(picture_size(number)));
}

TEST(Pictures, EveryIconIsA16By16RgbaPng) {
    for (int n = 0; n < 29; n++) {
        SCOPED_TRACE(n);
        ASSERT_NE(picture_data(n), nullptr);
        ASSERT_GT(picture_size(n), 8);
        DecodedPng png = icon(n);
        ASSERT_EQ(png.ok, 1);
        EXPECT_EQ(png.width, 16);
        EXPECT_EQ(png.height, 16);
        EXPECT_EQ(png.bit_depth, 8);
        EXPECT_EQ(png.color_type, 6 /* RGBA */);
    }
}

// Icons are tiles of the map: fully opaque, with grass showing around the subject.
TEST(Pictures, IconsAreOpaqueTilesOnGrass) {
    for (int n = 0; n < 29; n++) {
        SCOPED_TRACE(n);
        DecodedPng png = icon(n);
        ASSERT_EQ(png.ok, 1);
        int green = 0;
        for (size_t i = 0; i < png.rgba.size(); i += 4) {
            EXPECT_EQ(png.rgba[i + 3], 255);
            int r = png.rgba[i], g = png.rgba[i + 1], b = png.rgba[i + 2];
            if (g > r + 30 && g > b + 30) green++;
        }
        EXPECT_GE(green, 256 / 8);
    }
}

// Two icons that differ in a handful of pixels could not be told apart on the palette.
TEST(Pictures, AllIconsClearlyDiffer) {
    DecodedPng all[29];
    for (int n = 0; n < 29; n++) all[n] = icon(n);
    for (int a = 0; a < 29; a++) {
        for (int b = a + 1; b < 29; b++) {
            int different = 0;
            for (size_t i = 0; i < all[a].rgba.size(); i += 4)
                if (std::memcmp(&all[a].rgba[i], &all[b].rgba[i], 3) != 0) different++;
            EXPECT_GE(different, 40) << "icons " << a << " and " << b;
        }
    }
}

TEST(Pictures, AboutCardIsA512By256ColourJfif) {
    DecodedJpeg jpeg =
        decode_jpeg(picture_data(PICTURE_ABOUT), size_t(picture_size(PICTURE_ABOUT)));
    ASSERT_EQ(jpeg.ok, 1);
    EXPECT_EQ(jpeg.width, 512);
    EXPECT_EQ(jpeg.height, 256);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_EQ(jpeg.jfif, 1);
    // A card with a picture and text on it, not a flat fill.
    double sum = 0, sum2 = 0;
    for (uint8_t v : jpeg.rgb) sum += v, sum2 += double(v) * v;
    double n = double(jpeg.rgb.size());
    EXPECT_GT(std::sqrt(sum2 / n - (sum / n) * (sum / n)), 20.0);
}

TEST(Pictures, NumbersOutsideTheTableGiveNothing) {
    for (int n : {-1, 30, 1000, -2147483647 - 1}) {
        EXPECT_EQ(picture_data(n), nullptr) << n;
        EXPECT_EQ(picture_size(n), 0) << n;
    }
}
