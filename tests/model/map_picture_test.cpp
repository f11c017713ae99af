// The map as a picture: a known map drawn at the map view's 16 pixels a cell is made of exactly
// the editor's tiles, smaller cells are the tiles' averages, ids without a tile stay black,
// absurd sizes are refused, and the PNG is written whole or not at all.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "payloads/pictures.h"
#include "src/map_picture.h"
#include "tests/support/temp_folder.h"

namespace {

struct Rgb {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> px; // RGB rows
};

// libpng's own simplified reader, independent of the editor's decoders.
Rgb png_read(const void *data, size_t size) {
    Rgb out;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return out;
    image.format = PNG_FORMAT_RGB;
    out.px.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) return Rgb();
    out.width = (int32_t)image.width;
    out.height = (int32_t)image.height;
    return out;
}

Rgb tile(int32_t id) {
    return png_read(picture_data(id), (size_t)picture_size(id));
}

const uint8_t *at(const Rgb &p, int32_t x, int32_t y) {
    return &p.px[((size_t)y * p.width + x) * 3];
}

class MapPictureTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(map_start());
        std::memset(g_map.cells, 0, sizeof(MapCell) * MAP_CELL_COUNT);
        map_new(50, 50);
        // Every object once along the diagonal band, and two ids without a tile.
        for (int32_t id = 0; id < OBJECT_ID_COUNT; id++)
            map_cell(id + 3, id / 2 + 5)->object_id = id;
        map_cell(40, 40)->object_id = 29;
        map_cell(41, 40)->object_id = -7;
    }
};

TEST_F(MapPictureTest, SixteenPixelsACellAreTheEditorsTiles) {
    MapPicture pic;
    std::string why;
    ASSERT_TRUE(map_picture_draw(&g_map, 16, &pic, &why)) << why;
    std::string path = dir + "/map.png";
    ASSERT_TRUE(map_picture_write(&pic, path.c_str(), &why)) << why;
    std::string bytes = read_all(path);
    Rgb out = png_read(bytes.data(), bytes.size());
    ASSERT_EQ(out.width, 800);
    ASSERT_EQ(out.height, 800);
    int mismatches = 0;
    for (int32_t cx = 0; cx < 50; cx++) {
        for (int32_t cy = 0; cy < 50; cy++) {
            int32_t id = map_cell(cx, cy)->object_id;
            Rgb t = id >= 0 && id < OBJECT_ID_COUNT ? tile(id) : Rgb();
            for (int32_t y = 0; y < 16; y++)
                for (int32_t x = 0; x < 16; x++) {
                    const uint8_t *got = at(out, cx * 16 + x, cy * 16 + y);
                    uint8_t black[3] = {0, 0, 0};
                    const uint8_t *want = t.width ? at(t, x, y) : black;
                    mismatches += std::memcmp(got, want, 3) != 0;
                }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// One pixel a cell is the tile's mean colour; four pixels average each 4 x 4 block.
TEST_F(MapPictureTest, SmallerCellsAverageTheTile) {
    for (int32_t cell : {1, 4}) {
        MapPicture pic;
        std::string why;
        ASSERT_TRUE(map_picture_draw(&g_map, cell, &pic, &why)) << why;
        ASSERT_EQ(pic.width, 50 * cell);
        int32_t k = 16 / cell;
        for (int32_t id : {OBJ_TREE, OBJ_KNIGHT, OBJ_STONE_BOX}) {
            Rgb t = tile(id);
            int32_t cx = id + 3, cy = id / 2 + 5;
            for (int32_t j = 0; j < cell; j++)
                for (int32_t i = 0; i < cell; i++)
                    for (int c = 0; c < 3; c++) {
                        int sum = 0;
                        for (int32_t y = j * k; y < (j + 1) * k; y++)
                            for (int32_t x = i * k; x < (i + 1) * k; x++) sum += at(t, x, y)[c];
                        int want = (sum + k * k / 2) / (k * k);
                        size_t p = (((size_t)cy * cell + j) * pic.width + cx * cell + i) * 3 + c;
                        EXPECT_EQ(pic.rgb[p], want) << "id " << id << " cell " << cell;
                    }
        }
    }
}

TEST_F(MapPictureTest, AbsurdSizesAreRefusedWithAWayOut) {
    EXPECT_EQ(map_picture_size_problem(2048, 2048, 4), "");
    std::string why = map_picture_size_problem(2048, 2048, 16);
    EXPECT_NE(why.find("32768 x 32768"), std::string::npos) << why;
    EXPECT_NE(why.find("--cell 4 or less"), std::string::npos) << why;
    EXPECT_NE(map_picture_size_problem(50, 50, 0), "");
    EXPECT_NE(map_picture_size_problem(50, 50, MAP_PICTURE_CELL_MAX + 1), "");
    map_new(2048, 2048);
    MapPicture pic;
    EXPECT_FALSE(map_picture_draw(&g_map, 16, &pic, &why));
    EXPECT_TRUE(pic.rgb.empty());
}

// A picture fitted for a thumbnail keeps its shape within the box.
TEST_F(MapPictureTest, FitShrinksWithinTheBox) {
    map_new(200, 100);
    MapPicture pic;
    std::string why;
    ASSERT_TRUE(map_picture_draw(&g_map, 1, &pic, &why)) << why;
    map_picture_fit(&pic, 64);
    EXPECT_LE(pic.width, 64);
    EXPECT_LE(pic.height, 64);
    EXPECT_EQ(pic.width, 2 * pic.height);
    EXPECT_EQ(pic.rgb.size(), (size_t)pic.width * pic.height * 3);
}

// A failed write leaves the file that was there.
TEST_F(MapPictureTest, AFailedWriteKeepsTheOldFile) {
    MapPicture pic;
    std::string why;
    ASSERT_TRUE(map_picture_draw(&g_map, 1, &pic, &why));
    std::string path = dir + "/old.png";
    write_all(path, "old");
    MapPicture empty;
    EXPECT_FALSE(map_picture_write(&empty, path.c_str(), &why));
    EXPECT_EQ(read_all(path), "old");
    EXPECT_FALSE(map_picture_write(&pic, (dir + "/no/such/folder/x.png").c_str(), &why));
}

} // namespace
