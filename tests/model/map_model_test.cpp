// The map model: new and resize, the creature limit, cell texts and the settings record.
#include <gtest/gtest.h>

#include <cstring>

#include "src/map_model.h"
#include "toolkit/text.h"

namespace {

// Each test begins from the same state. SetUp needs map_start to succeed first. It then zeroes
// every cell and the settings record, so nothing is left over from an earlier test. Last it makes
// a 100 x 100 map. The zeroing must come before map_new, because map_new leaves cells outside the
// new size alone.
class MapModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(map_start());
        std::memset(g_map.cells, 0, sizeof(MapCell) * MAP_CELL_COUNT);
        std::memset(&g_map.settings, 0, sizeof g_map.settings);
        map_new(100, 100);
    }
    // paint goes through map_set_object rather than writing object_id directly. The kept tally
    // checked at the end only follows direct writes after map_tally_invalidate.
    static void paint(int32_t x, int32_t y, int32_t id) { map_set_object(x, y, id); }
};

// Cell (x, y) sits at index x * 2050 + y, so (3, 7) is element 6157. (2049, 2049) is the last of
// MAP_CELL_COUNT, which makes the array 2050 cells a side.
TEST_F(MapModelTest, CellNumberingIsColumnMajor) {
    map_cell(3, 7)->long1 = 99;
    EXPECT_EQ(g_map.cells[3 * 2050 + 7].long1, 99);
    EXPECT_EQ(map_cell(2049, 2049), &g_map.cells[MAP_CELL_COUNT - 1]);
}

// These coordinates fall below, above and far outside the 2050 x 2050 array. The pointer returned
// for them reads 0, and a write to it is not seen by the next lookup.
TEST_F(MapModelTest, OutsideTheArrayNothingIsReadOrKept) {
    for (auto xy : {std::make_pair(-1, 0), std::make_pair(0, 2050), std::make_pair(2061, 5),
                    std::make_pair(INT32_MIN, INT32_MAX)}) {
        MapCell *c = map_cell(xy.first, xy.second);
        EXPECT_EQ(c->object_id, 0);
        c->object_id = 16; // goes nowhere
        EXPECT_EQ(map_cell(xy.first, xy.second)->object_id, 0);
        EXPECT_FALSE(map_cell_in_array(xy.first, xy.second));
    }
}

// Cells with x or y equal to 0 or 99 hold id 1, and inner cells hold 0. (100, 50), one past the
// width, still holds 0, so map_new draws only within its size. The view returns to the origin.
TEST_F(MapModelTest, NewMapHasTreeBorderAndWeedInside) {
    struct Case {
        int32_t x, y, id;
    } cases[] = {{0, 0, 1}, {99, 0, 1},  {0, 50, 1},  {99, 99, 1},
                 {1, 1, 0}, {98, 98, 0}, {50, 99, 1}, {100, 50, 0}};
    for (const Case &c : cases) EXPECT_EQ(map_cell(c.x, c.y)->object_id, c.id) << c.x << "," << c.y;
    EXPECT_EQ(g_map.edit.view_x, 0);
    EXPECT_EQ(g_map.edit.view_y, 0);
}

// map_new and map_resize clamp each side to 50..2048. For example, 0 and -7 become 50, while 5000
// and INT64_MAX become 2048. 123 x 77 passes unchanged.
TEST_F(MapModelTest, SizesAreClamped) {
    struct Case {
        int64_t w, h;
        int32_t want_w, want_h;
    } cases[] = {{0, 5000, 50, 2048},      {2049, 49, 2048, 50},
                 {-7, 50, 50, 50},         {INT64_MAX, INT64_MIN, 2048, 50},
                 {2048, 2048, 2048, 2048}, {123, 77, 123, 77}};
    for (const Case &c : cases) {
        map_new(c.w, c.h);
        EXPECT_EQ(g_map.map_width, c.want_w);
        EXPECT_EQ(g_map.map_height, c.want_h);
        map_resize(c.w, c.h);
        EXPECT_EQ(g_map.map_width, c.want_w);
        EXPECT_EQ(g_map.map_height, c.want_h);
    }
}

// map_resize only changes the size. A painted id survives shrinking and growing, no border is
// drawn at the new edge, old border cells at 99 keep id 1, and view_x is reset to 0.
TEST_F(MapModelTest, ResizeKeepsCellsAndDrawsNoBorder) {
    map_new(200, 200);
    paint(150, 150, 7);
    map_resize(100, 100);
    EXPECT_EQ(map_cell(150, 150)->object_id, 7);
    map_resize(200, 200);
    EXPECT_EQ(map_cell(150, 150)->object_id, 7);

    map_new(100, 100);
    g_map.edit.view_x = 12;
    map_resize(150, 150);
    EXPECT_EQ(g_map.edit.view_x, 0);
    EXPECT_EQ(map_cell(99, 40)->object_id, 1); // old border stays
    EXPECT_EQ(map_cell(40, 99)->object_id, 1);
    EXPECT_EQ(map_cell(149, 10)->object_id, 0);  // no new border
    // This id 7 was painted while the map was 200 wide. It outlives map_new(100, 100) because that
    // cell lies outside the new map.
    EXPECT_EQ(map_cell(150, 150)->object_id, 7); // painted before, outside the last new map
}

// map_new sets ids inside the new size to 0 but keeps long1 and long2 there. It does not touch
// cells beyond it, such as (250, 250) and the old border cell (299, 0).
TEST_F(MapModelTest, NewKeepsCellsOutsideAndLongValuesInside) {
    map_new(300, 300);
    map_cell(10, 10)->long1 = 42;
    map_cell(10, 10)->long2 = -3;
    paint(10, 10, 14);
    paint(250, 250, 5);
    map_new(100, 100);
    EXPECT_EQ(map_cell(10, 10)->object_id, 0);
    EXPECT_EQ(map_cell(10, 10)->long1, 42);
    EXPECT_EQ(map_cell(10, 10)->long2, -3);
    EXPECT_EQ(map_cell(250, 250)->object_id, 5);
    EXPECT_EQ(map_cell(299, 0)->object_id, 1); // the old border outside the new map stays
}

// The loop places 499 wolves (id 8) at x 1..98 and y 1..6; i = 498 lands on (9, 6). The 500th
// reaches the limit, while ids 10, 11 and 6 stay allowed. Shrinking to 60 x 60 puts wolves with x
// >= 60 outside, and cells outside are not counted.
TEST_F(MapModelTest, LimitOfFiveHundredCountsOnlyCellsInTheMap) {
    for (int i = 0; i < 499; i++) paint(1 + i % 98, 1 + i / 98, 8);
    EXPECT_TRUE(placement_allowed(8));
    paint(1, 90, 8);
    EXPECT_FALSE(placement_allowed(8));
    EXPECT_TRUE(placement_allowed(10));
    EXPECT_TRUE(placement_allowed(11));
    EXPECT_TRUE(placement_allowed(6)); // not limited
    map_resize(60, 60);                // some of the wolves fall outside
    EXPECT_TRUE(placement_allowed(8));
    paint(120, 120, 8); // outside the map: not counted
    EXPECT_TRUE(placement_allowed(8));
}

// The dimensions are set out of range directly. With height -5, the count of id 1 is 0; with
// height 3000 the count is positive. Replacing and the limit check must stay inside the array.
TEST_F(MapModelTest, DamagedDimensionsNeverLeaveTheArray) {
    g_map.map_width = 100000; // as a foreign project could set them
    g_map.map_height = -5;
    EXPECT_EQ(map_count_object(1, 0), 0);
    g_map.map_height = 3000;
    EXPECT_GT(map_count_object(0, 0), 0);
    map_replace_object(99, 98);
    EXPECT_TRUE(placement_allowed(8));
}

// map_replace_object changes only ids inside the map and keeps long1. The id 4 painted at (150,
// 150), outside, stays.
TEST_F(MapModelTest, StartObjectReplacementKeepsLongValues) {
    paint(5, 5, 4);
    map_cell(5, 5)->long1 = 11;
    paint(150, 150, 4); // outside the map
    map_replace_object(4, 0);
    EXPECT_EQ(map_cell(5, 5)->object_id, 0);
    EXPECT_EQ(map_cell(5, 5)->long1, 11);
    EXPECT_EQ(map_cell(150, 150)->object_id, 4);
}

// A text survives cell_string_sweep only while its cell holds id 16; after repainting to id 2 the
// sweep frees it. Freed records read as (0, 0), so a lookup at (0, 0) returns the first free
// record.
TEST_F(MapModelTest, CellStringSurvivesSweepOnlyOnMessageCells) {
    paint(5, 7, 16);
    ASSERT_TRUE(cell_string_store(5, 7, "hello"));
    cell_string_sweep();
    EXPECT_EQ(cell_string_text(cell_string_find(5, 7)), "hello");
    paint(5, 7, 2);
    cell_string_sweep();
    EXPECT_EQ(cell_string_text(cell_string_find(5, 7)), "");
    CellString *first = &g_map.cell_strings.records[0];
    EXPECT_EQ(first->x, 0); // freed records carry (0, 0)
    EXPECT_EQ(cell_string_find(0, 0), first);
}

// Storing twice at one position rewrites the same record, leaving records[1] empty. A position
// with no record gives nullptr.
TEST_F(MapModelTest, CellStringFindTakesTheFirstMatchAndStoreReuses) {
    paint(3, 4, 16);
    cell_string_store(3, 4, "one");
    cell_string_store(3, 4, "two");
    EXPECT_EQ(cell_string_find(3, 4), &g_map.cell_strings.records[0]);
    EXPECT_EQ(cell_string_text(&g_map.cell_strings.records[0]), "two");
    EXPECT_EQ(cell_string_text(&g_map.cell_strings.records[1]), "");
    EXPECT_EQ(cell_string_find(1, 2), nullptr);
}

// At most 100 bytes are kept, so a 101-byte text reads back as its first 100.
TEST_F(MapModelTest, CellStringTextIsCutAtOneHundredBytes) {
    std::string hundred(100, 'h'), more = hundred + "X";
    cell_string_store(1, 1, hundred.c_str());
    EXPECT_EQ(cell_string_text(cell_string_find(1, 1)), hundred);
    cell_string_store(2, 2, more.c_str());
    EXPECT_EQ(cell_string_text(cell_string_find(2, 2)), hundred);
}

// These stores go to cells without id 16, so cell_string_store itself does not check the id. Once
// all CELL_STRING_COUNT records are used, a new position returns false, but a stored one can still
// be changed.
TEST_F(MapModelTest, FullTableRefusesNewTextsButUpdatesExisting) {
    for (int i = 0; i < CELL_STRING_COUNT; i++) ASSERT_TRUE(cell_string_store(i + 1, 1, "t"));
    EXPECT_FALSE(cell_string_store(5000, 5, "no room"));
    EXPECT_TRUE(cell_string_store(7, 1, "changed"));
    EXPECT_EQ(cell_string_text(cell_string_find(7, 1)), "changed");
}

// The sweep clears a record whose position lies outside the array, both its text and its x.
TEST_F(MapModelTest, SweepFreesRecordsPointingOutsideTheArray) {
    CellString &r = g_map.cell_strings.records[9];
    r.x = 70000; // as a damaged project could hold
    r.y = -1;
    text_field_set(r.text, sizeof r.text, "stray");
    cell_string_sweep();
    EXPECT_EQ(r.text[0], 0);
    EXPECT_EQ(r.x, 0);
}

// map_new frees every cell text and resets each setting except logoPath, which keeps its path.
TEST_F(MapModelTest, NewFreesCellStringsAndResetsSettingsExceptLogo) {
    paint(5, 5, 16);
    cell_string_store(5, 5, "msg");
    text_field_set(g_map.settings.logoPath, 200, "/home/u/logo.png");
    text_field_set(g_map.settings.title, 50, "Mine");
    g_map.settings.blood = 0;
    g_map.settings.shader = 5;
    g_map.settings.winKillCount = 30;
    map_new(80, 80);
    for (const CellString &r : g_map.cell_strings.records) {
        ASSERT_EQ(r.text[0], 0);
        ASSERT_EQ(r.x | r.y, 0);
    }
    const GameSettings &s = g_map.settings;
    EXPECT_EQ(text_field_get(s.logoPath, 200), "/home/u/logo.png");
    EXPECT_EQ(text_field_get(s.title, 50), "Noname");
    EXPECT_EQ(text_field_get(s.winMessage, 200), "You win");
    EXPECT_EQ(text_field_get(s.loseMessage, 200), "You lose");
    EXPECT_EQ(text_field_get(s.startMessage, 200), "");
    // ints[] and want[] pair by position. blood, cheats, winReachEnd and useMenu come back 1 and
    // the rest 0, so shader 5 and winKillCount 30 both return to 0.
    int32_t ints[] = {s.blood,        s.lowPolygon,     s.cheats,
                      s.showCredits,  s.shader,         s.winKillAll,
                      s.winKillCount, s.winLifeSeconds, s.winTreasureCount,
                      s.winReachEnd,  s.specialWindow,  s.useMenu};
    int32_t want[] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    for (int i = 0; i < 12; i++) EXPECT_EQ(ints[i], want[i]) << "field " << i;
}

// The stored bytes of a fresh record, checked at the offsets the game player reads.
TEST_F(MapModelTest, SettingsBytesAreLittleEndianAtFixedOffsets) {
    // The title starts at offset 0 and is 50 bytes. Each 1 is stored low byte first. A 50-byte
    // title fills its field yet leaves byte 50 at 0, and it reads back whole without a terminator
    // inside the field.
    const unsigned char *b = (const unsigned char *)&g_map.settings;
    EXPECT_EQ(std::memcmp(b, "Noname\0", 7), 0);
    EXPECT_EQ(std::memcmp(b + 650, "\1\0\0\0", 4), 0); // blood
    EXPECT_EQ(std::memcmp(b + 658, "\1\0\0\0", 4), 0); // cheats
    EXPECT_EQ(std::memcmp(b + 686, "\1\0\0\0", 4), 0); // winReachEnd
    EXPECT_EQ(std::memcmp(b + 890, "You win\0", 8), 0);
    EXPECT_EQ(std::memcmp(b + 1090, "You lose\0", 9), 0);
    EXPECT_EQ(std::memcmp(b + 1294, "\1\0\0\0", 4), 0); // useMenu
    std::string fifty(50, 'T');
    text_field_set(g_map.settings.title, 50, fifty.c_str());
    EXPECT_EQ(b[50], 0); // the full title does not spill into iconPath
    EXPECT_EQ(text_field_get(g_map.settings.title, 50), fifty);
}

} // namespace

// Counts the map's cells of an id the slow way, to check the kept tally against.
static int64_t brute_count(int32_t id) {
    // Compares ids over every cell within map_width x map_height, without using the kept tally.
    int64_t n = 0;
    for (int32_t x = 0; x < g_map.map_width; x++)
        for (int32_t y = 0; y < g_map.map_height; y++) n += map_cell(x, y)->object_id == id;
    return n;
}

// After each step, map_count_object for every listed id must equal brute_count: after painting
// over a wolf, resizing across painted cells, a direct write followed by map_tally_invalidate, and
// removing one start cell or two.
TEST_F(MapModelTest, KeptCountsFollowPaintingResizingAndDirectWrites) {
    const int32_t ids[] = {OBJ_START, OBJ_WOLF, OBJ_KNIGHT, OBJ_WEED, OBJ_TREE};
    auto check = [&](const char *step) {
        for (int32_t id : ids)
            EXPECT_EQ(map_count_object(id, 0), brute_count(id)) << step << " id " << id;
    };
    check("new");
    paint(5, 5, OBJ_WOLF);
    paint(5, 5, OBJ_KNIGHT); // replaces the wolf
    paint(90, 90, OBJ_WOLF);
    check("painted");
    map_resize(60, 60); // (90, 90) leaves the map
    check("shrunk");
    map_resize(100, 100);
    check("grown");
    map_cell(7, 7)->object_id = OBJ_WOLF; // a direct write, then the promised invalidation
    map_tally_invalidate();
    check("direct write");
    paint(10, 10, OBJ_START);
    map_replace_object(OBJ_START, OBJ_WEED); // the remembered start cell
    check("start removed");
    paint(11, 11, OBJ_START);
    paint(12, 12, OBJ_START);
    // paint allows a second start cell, so both must become weed, as (11, 11) confirms below.
    map_replace_object(OBJ_START, OBJ_WEED); // two of them: a full pass
    check("starts removed");
    EXPECT_EQ(map_cell(11, 11)->object_id, OBJ_WEED);
}
