// The painting tools on the model: bucket fills at the map's edges and corners, 4-way only;
// rectangle fills; the creature limit and the single start for every tool; the picker.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/map_history.h"
#include "src/map_model.h"
#include "src/map_tools.h"

namespace {

const PaintObject WOLF = {OBJ_WOLF, 100, 100};
const PaintObject WALL = {OBJ_WALL, 0, 0};
const PaintObject START = {OBJ_START, 7, 8};

class MapToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(map_start());
        std::memset(g_map.cells, 0, sizeof(MapCell) * MAP_CELL_COUNT);
        map_new(60, 50); // trees round the edge, weed inside, weed beyond the edge too
    }
    // Cells of the array (map and beyond, up to 70 x 60) holding the id.
    static int64_t count_near(int32_t id) {
        int64_t n = 0;
        for (int32_t x = 0; x < 70; x++)
            for (int32_t y = 0; y < 60; y++) n += map_cell(x, y)->object_id == id;
        return n;
    }
};

// ---- Bucket fill --------------------------------------------------------------------------------

TEST_F(MapToolsTest, BucketFillStaysInsideTheMapAtEveryEdge) {
    // Open the tree border at each side, so that the weed inside touches the map's edge where the
    // array's weed beyond it would carry on.
    struct Case {
        const char *where;
        int32_t open_x, open_y; // border cell turned into weed
        int32_t click_x, click_y;
    } cases[] = {
        {"right edge", 59, 20, 59, 20}, {"bottom edge", 30, 49, 30, 49}, {"top edge", 30, 0, 30, 0},
        {"left edge", 0, 20, 0, 20},    {"corner", 59, 49, 30, 25},
    };
    for (const Case &c : cases) {
        SetUp();
        map_set_object(c.open_x, c.open_y, OBJ_WEED);
        if (std::string(c.where) == "corner") map_set_object(58, 49, OBJ_WEED);
        int64_t inside = map_count_object(OBJ_WEED, 0);
        FillResult r = tool_flood_fill(c.click_x, c.click_y, WALL);
        EXPECT_EQ(r.painted, inside) << c.where;
        EXPECT_EQ(r.stopped, 0) << c.where;
        EXPECT_EQ(map_count_object(OBJ_WALL, 0), inside) << c.where;
        EXPECT_EQ(map_cell(60, c.open_y)->object_id, OBJ_WEED) << c.where << ": beyond the map";
        EXPECT_EQ(map_cell(c.open_x, 50)->object_id, OBJ_WEED) << c.where << ": beyond the map";
    }
}

TEST_F(MapToolsTest, BucketFillOfTheBorderFollowsItRoundTheMap) {
    FillResult r = tool_flood_fill(0, 0, WALL);
    EXPECT_EQ(r.painted, 2 * 60 + 2 * 48);
    EXPECT_EQ(map_count_object(OBJ_TREE, 0), 0);
    EXPECT_EQ(map_count_object(OBJ_WEED, 0), 58 * 48); // the inside is another area
}

TEST_F(MapToolsTest, BucketFillJoinsSidesButNotCorners) {
    // A wall line splits the inside; two wall cells touch only at a corner.
    for (int32_t y = 1; y < 49; y++) map_set_object(20, y, OBJ_WALL);
    map_set_object(10, 10, OBJ_WALL);
    map_set_object(11, 11, OBJ_WALL);
    FillResult r = tool_flood_fill(10, 10, WOLF);
    EXPECT_EQ(r.painted, 1);
    r = tool_flood_fill(5, 5, {OBJ_BUSH, 0, 0});
    EXPECT_EQ(r.painted, 19 * 48 - 2); // left of the line, less the wolf and the other wall
    EXPECT_EQ(map_cell(21, 5)->object_id, OBJ_WEED);
    EXPECT_EQ(map_cell(11, 11)->object_id, OBJ_WALL);
}

TEST_F(MapToolsTest, BucketFillOnTheSameObjectOrOffTheMapDoesNothing) {
    EXPECT_EQ(tool_flood_fill(0, 0, {OBJ_TREE, 5, 5}).painted, 0);
    EXPECT_EQ(map_cell(0, 0)->long1, 0);
    EXPECT_EQ(tool_flood_fill(60, 10, WALL).painted, 0);
    EXPECT_EQ(tool_flood_fill(-1, 10, WALL).painted, 0);
    EXPECT_EQ(count_near(OBJ_WALL), 0);
    EXPECT_EQ(history_undo_count(), 0);
}

// ---- The creature limit and the single start, for every tool ------------------------------------

TEST_F(MapToolsTest, FillsPaintUpToTheCreatureLimitAndSaySo) {
    struct Case {
        int wolves_before; // already in the map
        int area;          // cells the fill covers (a 10-wide block)
        int64_t painted;
        int stopped;
    } cases[] = {{0, 100, 100, 0}, {400, 100, 100, 0}, {450, 100, 50, 1},
                 {499, 10, 1, 1},  {500, 10, 0, 1},    {0, 600, 500, 1}};
    for (int rect = 0; rect < 2; rect++)
        for (const Case &c : cases) {
            SetUp();
            map_new(200, 200);
            for (int i = 0; i < c.wolves_before; i++) map_set_object(150 + i % 40, 1 + i / 40, 8);
            // The fill area: a block of weed walled in, 10 columns wide.
            int32_t rows = c.area / 10;
            for (int32_t x = 9; x <= 20; x++) map_set_object(x, 9, OBJ_WALL);
            for (int32_t x = 9; x <= 20; x++) map_set_object(x, 10 + rows, OBJ_WALL);
            for (int32_t y = 9; y <= 10 + rows; y++) {
                map_set_object(9, y, OBJ_WALL);
                map_set_object(20, y, OBJ_WALL);
            }
            FillResult r =
                rect ? tool_fill_rect(10, 10, 19, 9 + rows, WOLF) : tool_flood_fill(12, 12, WOLF);
            std::string what = (rect ? "rect " : "bucket ") + std::to_string(c.wolves_before) +
                               "+" + std::to_string(c.area);
            EXPECT_EQ(r.painted, c.painted) << what;
            EXPECT_EQ(r.stopped, c.stopped) << what;
            EXPECT_EQ(map_count_object(OBJ_WOLF, 0), c.wolves_before + c.painted) << what;
            EXPECT_LE(map_count_object(OBJ_WOLF, 0), LIMITED_OBJECT_MAX) << what;
        }
}

TEST_F(MapToolsTest, EveryToolLeavesOneStartCell) {
    tool_paint_cell(5, 5, START);
    tool_fill_rect(10, 10, 20, 20, START);
    EXPECT_EQ(map_count_object(OBJ_START, 0), 1);
    EXPECT_EQ(map_cell(10, 10)->object_id, OBJ_START); // the corner the drag started from
    EXPECT_EQ(map_cell(5, 5)->object_id, OBJ_WEED);
    FillResult r = tool_flood_fill(30, 30, START);
    EXPECT_EQ(r.painted, 1);
    EXPECT_EQ(r.stopped, 1);
    EXPECT_EQ(map_count_object(OBJ_START, 0), 1);
    EXPECT_EQ(map_cell(30, 30)->object_id, OBJ_START);
    EXPECT_EQ(map_cell(30, 30)->long1, 7);
}

TEST_F(MapToolsTest, RectangleCornersInAnyOrderClippedToTheMap) {
    struct Case {
        int32_t x0, y0, x1, y1;
        int64_t painted;
    } cases[] = {{5, 5, 9, 7, 15}, {9, 7, 5, 5, 15}, {55, 45, 80, 90, 5 * 5}, {-5, -5, 0, 0, 1}};
    for (const Case &c : cases) {
        SetUp();
        FillResult r = tool_fill_rect(c.x0, c.y0, c.x1, c.y1, WALL);
        EXPECT_EQ(r.painted, c.painted) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        EXPECT_EQ(count_near(OBJ_WALL), c.painted);
    }
}

TEST_F(MapToolsTest, RectangleLeavesCellsOfTheObjectWithTheirValues) {
    map_set_object(6, 6, OBJ_WOLF);
    map_cell(6, 6)->long1 = 33;
    FillResult r = tool_fill_rect(5, 5, 7, 7, WOLF);
    EXPECT_EQ(r.painted, 8);
    EXPECT_EQ(map_cell(6, 6)->long1, 33);
    EXPECT_EQ(map_cell(5, 5)->long1, 100);
}

// ---- Picker -------------------------------------------------------------------------------------

TEST_F(MapToolsTest, PickerTakesObjectAndValuesOfMapCellsOnly) {
    map_set_object(4, 4, OBJ_BEAMER);
    map_cell(4, 4)->long1 = 17;
    map_cell(4, 4)->long2 = 23;
    PaintObject p = {-1, -1, -1};
    ASSERT_EQ(tool_pick(4, 4, &p), 1);
    EXPECT_EQ(p.object_id, OBJ_BEAMER);
    EXPECT_EQ(p.long1, 17);
    EXPECT_EQ(p.long2, 23);
    map_cell(8, 8)->object_id = 77; // from a foreign file
    PaintObject q = {-1, -1, -1};
    EXPECT_EQ(tool_pick(8, 8, &q), 0);
    EXPECT_EQ(tool_pick(60, 4, &q), 0);
    EXPECT_EQ(tool_pick(4, -1, &q), 0);
    EXPECT_EQ(q.object_id, -1);
}

} // namespace
