// The map view: tiles and the cursor outline in the frame buffer, the coordinate labels.
#include <cstring>

#include "gfx/image.h"
#include "payloads/pictures.h"
#include "src/map_view.h"
#include "tests/editor/editor_env.h"

// Adds two frame-buffer checks to EditorTest: whether a tile shows an object's icon, and whether a
// pixel has the cursor colour.
class MapViewTest : public EditorTest {
  protected:
    // 1 when the 16 x 16 tile at view column i, row j shows the icon of object `id`, leaving out
    // the pixels where the cursor outline may lie.
    static int tile_shows(int i, int j, int id) {
        ImageData icon = {};
        // A picture that fails to decode counts as not shown.
        if (!image_decode(picture_data(id), picture_size(id), &icon)) return 0;
        int same = 1;
        // Row 0 and column 0 are skipped because the outline of this tile, or of the tile to its
        // left or above, lies on them.
        for (int y = 1; y < 16; y++)
            for (int x = 1; x < 16; x++) {
                // Four bytes per icon pixel, icon.width pixels per row.
                const uint8_t *p = icon.pixels + 4 * (y * icon.width + x);
                uint32_t want = p[2] | (p[1] << 8) | (p[0] << 16); // B G R A -> red low
                if ((pixel(16 * i + x, 16 * j + y) & 0xFFFFFF) != want) same = 0;
            }
        image_data_free(&icon);
        return same;
    }
    // Compares the low 24 bits with CURSOR_COLOUR, ignoring the top byte.
    static int blue(int x, int y) { return (pixel(x, y) & 0xFFFFFF) == CURSOR_COLOUR; }
};

TEST_F(MapViewTest, CursorOutlineIsSeventeenPixelsAroundThePointersTile) {
    // Pixel (100, 50) is tile (6, 3), pixels 96 to 111 by 48 to 63; the outline reaches one
    // further, to 112 and 64.
    point(100, 50);
    pass();
    for (int k = 0; k <= 16; k++) {
        EXPECT_TRUE(blue(96 + k, 48)) << k;
        EXPECT_TRUE(blue(96 + k, 64)) << k;
        EXPECT_TRUE(blue(96, 48 + k)) << k;
        EXPECT_TRUE(blue(112, 48 + k)) << k;
    }
    EXPECT_FALSE(blue(95, 48));
    EXPECT_FALSE(blue(113, 48));
    EXPECT_FALSE(blue(100, 55)); // inside stays the tile
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 6");
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: 3");
}

TEST_F(MapViewTest, NewMapShowsTreesAlongTheEdgesAndWeedInside) {
    // Outside the window the cursor sits on tile (0, 0), clear of the tiles checked here.
    point(-1, -1);
    pass();
    EXPECT_TRUE(tile_shows(0, 5, OBJ_TREE));
    EXPECT_TRUE(tile_shows(5, 0, OBJ_TREE));
    EXPECT_TRUE(tile_shows(5, 5, OBJ_WEED));
    EXPECT_FALSE(tile_shows(5, 5, OBJ_TREE));
    // View column 39 is map column 60 + 39 = 99 and row 29 is 70 + 29 = 99, the last of the 100 x
    // 100 map; (38, 28) is map cell (98, 98), inside.
    g_map.edit.view_x = 60;
    g_map.edit.view_y = 70;
    pass();
    EXPECT_TRUE(tile_shows(39, 5, OBJ_TREE));
    EXPECT_TRUE(tile_shows(5, 29, OBJ_TREE));
    EXPECT_TRUE(tile_shows(38, 28, OBJ_WEED));
}

TEST_F(MapViewTest, PaintedTileShowsItsIcon) {
    pick(OBJ_KNIGHT2);
    // Pixel (116, 148) lies in tile (7, 9).
    left_click(16 * 7 + 4, 16 * 9 + 4);
    point(-1, -1);
    pass();
    EXPECT_TRUE(tile_shows(7, 9, OBJ_KNIGHT2));
}

TEST_F(MapViewTest, PointerOutsideTheWindowPutsTheCursorOnTheTopLeftTile) {
    g_map.edit.view_x = 12;
    g_map.edit.view_y = 34;
    point(-1, -1);
    pass();
    EXPECT_TRUE(blue(0, 0));
    EXPECT_TRUE(blue(16, 16));
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 12");
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: 34");
}

TEST_F(MapViewTest, BottomRightPointerWithAnOffset) {
    g_map.edit.view_x = 10;
    g_map.edit.view_y = 20;
    point(639, 479);
    pass();
    // (639, 479) is tile (39, 29), whose outline starts at (624, 464); the labels add the offset:
    // 39 + 10 and 29 + 20 give 49.
    EXPECT_TRUE(blue(624, 464));
    EXPECT_TRUE(blue(639, 464));
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 49");
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: 49");
}

TEST_F(MapViewTest, LockedCellKeepsCursorAndLabels) {
    right_click(40, 40);
    point(500, 300);
    pass();
    // The outline stays on tile (2, 2), locked at (40, 40), and does not follow the pointer to
    // tile (500 / 16, 300 / 16) = (31, 18).
    EXPECT_TRUE(blue(32, 32));
    EXPECT_FALSE(blue(496, 288));
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 2");
}

TEST_F(MapViewTest, EveryPassPresentsOneFrame) {
    // Each pass presents exactly one frame.
    int before = screen_present_count();
    passes(3);
    EXPECT_EQ(screen_present_count(), before + 3);
}
