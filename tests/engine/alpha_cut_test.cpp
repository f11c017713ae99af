// Which parts may drop the alpha test: the lowest alpha of a texture, and the decision over the
// lowest texture, colour and tint alphas (a part that might lose a pixel keeps the test).
#include <gtest/gtest.h>

#include <vector>

#include "engine/alpha_cut.h"

namespace {

TEST(AlphaCut, TheLowestAlphaOfATextureIsFound) {
    struct {
        std::vector<uint8_t> rgba;
        int expected;
    } cases[] = {
        {{}, 255},
        {{10, 20, 30, 255}, 255},
        {{0, 0, 0, 255, 9, 9, 9, 254}, 254},
        {{9, 9, 9, 200, 0, 0, 0, 0, 1, 1, 1, 255}, 0},
        {{255, 255, 255, 255, 255, 255, 255, 127}, 127},
    };
    for (const auto &c : cases)
        EXPECT_EQ(alpha_min(c.rgba.data(), c.rgba.size() / 4), c.expected) << c.rgba.size();
}

TEST(AlphaCut, OnlyPartsThatCanNeverLoseAPixelSkipTheTest) {
    struct {
        int texture, colour, tint, cut_free;
    } cases[] = {
        {255, 255, 255, 1}, // an opaque picture, an opaque material, no fading
        {0, 255, 255, 0},   // leaves: holes in the picture
        {127, 255, 255, 0}, // just below a half
        {128, 255, 255, 0}, // just above, but within what filtering may round away
        {140, 255, 255, 1}, {255, 0, 255, 0}, // an invisible material stays invisible
        {255, 255, 100, 0},                   // a faded tint may cut
        {200, 200, 255, 1},                   // 0.62
        {180, 180, 255, 0},                   // 0.498: below a half
        {255, 255, 254, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(alpha_cut_free(c.texture, c.colour, c.tint), c.cut_free)
            << c.texture << " " << c.colour << " " << c.tint;
}

} // namespace
