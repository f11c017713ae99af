// The frame buffer without a window: clearing, sprites, lines, pacing switch.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/image.h"
#include "gfx/screen.h"
#include "tests/support/image_fixtures.h"

namespace {

const uint32_t kSprite = 0x00123456; // red 0x56, green 0x34, blue 0x12

// A w x h bitmap file of one colour (red in the low byte).
std::vector<uint8_t> solid_bmp(int w, int h, uint32_t colour) {
    std::vector<uint8_t> rows;
    int stride = (w * 3 + 3) & ~3;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++)
            rows.insert(rows.end(),
                        {(uint8_t)(colour >> 16), (uint8_t)(colour >> 8), (uint8_t)colour});
        rows.resize((size_t)(y + 1) * stride, 0);
    }
    return make_bmp(w, h, 24, rows, {}, 0);
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sprite_init();
        screen_set_pacing(0);
        ASSERT_EQ(screen_open_offscreen(640, 480), 1);
        std::vector<uint8_t> bmp = solid_bmp(16, 16, kSprite);
        ASSERT_NE(sprite_catch(0, bmp.data(), bmp.size()), 0);
    }
    void TearDown() override { sprite_shutdown(); }

    uint32_t at(int x, int y) const { return screen_pixels()[y * 640 + x]; }
    // Pixels of the given colour in the frame.
    int count(uint32_t colour) const {
        int n = 0;
        for (int i = 0; i < 640 * 480; i++) n += screen_pixels()[i] == colour;
        return n;
    }
};

TEST_F(ScreenTest, ClearKeepsRedInTheLowByte) {
    screen_clear(255);
    const uint8_t *bytes = (const uint8_t *)screen_pixels();
    EXPECT_EQ(bytes[0], 255); // red
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(count(0xFF), 640 * 480);
    screen_clear(0xFF0000); // blue
    EXPECT_EQ(((const uint8_t *)screen_pixels())[2], 255);
}

TEST_F(ScreenTest, SpriteClippingAtTheRightEdge) {
    struct Case {
        int x, y;
        int drawn;   // pixels of the sprite that land on the screen
        int first_x; // a pixel that must be the sprite's
        int first_y;
    } cases[] = {
        {0, 0, 256, 0, 0},                                   // fully inside
        {632, 0, 128, 639, 15},                              // left half visible
        {640, 0, 0, -1, -1},                                 // just outside: nothing
        {-8, -8, 64, 7, 7},                                  // bottom-right quarter
        {300, 472, 128, 300, 479},   {100000, 5, 0, -1, -1}, // far away costs nothing
        {-2147483647, 0, 0, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        screen_clear(0);
        sprite_display(0, c.x, c.y);
        EXPECT_EQ(count(kSprite), c.drawn);
        if (c.first_x >= 0) {
            EXPECT_EQ(at(c.first_x, c.first_y), kSprite);
        }
    }
}

TEST_F(ScreenTest, SpriteIsAnOpaqueCopyEvenWithTransparentPixels) {
    // A 32-bit bitmap whose alpha bytes are 0 still covers what was there.
    std::vector<uint8_t> rows = {0x11, 0x22, 0x33, 0x00};
    std::vector<uint8_t> bmp = make_bmp(1, 1, 32, rows, {}, 0);
    ASSERT_NE(sprite_catch(1, bmp.data(), bmp.size()), 0);
    screen_clear(0xFFFFFF);
    sprite_display(1, 10, 10);
    EXPECT_EQ(at(10, 10), 0x00112233u);
}

TEST_F(ScreenTest, MissingSpriteOrScreenDrawsNothing) {
    screen_clear(0);
    sprite_display(55, 0, 0);
    EXPECT_EQ(count(0), 640 * 480);
    EXPECT_EQ(sprite_width(55), -1);
    EXPECT_EQ(sprite_catch(2, "nonsense", 8), 0);
    EXPECT_EQ(sprite_width(2), -1);
    screen_close();
    sprite_display(0, 0, 0); // no screen: nothing, no crash
    EXPECT_EQ(screen_pixels(), nullptr);
    EXPECT_EQ(screen_output(), nullptr);
}

TEST_F(ScreenTest, LinesIncludeBothEndPointsAndMinusOneIsTheFrontColour) {
    screen_clear(0xFFFFFF);
    ASSERT_NE(drawing_start(screen_output()), 0);
    draw_line(0, 0, 3, 0, 0x0000FF);
    draw_line(10, 10, 10, 12, -1); // front colour: black
    draw_line(20, 20, 16, 16, 0x00FF00);
    drawing_stop();
    for (int x = 0; x <= 3; x++) EXPECT_EQ(at(x, 0), 0x0000FFu) << x;
    EXPECT_EQ(at(4, 0), 0xFFFFFFu);
    for (int y = 10; y <= 12; y++) EXPECT_EQ(at(10, y), 0u) << y;
    EXPECT_EQ(at(10, 13), 0xFFFFFFu);
    for (int i = 16; i <= 20; i++) EXPECT_EQ(at(i, i), 0x00FF00u) << i;
    EXPECT_EQ(count(0x0000FF) + count(0) + count(0x00FF00), 4 + 3 + 5);
}

TEST_F(ScreenTest, LinesAreClippedAndDrawingNeedsAPhase) {
    screen_clear(0);
    draw_line(0, 0, 10, 0, 0xFFFFFF); // no phase: nothing
    EXPECT_EQ(count(0xFFFFFF), 0);
    drawing_start(screen_output());
    draw_line(630, 5, 700, 5, 0xFFFFFF);                    // runs off the right edge
    draw_line(-2000000000, 100, 2000000000, 100, 0x00FF00); // absurd ends: one clipped row
    drawing_stop();
    EXPECT_EQ(count(0xFFFFFF), 10);
    EXPECT_EQ(count(0x00FF00), 640);
    draw_line(0, 200, 5, 200, 0xFF); // after the phase: nothing
    EXPECT_EQ(count(0xFF), 0);
}

TEST_F(ScreenTest, FlipKeepsTheFrameAndCountsPresents) {
    screen_clear(0x0000FF);
    screen_flip(1); // pacing is off: returns at once
    ASSERT_NE(screen_last_frame(), nullptr);
    EXPECT_EQ(screen_last_frame()[1234], 0x0000FFu);
    screen_clear(0);
    EXPECT_EQ(screen_last_frame()[1234], 0x0000FFu); // the shown frame is not the one drawn
    screen_flip(0);
    EXPECT_EQ(screen_last_frame()[1234], 0u);
    EXPECT_EQ(screen_present_count(), 2);
}

} // namespace
