// The engine's image reader: every format it takes still decodes, and damaged files that would
// make its PNG and JPEG decoder read or write outside its tables, or grow without end, are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image_codec.h"

static std::vector<uint8_t> seed(const std::string &name) {
    std::ifstream in(std::string(MV_TEST_SEEDS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(EngineImageCodec, EveryFormatDecodesToItsSize) {
    struct {
        const char *file;
        int width, height;
    } cases[] = {{"rgba.png", 2, 2},         {"grey16.png", 2, 1},       {"interlaced.png", 9, 7},
                 {"palette_trns.png", 3, 2}, {"progressive.jpg", 17, 9}, {"cmyk.jpg", 8, 8},
                 {"bmp4.bmp", 5, 4},         {"bmp8_topdown.bmp", 3, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> data = seed(c.file);
        ASSERT_FALSE(data.empty());
        int w = 0, h = 0;
        uint8_t *rgba = r3i_image_decode(data.data(), (int64_t)data.size(), &w, &h);
        ASSERT_NE(rgba, nullptr) << r3i_image_error();
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        free(rgba);
    }
}

// Damaged Huffman tables are refused from the header check on, before any decoding: the decoder
// would use them to index its tables.
TEST(EngineImageCodec, DamagedHuffmanTablesAreRefusedBeforeDecoding) {
    const char *cases[] = {"dht_too_many_codes.jpg", "dht_counts_past_the_end.jpg",
                           "scan_with_undefined_table.jpg"};
    for (const char *file : cases) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> data = seed(file);
        ASSERT_FALSE(data.empty());
        int w = 0, h = 0;
        EXPECT_EQ(r3i_image_info(data.data(), (int64_t)data.size(), &w, &h), 0);
        EXPECT_STRNE(r3i_image_error(), "");
        uint8_t *rgba = r3i_image_decode(data.data(), (int64_t)data.size(), &w, &h);
        EXPECT_EQ(rgba, nullptr);
        free(rgba);
    }
}

// A tiny PNG whose compressed data inflates far past what its 9 x 7 pixels need.
TEST(EngineImageCodec, AnInflationBombIsRefused) {
    std::vector<uint8_t> data = seed("inflates_past_its_size.png");
    ASSERT_FALSE(data.empty());
    int w = 0, h = 0;
    uint8_t *rgba = r3i_image_decode(data.data(), (int64_t)data.size(), &w, &h);
    EXPECT_EQ(rgba, nullptr);
    free(rgba);
}
