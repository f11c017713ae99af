// Map editing pass by pass: painting, the start object, the creature limit, scrolling, locking a
// cell and typing its values, message texts.
#include <cstring>

#include "src/map_input.h"
#include "tests/editor/editor_env.h"
#include "toolkit/text.h"

// Adds nothing to EditorTest; the tests drive the editor through its helpers (pick, point,
// left_click, right_click, retype, pass) and read the results back from g_map and the gadgets.
class MapEditTest : public EditorTest {};

// ---- Painting -----------------------------------------------------------------------------------

TEST_F(MapEditTest, LeftClickPaintsTheCurrentObjectWithItsValues) {
    pick(OBJ_WOLF);
    left_click(100, 50);
    // Tiles are 16 pixels, so pixel (100, 50) falls in cell (100 / 16, 50 / 16) = (6, 3); the same
    // point recurs throughout the file.
    const MapCell *c = map_cell(6, 3);
    EXPECT_EQ(c->object_id, OBJ_WOLF);
    // A freshly painted wolf takes the values 100 and 100, which the box then labels Life and
    // Attack.
    EXPECT_EQ(c->long1, 100);
    EXPECT_EQ(c->long2, 100);
    // The pointer still rests on the cell: the box names its values.
    EXPECT_EQ(gadget_get_text(GADGET_LONG1_TEXT), "Life:");
    EXPECT_EQ(gadget_get_text(GADGET_LONG1_FIELD), "100");
    EXPECT_EQ(gadget_get_text(GADGET_LONG2_TEXT), "Attack:");
    // A wolf has no text, so the string field stays hidden.
    EXPECT_EQ(gadget_hidden(GADGET_STRING_FIELD), 1);
}

TEST_F(MapEditTest, PaintingUsesTheViewOffset) {
    map_new(200, 200);
    // The offset is added to the pointer's cell: pixel (639, 479) is view cell (39, 29), and
    // adding (10, 20) gives (49, 49), inside the 200 x 200 map made just above.
    g_map.edit.view_x = 10;
    g_map.edit.view_y = 20;
    pick(2);
    left_click(639, 479);
    EXPECT_EQ(map_cell(49, 49)->object_id, 2);
}

TEST_F(MapEditTest, SameObjectLeavesTheCellsValuesAlone) {
    pick(OBJ_KNIGHT);
    // The cell already holds the picked object, so the click must keep 7 and 8 instead of setting
    // the object's starting values again.
    map_cell(6, 3)->object_id = OBJ_KNIGHT;
    map_cell(6, 3)->long1 = 7;
    map_cell(6, 3)->long2 = 8;
    left_click(100, 50);
    EXPECT_EQ(map_cell(6, 3)->long1, 7);
    EXPECT_EQ(map_cell(6, 3)->long2, 8);
}

TEST_F(MapEditTest, ClicksOutsideTheViewPaintNothing) {
    pick(2);
    // The view ends at x 639; x 640 to 849 lies right of it, and y 480 is just below its last row.
    for (int x : {640, 700, 849}) left_click(x, 50);
    left_click(100, 480); // below the view, inside the window
    left_click(-1, -1);   // outside the window
    // No cell may hold object 2 afterwards.
    EXPECT_EQ(map_count_object(2, 0), 0);
}

TEST_F(MapEditTest, HeldButtonPaintsAlongThePointersPath) {
    pick(3);
    input_set_button(MOUSE_LEFT, 1);
    // x runs 20, 28, ..., 172 in steps of half a tile, so each cell from 20 / 16 = 1 to 172 / 16 =
    // 10 on row 40 / 16 = 2 is passed over at least once.
    for (int x = 20; x < 20 + 16 * 10; x += 8) {
        point(x, 40);
        pass();
    }
    input_set_button(MOUSE_LEFT, 0);
    pass();
    for (int cx = 1; cx <= 10; cx++) EXPECT_EQ(map_cell(cx, 2)->object_id, 3) << cx;
}

TEST_F(MapEditTest, StartObjectExistsOnlyOnce) {
    pick(OBJ_START);
    // Pixel 83 lies 3 pixels inside cell (5, 5).
    left_click(5 * 16 + 3, 5 * 16 + 3);
    // A marker value on the first start cell, to show that moving the start changes only that
    // cell's object id.
    map_cell(5, 5)->long1 = 11;
    left_click(9 * 16 + 3, 9 * 16 + 3);
    EXPECT_EQ(map_cell(9, 9)->object_id, OBJ_START);
    // The second placement moves the start: the old cell turns to weed but keeps long1 = 11, and
    // exactly one start remains.
    EXPECT_EQ(map_cell(5, 5)->object_id, OBJ_WEED);
    EXPECT_EQ(map_cell(5, 5)->long1, 11);
    EXPECT_EQ(map_count_object(OBJ_START, 0), 1);
}

TEST_F(MapEditTest, FiveHundredCreaturesOfAKindAtMost) {
    map_new(200, 200);
    // Fills LIMITED_OBJECT_MAX cells with object 10, a hundred per column from column 50 on, rows
    // 50 to 149; the count checked below expects these among the OBJ_KNIGHT cells.
    for (int i = 0; i < LIMITED_OBJECT_MAX; i++) map_set_object(50 + i / 100, 50 + i % 100, 10);
    pick(OBJ_KNIGHT);
    left_click(100, 50);
    // At the limit the click is refused and the cell keeps its weed, so the count stays at the
    // maximum.
    EXPECT_EQ(map_cell(6, 3)->object_id, OBJ_WEED);
    EXPECT_EQ(map_count_object(OBJ_KNIGHT, 0), LIMITED_OBJECT_MAX);
    pick(OBJ_WOLF);
    // The limit is per kind: a wolf still paints the same cell.
    left_click(100, 50);
    EXPECT_EQ(map_cell(6, 3)->object_id, OBJ_WOLF);
}

// ---- Scrolling ----------------------------------------------------------------------------------

struct ScrollCase {
    int key;    // arrow held
    int32_t vx; // view_x after holding it long enough
    int32_t vy; // view_y
};

// Runs the scroll test once for each ScrollCase listed below.
class ScrollTest : public EditorTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, ArrowsScrollOneCellPerPassWithinTheMap) {
    const ScrollCase &c = GetParam();
    // Starting at (30, 30) lets a single step in any direction show as a change of exactly one in
    // the sum.
    g_map.edit.view_x = g_map.edit.view_y = 30;
    input_set_key(c.key, 1);
    pass();
    // One arrow moves one axis by one cell, so the sum differs from 60 by +1 or -1.
    int moved = g_map.edit.view_x + g_map.edit.view_y - 60;
    EXPECT_EQ(moved == 1 || moved == -1, true) << "one cell per pass";
    // 150 passes outlast every run to a limit; the longest, down from 30 to 70, takes 40.
    passes(150);
    input_set_key(c.key, 0);
    EXPECT_EQ(g_map.edit.view_x, c.vx);
    EXPECT_EQ(g_map.edit.view_y, c.vy);
}

// The map is 100 x 100 cells and the view 640 / 16 = 40 by 480 / 16 = 30 cells, so the highest
// offsets are 100 - 40 = 60 and 100 - 30 = 70, the lowest 0.
INSTANTIATE_TEST_SUITE_P(Arrows, ScrollTest,
                         ::testing::Values(ScrollCase{KEY_RIGHT, 60, 30},
                                           ScrollCase{KEY_DOWN, 30, 70},
                                           ScrollCase{KEY_LEFT, 0, 30}, ScrollCase{KEY_UP, 30, 0}));

TEST_F(MapEditTest, TwoArrowsScrollDiagonally) {
    input_set_key(KEY_RIGHT, 1);
    input_set_key(KEY_DOWN, 1);
    // From the view at (0, 0), both held arrows move each axis one cell per pass, five in five
    // passes.
    passes(5);
    EXPECT_EQ(g_map.edit.view_x, 5);
    EXPECT_EQ(g_map.edit.view_y, 5);
}

TEST_F(MapEditTest, NoScrollingWithoutKeyboardFocus) {
    // Without foreground focus the held arrow is ignored.
    input_set_foreground(0);
    input_set_key(KEY_RIGHT, 1);
    passes(3);
    EXPECT_EQ(g_map.edit.view_x, 0);
    input_set_foreground(1);
}

// ---- Locking and the Properties box -------------------------------------------------------------

TEST_F(MapEditTest, LockedCellTakesTheTypedValue) {
    pick(OBJ_WOLF);
    left_click(100, 50);
    // The right press locks the pointer position; lock_x holds the pixel x 100, not the column 6.
    right_click(100, 50);
    ASSERT_EQ(g_map.edit.lock_x, 100);
    point(700, 350); // the pointer travels to the box; the lock holds the cell
    pass();
    // The typed value goes to the locked cell (6, 3) although the pointer now rests on the box.
    retype(GADGET_LONG1_FIELD, "250");
    pass();
    EXPECT_EQ(map_cell(6, 3)->long1, 250);
    // Only the edited field changes; long2 keeps 100, and the X label still names the locked
    // column 6.
    EXPECT_EQ(map_cell(6, 3)->long2, 100);
    EXPECT_EQ(gadget_get_text(GADGET_LONG1_FIELD), "250");
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 6");
    // A left click on the map releases the lock and paints nothing.
    left_click(300, 300);
    EXPECT_EQ(g_map.edit.lock_x, -1);
    // 300 / 16 = 18, so cell (18, 18) stays weed after the releasing click and takes the wolf only
    // on the next one.
    EXPECT_EQ(map_cell(300 / 16, 300 / 16)->object_id, OBJ_WEED);
    left_click(300, 300);
    EXPECT_EQ(map_cell(300 / 16, 300 / 16)->object_id, OBJ_WOLF);
}

TEST_F(MapEditTest, ScrollingEndsTheLockSoNoOtherCellTakesTheValues) {
    pick(OBJ_WOLF);
    left_click(100, 50);
    // A second wolf in cell 116 / 16 = 7, beside the one at (6, 3).
    left_click(116, 50);
    right_click(100, 50);
    retype(GADGET_LONG1_FIELD, "250");
    pass();
    input_set_key(KEY_RIGHT, 1);
    pass(); // the lock point now lies over cell (7, 3)
    input_set_key(KEY_RIGHT, 0);
    // Were the lock still held, these passes would write the field's 250 into cell (7, 3).
    passes(2);
    EXPECT_EQ(g_map.edit.lock_x, -1);
    EXPECT_EQ(map_cell(6, 3)->long1, 250);
    EXPECT_EQ(map_cell(7, 3)->long1, 100);
}

TEST_F(MapEditTest, DigitsOnlyFieldsRefuseLetters) {
    pick(OBJ_WOLF);
    left_click(100, 50);
    right_click(100, 50);
    // The letter is dropped and the digits kept, so 4x2 is stored as 42.
    retype(GADGET_LONG2_FIELD, "4x2");
    pass();
    EXPECT_EQ(map_cell(6, 3)->long2, 42);
}

TEST_F(MapEditTest, RightPressReleasesOnlyWhenBothCoordinatesDiffer) {
    // A later right press releases the lock only when both its x and its y differ from the locked
    // point, and then locks nothing new.
    right_click(100, 50);
    right_click(100, 200); // same pixel column
    EXPECT_EQ(g_map.edit.lock_x, 100);
    right_click(300, 50); // same pixel row
    EXPECT_EQ(g_map.edit.lock_x, 100);
    right_click(101, 51);
    EXPECT_EQ(g_map.edit.lock_x, -1);
    EXPECT_EQ(g_map.edit.lock_y, -1);
}

TEST_F(MapEditTest, RightPressOutsideTheWindowLocksNothing) {
    // (-1, -1) lies outside the window, so the press finds no cell to lock.
    right_click(-1, -1);
    EXPECT_EQ(g_map.edit.lock_x, -1);
}

TEST_F(MapEditTest, HeldRightButtonIsNoNewPress) {
    // Locks at (100, 50); the press at (200, 200) then differs in both coordinates.
    right_click(100, 50);
    point(200, 200);
    input_set_button(MOUSE_RIGHT, 1);
    // This pass sees the new press and releases the lock.
    pass();
    pass(); // still held: no new press, the lock stays released
    input_set_button(MOUSE_RIGHT, 0);
    pass();
    EXPECT_EQ(g_map.edit.lock_x, -1);
}

TEST_F(MapEditTest, ClickOnTheBoxNeitherPaintsNorReleases) {
    right_click(100, 50);
    // (700, 400) lies on the Properties box right of the 640-pixel view, so the left click counts
    // as no click on the map.
    left_click(700, 400);
    EXPECT_EQ(g_map.edit.lock_x, 100);
}

TEST_F(MapEditTest, BoxFollowsThePointerAndHidesMissingValues) {
    map_cell(3, 3)->object_id = 14; // beamer: X and Y
    map_cell(3, 3)->long1 = 12;
    // A negative value is shown with its sign.
    map_cell(3, 3)->long2 = -4;
    // Pixel (48, 48) is the top-left corner of cell (3, 3).
    point(3 * 16, 3 * 16);
    pass();
    EXPECT_EQ(gadget_get_text(GADGET_LONG1_TEXT), "X:");
    EXPECT_EQ(gadget_get_text(GADGET_LONG1_FIELD), "12");
    EXPECT_EQ(gadget_get_text(GADGET_LONG2_TEXT), "Y:");
    EXPECT_EQ(gadget_get_text(GADGET_LONG2_FIELD), "-4");
    EXPECT_EQ(gadget_hidden(GADGET_STRING_FIELD), 1);
    point(4 * 16, 3 * 16); // weed: nothing to edit
    pass();
    // For an object with no values the label is left as a bare colon, and label and fields are all
    // hidden.
    EXPECT_EQ(gadget_get_text(GADGET_LONG1_TEXT), ":");
    EXPECT_EQ(gadget_hidden(GADGET_LONG1_FIELD), 1);
    EXPECT_EQ(gadget_hidden(GADGET_LONG1_TEXT), 1);
    EXPECT_EQ(gadget_hidden(GADGET_LONG2_FIELD), 1);
}

// ---- Message texts ------------------------------------------------------------------------------

TEST_F(MapEditTest, MessageTextIsStoredShownAgainAndSweptWhenPaintedOver) {
    pick(OBJ_MSG);
    // Pixel (80, 112) is cell (5, 7); the right click locks it so the typed text goes to this
    // cell.
    left_click(5 * 16, 7 * 16);
    right_click(5 * 16, 7 * 16);
    retype(GADGET_STRING_FIELD, "Beware of the wolves");
    pass();
    left_click(300, 300); // releases the lock
    // The text is looked up by the cell's coordinates through cell_string_find.
    EXPECT_EQ(cell_string_text(cell_string_find(5, 7)), "Beware of the wolves");
    map_cell(9, 9)->object_id = OBJ_MSG; // a sign without a text
    point(9 * 16, 9 * 16);
    pass();
    // A message cell with no stored text shows an empty field, not the text of the cell seen
    // before.
    EXPECT_EQ(gadget_get_text(GADGET_STRING_FIELD), "");
    point(5 * 16 + 8, 7 * 16 + 8);
    pass();
    EXPECT_EQ(gadget_get_text(GADGET_STRING_TEXT), "MSG:");
    EXPECT_EQ(gadget_get_text(GADGET_STRING_FIELD), "Beware of the wolves");
    // Painting another object over the sign also removes its text, so the lookup yields an empty
    // string.
    pick(2);
    left_click(5 * 16 + 8, 7 * 16 + 8);
    EXPECT_EQ(cell_string_text(cell_string_find(5, 7)), "");
}

TEST_F(MapEditTest, LongMessageIsCutToOneHundredBytes) {
    // 120 bytes, 20 more than are kept.
    std::string text(120, 'm');
    pick(OBJ_MSG);
    left_click(40, 40);
    right_click(40, 40);
    // Sets the field directly; the next pass copies it into the locked cell (40 / 16, 40 / 16) =
    // (2, 2).
    gadget_set_text(GADGET_STRING_FIELD, text.c_str());
    pass();
    EXPECT_EQ(cell_string_text(cell_string_find(2, 2)), text.substr(0, 100));
}

// ---- Cells the view and the box must not reach past ---------------------------------------------

TEST_F(MapEditTest, PointerPastTheCellArrayShowsNothing) {
    // A map 2048 cells wide, with the view shifted to column 2008.
    map_new(2048, 100);
    g_map.edit.view_x = 2008;
    point(845, 100); // over the palette: column 2008 + 52
    pass();
    // Column 2060 is past the cell array, so the labels keep only their prefixes and the fields
    // are hidden.
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: ");
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: ");
    EXPECT_EQ(gadget_hidden(GADGET_LONG1_FIELD), 1);
    EXPECT_EQ(gadget_hidden(GADGET_STRING_FIELD), 1);
    point(41 * 16 + 8, 100); // column 2049: the last one of the array
    pass();
    // 664 / 16 = 41, and 2008 + 41 = 2049; row 100 / 16 = 6.
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 2049");
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: 6");
    point(42 * 16, 100); // column 2050: one past it
    pass();
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: ");
}

TEST_F(MapEditTest, ForeignObjectIdsDrawBlackAndHaveNoProperties) {
    // Ids of no editor object, one too large and one negative.
    map_cell(1, 1)->object_id = 5000;
    map_cell(2, 1)->object_id = -7;
    point(20, 20);
    pass();
    // Pixel 5 inside each tile reads black (0), and with the pointer at (20, 20) over cell (1, 1)
    // no value field is shown.
    EXPECT_EQ(pixel(16 + 5, 16 + 5), 0u);
    EXPECT_EQ(pixel(32 + 5, 16 + 5), 0u);
    EXPECT_EQ(gadget_hidden(GADGET_LONG1_FIELD), 1);
}
