// Painting faster and undoing it, pass by pass in the real window: strokes, Shift-drag and
// Ctrl-click fills, the middle-button picker and drag, the zoom levels' cell under the pointer,
// the page keys, the status line, and undo/redo through the menu shortcuts.
#include <string>

#include "src/constants.h"
#include "src/game_options.h"
#include "src/map_history.h"
#include "src/map_input.h"
#include "src/status_line.h"
#include "tests/editor/editor_env.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

// These tests drive the editor one main-loop pass at a time with simulated pointer, button and key
// state, then check the map, the undo history, the view and the status line. Before each test the
// fixture sets the zoom to 16 px a cell, releases Shift and Ctrl, clears any notice, and clicks
// the map so the main window's menu shortcuts get the keys. TearDown puts the 16 px zoom back. The
// helpers turn a gesture into passes: a shortcut is the keys plus one pass, a left drag is a
// press, eight moves and a release, and a middle click is a press and a release.
class PaintingTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Most tests take cell = pixel / 16, so (100, 50) is cell (6, 3); a zoom left over from an
        // earlier test would break that mapping.
        g_map.edit.cell_px = 16;
        // A Shift left held would turn a drag into a rectangle and a Ctrl left held would turn a
        // click into an area fill, so both are released.
        input_set_key(KEY_LSHIFT, 0);
        input_set_key(KEY_LCONTROL, 0);
        status_line_notice(""); // a notice of the test before gives way at once
        // A click on the map: no text field keeps the keyboard from the menu shortcuts.
        gui_test_pointer_click(WINDOW_MAIN, 630, 470);
    }
    void TearDown() override {
        g_map.edit.cell_px = 16;
        EditorTest::TearDown();
    }
    // A key combination pressed in the main window as the user would (menu shortcuts), then the
    // pass that handles the menu event.
    static void shortcut(int keysym, int modifiers) {
        gui_test_press_keys(WINDOW_MAIN, keysym, modifiers);
        pass();
    }
    // The left button held from (x0, y0) to (x1, y1) in steps of 4 pixels, one pass each.
    static void drag_left(int x0, int y0, int x1, int y1) {
        point(x0, y0);
        // The press gets a pass of its own at the start point, so the stroke begins at (x0, y0)
        // before the pointer moves.
        input_set_button(MOUSE_LEFT, 1);
        pass();
        for (int i = 1; i <= 8; i++) {
            // Multiplying before dividing means step 8 lands exactly on (x1, y1); for 20 to 116
            // the positions are 32, 44, ... 116, so no 16-px cell is skipped and the whole drag is
            // one press.
            point(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8);
            pass();
        }
        // The release and its pass end the stroke, which is what makes it one undo step.
        input_set_button(MOUSE_LEFT, 0);
        pass();
    }
    static void middle_click(int x, int y) {
        point(x, y);
        input_set_button(MOUSE_MIDDLE, 1);
        pass();
        input_set_button(MOUSE_MIDDLE, 0);
        pass();
    }
    // The cast lets EXPECT_EQ compare the count with plain int values.
    static int count(int32_t id) { return (int)map_count_object(id, 0); }
};

// ---- Strokes and undo through the shortcuts -----------------------------------------------------

TEST_F(PaintingTest, AStrokeIsOneStepForCtrlZAndCtrlYOrCtrlShiftZ) {
    pick(OBJ_WALL);
    // Seven walls from one press: x 20 / 16 = 1 to 116 / 16 = 7, on row 40 / 16 = 2.
    drag_left(20, 40, 20 + 16 * 6, 40); // cells 1..7 of row 2
    ASSERT_EQ(count(OBJ_WALL), 7);
    left_click(20, 100); // a second stroke: one cell
    ASSERT_EQ(count(OBJ_WALL), 8);
    // The first Ctrl+Z takes back the one-cell click (8 to 7), the second takes back the whole
    // drag (7 to 0), and the third finds the history empty.
    shortcut('z', GUI_TEST_CTRL);
    EXPECT_EQ(count(OBJ_WALL), 7);
    shortcut('z', GUI_TEST_CTRL);
    EXPECT_EQ(count(OBJ_WALL), 0);
    shortcut('z', GUI_TEST_CTRL);
    EXPECT_EQ(status_line_text(), "Nothing to undo.");
    // Ctrl+Y redoes the drag only; Ctrl+Shift+Z is a second redo key and brings back the click.
    shortcut('y', GUI_TEST_CTRL);
    EXPECT_EQ(count(OBJ_WALL), 7);
    shortcut('z', GUI_TEST_CTRL | GUI_TEST_SHIFT);
    EXPECT_EQ(count(OBJ_WALL), 8);
}

TEST_F(PaintingTest, TypedValuesOfALockAreOneStepAndAClickOnTheMapTakesTheShortcutsBack) {
    pick(OBJ_WOLF);
    left_click(100, 50); // cell (6, 3)
    // A right click selects the cell and locks it, so the value fields edit that cell; lock_x is
    // -1 when no cell is locked.
    right_click(100, 50);
    retype(GADGET_LONG1_FIELD, "250");
    pass();
    // A second typed value while the same lock holds, so both can be tested as a single step.
    retype(GADGET_LONG1_FIELD, "275");
    pass();
    ASSERT_EQ(map_cell(6, 3)->long1, 275);
    // The field has the keyboard; a click on the map takes it (and releases the lock).
    gui_test_pointer_click(WINDOW_MAIN, 300, 300);
    left_click(300, 300 - 1); // same cell column, paints nothing: releases the lock
    ASSERT_EQ(g_map.edit.lock_x, -1);
    // Both typed values go back in one step, 275 to the painted 100; only the second undo removes
    // the wolf itself.
    shortcut('z', GUI_TEST_CTRL);
    EXPECT_EQ(map_cell(6, 3)->long1, 100);
    EXPECT_EQ(map_cell(6, 3)->object_id, OBJ_WOLF);
    shortcut('z', GUI_TEST_CTRL);
    EXPECT_EQ(map_cell(6, 3)->object_id, OBJ_WEED);
}

TEST_F(PaintingTest, AClickOnTheMapTakesCtrlZBackFromTheTextField) {
    pick(OBJ_MSG);
    left_click(100, 50);
    right_click(100, 50);
    // The message text is stored beside the cell, found by cell_string_find.
    retype(GADGET_STRING_FIELD, "Beware");
    pass();
    ASSERT_EQ(cell_string_text(cell_string_find(6, 3)), "Beware");
    gui_test_pointer_click(WINDOW_MAIN, 300, 300); // the text field would take Ctrl+Z itself
    left_click(300, 299);
    // Undo removes the text but keeps the MSG object: the typing is its own step, separate from
    // the painting.
    shortcut('z', GUI_TEST_CTRL);
    EXPECT_EQ(cell_string_find(6, 3), nullptr);
    EXPECT_EQ(map_cell(6, 3)->object_id, OBJ_MSG);
    shortcut('y', GUI_TEST_CTRL);
    EXPECT_EQ(cell_string_text(cell_string_find(6, 3)), "Beware");
}

TEST_F(PaintingTest, AHeldPressThatReleasesALockPaintsNothing) {
    pick(OBJ_WALL);
    // A right click alone locks the cell without painting.
    right_click(100, 50);
    ASSERT_NE(g_map.edit.lock_x, -1);
    point(300, 300);
    input_set_button(MOUSE_LEFT, 1);
    // Several passes with the button down still only release the lock; the count of 0 below shows
    // nothing was painted.
    passes(6); // a tenth of a second
    input_set_button(MOUSE_LEFT, 0);
    pass();
    EXPECT_EQ(g_map.edit.lock_x, -1);
    EXPECT_EQ(count(OBJ_WALL), 0);
    // Once the lock is gone, an ordinary click paints.
    left_click(300, 300);
    EXPECT_EQ(count(OBJ_WALL), 1);
}

TEST_F(PaintingTest, UndoWhileLockedEndsTheLockFirst) {
    pick(OBJ_WOLF);
    left_click(100, 50);
    right_click(100, 50);
    retype(GADGET_LONG1_FIELD, "5");
    pass();
    choose(MENU_ITEM_UNDO);
    passes(2); // the box must not write 5 back
    EXPECT_EQ(g_map.edit.lock_x, -1);
    // The field's 5 did not survive: the lock ended before the box could write it back, and undo
    // restored 100.
    EXPECT_EQ(map_cell(6, 3)->long1, 100);
}

TEST_F(PaintingTest, ResizeAndGameOptionsAreUndone) {
    // Cell (90, 90) lies outside a 60 x 50 map, so the resize cuts it off.
    map_set_object(90, 90, OBJ_KNIGHT);
    // The answers are taken in order: width 60, then height 50.
    scripted_answer_input("60");
    scripted_answer_input("50");
    choose(MENU_ITEM_RESIZE);
    ASSERT_EQ(g_map.map_width, 60);
    g_map.settings.blood = 5; // as a foreign file may hold it: the check box saves it as 1
    // The Save click is queued before the options box runs, so it is waiting when ShowGameOptions
    // handles events.
    event_post(EVENT_GADGET, WINDOW_GAME_OPTIONS, GO_SAVE, EVENT_KIND_CLICKED);
    ShowGameOptions();
    ASSERT_EQ(g_map.settings.blood, 1);
    // Undo goes newest first: the options first, with width still 60, then the resize.
    choose(MENU_ITEM_UNDO);
    EXPECT_EQ(g_map.settings.blood, 5);
    EXPECT_EQ(g_map.map_width, 60);
    choose(MENU_ITEM_UNDO);
    EXPECT_EQ(g_map.map_width, 100);
    EXPECT_EQ(g_map.map_height, 100);
    EXPECT_EQ(map_cell(90, 90)->object_id, OBJ_KNIGHT); // the cut-off cells are back in the map
    choose(MENU_ITEM_REDO);
    EXPECT_EQ(g_map.map_height, 50);
}

TEST_F(PaintingTest, NewAndLoadStartAnEmptyHistory) {
    std::string path = g_editor_home + "/history.MVTC";
    scripted_answer_file(path);
    choose(MENU_ITEM_SAVE_AS);
    pick(OBJ_WALL);
    left_click(100, 50);
    // One click is one step in the history.
    ASSERT_EQ(history_undo_count(), 1);
    scripted_answer_message(REQ_ANSWER_NO); // "Save changes to history.MVTC?": Don't save
    scripted_answer_file(path);
    // Loading with Don't save drops the history along with the changes.
    choose(MENU_ITEM_LOAD);
    EXPECT_EQ(history_undo_count(), 0);
    left_click(100, 50);
    scripted_answer_message(REQ_ANSWER_NO);
    scripted_answer_input("80");
    scripted_answer_input("80");
    choose(MENU_ITEM_NEW);
    EXPECT_EQ(history_undo_count(), 0);
    // With an empty history after New, Undo leaves the 80-wide map as it is.
    choose(MENU_ITEM_UNDO);
    EXPECT_EQ(g_map.map_width, 80);
}

// ---- Fills --------------------------------------------------------------------------------------

TEST_F(PaintingTest, ShiftDragFillsTheRectangleShownWhileDragging) {
    pick(OBJ_BUSH);
    input_set_key(KEY_LSHIFT, 1);
    // Pixel (37, 37) is cell (2, 2); (101, 69) below is cell (6, 4).
    point(2 * 16 + 5, 2 * 16 + 5);
    input_set_button(MOUSE_LEFT, 1);
    pass();
    point(6 * 16 + 5, 4 * 16 + 5);
    pass();
    int32_t x0, y0, x1, y1;
    // While the button is held, the rectangle spans columns 2 to 6, so x1 - x0 is 4.
    ASSERT_EQ(map_input_rect(&x0, &y0, &x1, &y1), 1);
    EXPECT_EQ(x1 - x0, 4);
    // Pixel (32, 80) is the left edge of column 2 just below row 4, where the outline's corner is
    // drawn.
    EXPECT_EQ(pixel(2 * 16, 5 * 16), (uint32_t)RECT_PREVIEW_COLOUR); // bottom-left of the outline
    EXPECT_EQ(count(OBJ_BUSH), 0);                                   // nothing until the release
    input_set_button(MOUSE_LEFT, 0);
    pass();
    input_set_key(KEY_LSHIFT, 0);
    // Columns 2..6 by rows 2..4 give 5 x 3 = 15 bushes, only after the release.
    EXPECT_EQ(count(OBJ_BUSH), 5 * 3);
    EXPECT_EQ(map_cell(6, 4)->object_id, OBJ_BUSH);
    // After the release no rectangle is in progress any more.
    EXPECT_EQ(map_input_rect(&x0, &y0, &x1, &y1), 0);
    choose(MENU_ITEM_UNDO);
    EXPECT_EQ(count(OBJ_BUSH), 0);
}

TEST_F(PaintingTest, EscapeOrUndoDropsARectangleBeingDragged) {
    pick(OBJ_BUSH);
    // Round 0 drops the rectangle with Escape, round 1 with Undo from the menu.
    for (int how = 0; how < 2; how++) {
        input_set_key(KEY_LSHIFT, 1);
        point(20, 20);
        input_set_button(MOUSE_LEFT, 1);
        pass();
        point(200, 200);
        pass();
        if (how == 0) input_set_key(KEY_ESCAPE, 1);
        if (how == 1) choose(MENU_ITEM_UNDO);
        pass();
        // The button is released after the drop; the release must not fill the dropped rectangle.
        input_set_key(KEY_ESCAPE, 0);
        input_set_button(MOUSE_LEFT, 0);
        pass();
        input_set_key(KEY_LSHIFT, 0);
        EXPECT_EQ(count(OBJ_BUSH), 0) << how;
        int32_t x0, y0, x1, y1;
        EXPECT_EQ(map_input_rect(&x0, &y0, &x1, &y1), 0) << how;
    }
}

TEST_F(PaintingTest, CtrlClickFillsTheAreaAndStopsAtTheCreatureLimitSayingSo) {
    pick(OBJ_WALL);
    input_set_key(KEY_LCONTROL, 1);
    left_click(300, 200);
    // The fill covers the 98 x 98 cells inside the map's one-cell border.
    EXPECT_EQ(count(OBJ_WALL), 98 * 98);
    pick(OBJ_KNIGHT);
    // A Knight fill over the walls stops at LIMITED_OBJECT_MAX cells and says so in the status
    // line.
    left_click(300, 200);
    input_set_key(KEY_LCONTROL, 0);
    EXPECT_EQ(count(OBJ_KNIGHT), LIMITED_OBJECT_MAX);
    EXPECT_NE(status_line_text().find("at most 500 cells of Knight"), std::string::npos)
        << status_line_text();
    // One undo removes every knight and leaves the walls: the whole fill is one step.
    choose(MENU_ITEM_UNDO);
    EXPECT_EQ(count(OBJ_KNIGHT), 0);
    EXPECT_EQ(count(OBJ_WALL), 98 * 98);
}

// ---- Picker and middle drag ---------------------------------------------------------------------

TEST_F(PaintingTest, MiddleClickPicksObjectAndValues) {
    map_set_object(10, 5, OBJ_KNIGHT);
    map_cell(10, 5)->long1 = 77;
    map_cell(10, 5)->long2 = 88;
    // Pixel (163, 83) is cell (10, 5).
    middle_click(10 * 16 + 3, 5 * 16 + 3);
    EXPECT_EQ(g_map.edit.current_object, OBJ_KNIGHT);
    EXPECT_EQ(g_map.edit.current_long1, 77);
    EXPECT_EQ(g_map.edit.current_long2, 88);
    EXPECT_EQ(gadget_get_state(OBJ_KNIGHT), 1);
    // Picking presses the Knight button and releases all others.
    EXPECT_EQ(pressed_buttons(), 1);
    EXPECT_EQ(gadget_hidden(OBJ_KNIGHT), 0); // its tab came to the front
    left_click(20 * 16, 20 * 16);
    // Pixel (320, 320) is cell (20, 20); the painted cell gets the picked long2 of 88.
    EXPECT_EQ(map_cell(20, 20)->object_id, OBJ_KNIGHT);
    EXPECT_EQ(map_cell(20, 20)->long2, 88);
}

TEST_F(PaintingTest, MiddleDragPullsTheMapAndPicksNothing) {
    map_new(300, 300);
    g_map.edit.view_x = 50;
    g_map.edit.view_y = 50;
    point(400, 300);
    input_set_button(MOUSE_MIDDLE, 1);
    pass();
    for (int i = 1; i <= 4; i++) {
        // After four moves the pointer has gone 160 px left and 80 px up; at 16 px a cell that is
        // 10 columns and 5 rows, so the view goes from (50, 50) to (60, 55).
        point(400 - 40 * i, 300 - 20 * i);
        pass();
    }
    input_set_button(MOUSE_MIDDLE, 0);
    pass();
    EXPECT_EQ(g_map.edit.view_x, 60);
    EXPECT_EQ(g_map.edit.view_y, 55);
    // The drag picks nothing: the current object stays weed.
    EXPECT_EQ(g_map.edit.current_object, OBJ_WEED);
}

// ---- Zoom ---------------------------------------------------------------------------------------

// At every zoom the labels, the status line and a click name the same cell.
TEST_F(PaintingTest, EachZoomMapsThePointerToItsCell) {
    struct Case {
        int cell_px, view_x, view_y, px, py;
        int32_t cx, cy;
    } cases[] = {
        {16, 0, 0, 100, 50, 6, 3},         {8, 0, 0, 100, 50, 12, 6},
        {4, 0, 0, 100, 50, 25, 12},        {2, 0, 0, 100, 50, 50, 25},
        {2, 100, 200, 639, 479, 419, 439}, {8, 10, 20, 7, 8, 10, 21},
        {4, 300, 300, 0, 479, 300, 419},
    };
    // A 600 x 600 map holds every cell in the table.
    map_new(600, 600);
    pick(OBJ_WALL);
    for (const Case &c : cases) {
        g_map.edit.cell_px = c.cell_px;
        g_map.edit.view_x = c.view_x;
        g_map.edit.view_y = c.view_y;
        left_click(c.px, c.py);
        std::string at = std::to_string(c.cell_px) + " px at " + std::to_string(c.px) + "," +
                         std::to_string(c.py);
        EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: " + int_to_text(c.cx)) << at;
        EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: " + int_to_text(c.cy)) << at;
        // rfind from position 0 returning 0 checks that the status line starts with the text.
        EXPECT_EQ(status_line_text().rfind(
                      "X " + int_to_text(c.cx) + ", Y " + int_to_text(c.cy) + ": wall", 0),
                  0u)
            << at << ": " << status_line_text();
        EXPECT_EQ(map_cell(c.cx, c.cy)->object_id, OBJ_WALL) << at;
    }
    // The seven cases name seven different cells, so seven walls.
    EXPECT_EQ(count(OBJ_WALL), 7);
}

TEST_F(PaintingTest, WheelAndKeysZoomAroundThePointer) {
    map_new(800, 800);
    g_map.edit.view_x = 150;
    g_map.edit.view_y = 140;
    // At 16 px, 150 + 320 / 16 = 170 and 140 + 240 / 16 = 155.
    point(320, 240); // cell (170, 155)
    int levels[] = {8, 4, 2, 2, 4};
    // Each step of 1 halves the cell size from 16 to 8, 4 and 2; at 2 a further step keeps 2, and
    // -1 doubles back to 4, while the view moves so that cell (170, 155) stays under the pointer.
    int steps[] = {1, 1, 1, 1, -1}; // wheel towards the user: farther
    for (int i = 0; i < 5; i++) {
        input_add_wheel(steps[i]);
        pass();
        EXPECT_EQ(g_map.edit.cell_px, levels[i]);
        EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 170") << levels[i];
        EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: 155") << levels[i];
    }
    // '+' doubles 4 to 8 and '-' halves it back; then three zoom-ins go 4, 8, 16 and the third
    // keeps 16.
    shortcut('+', 0);
    EXPECT_EQ(g_map.edit.cell_px, 8);
    shortcut('-', 0);
    EXPECT_EQ(g_map.edit.cell_px, 4);
    choose(MENU_ITEM_ZOOM_IN);
    choose(MENU_ITEM_ZOOM_IN);
    choose(MENU_ITEM_ZOOM_IN);
    EXPECT_EQ(g_map.edit.cell_px, 16);
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_X), "X: 170");
    EXPECT_EQ(gadget_get_text(GADGET_LABEL_Y), "Y: 155");
}

TEST_F(PaintingTest, FarZoomsDrawShrunkTilesAndBlackBeyondTheMap) {
    map_set_object(10, 10, OBJ_WALL);
    map_set_object(30, 12, OBJ_WALL);
    for (int px : {8, 4, 2}) {
        g_map.edit.cell_px = px;
        // The pointer is put outside the window before the pass draws.
        point(-1, -1);
        pass();
        // The pixels of a cell, as one text to compare: same object, same pixels.
        auto cell = [px](int cx, int cy) {
            std::string pixels;
            for (int y = 0; y < px; y++)
                for (int x = 0; x < px; x++)
                    pixels += std::to_string(pixel(cx * px + x, cy * px + y)) + " ";
            return pixels;
        };
        EXPECT_EQ(cell(10, 10), cell(30, 12)) << px;
        EXPECT_NE(cell(10, 10), cell(11, 10)) << px;
        EXPECT_NE(cell(0, 5), cell(5, 5)) << px; // tree and weed
        EXPECT_NE(pixel(5 * px, 5 * px), 0u) << px;
        // At 8 px the edge is at 800, past both window sides; at 4 px only the column 400 is
        // inside the 640-wide window; at 2 px the 200 is inside both.
        int beyond = 100 * px; // the first column past a 100-wide map
        if (beyond < 640) {
            EXPECT_EQ(pixel(beyond + 1, 5), 0u) << px;
        }
        if (beyond < 480) {
            EXPECT_EQ(pixel(5, beyond + 1), 0u) << px;
        }
    }
}

// ---- Page keys ----------------------------------------------------------------------------------

TEST_F(PaintingTest, PageKeysMoveByScreensAndCrossTheLargestMapInSeconds) {
    map_new(2048, 2048);
    input_set_key(KEY_PAGE_DOWN, 1);
    pass();
    // One screen at 16 px is 480 / 16 = 30 rows.
    EXPECT_EQ(g_map.edit.view_y, 30);
    pass(); // held: no repeat yet
    EXPECT_EQ(g_map.edit.view_y, 30);
    input_set_key(KEY_PAGE_DOWN, 0);
    input_set_key(KEY_END, 1);
    int passes_taken = 0;
    // The 1000-pass bound ends the loop if the view never reaches the last screen, 2048 - 640 / 16
    // = 2008.
    while (g_map.edit.view_x < 2048 - 40 && passes_taken < 1000) {
        pass();
        passes_taken++;
    }
    input_set_key(KEY_END, 0);
    EXPECT_EQ(g_map.edit.view_x, 2048 - 40);
    EXPECT_LE(passes_taken, 4 * 60) << "more than four seconds at 60 passes a second";
    // With Ctrl, Home and End go to the map's corners instead.
    input_set_key(KEY_LCONTROL, 1);
    input_set_key(KEY_HOME, 1);
    pass();
    input_set_key(KEY_HOME, 0);
    EXPECT_EQ(g_map.edit.view_x, 0);
    EXPECT_EQ(g_map.edit.view_y, 0);
    input_set_key(KEY_END, 1);
    pass();
    input_set_key(KEY_END, 0);
    input_set_key(KEY_LCONTROL, 0);
    EXPECT_EQ(g_map.edit.view_x, 2048 - 40);
    EXPECT_EQ(g_map.edit.view_y, 2048 - 30);
    // Three zoom-outs go 16, 8, 4, 2.
    for (int i = 0; i < 3; i++) choose(MENU_ITEM_ZOOM_OUT);
    ASSERT_EQ(g_map.edit.cell_px, 2);
    int32_t before = g_map.edit.view_y;
    // The view must be at least a screen down, or Page Up would stop at 0.
    ASSERT_GE(before, 240);
    input_set_key(KEY_PAGE_UP, 1);
    pass();
    input_set_key(KEY_PAGE_UP, 0);
    EXPECT_EQ(g_map.edit.view_y, before - 240); // a screen of 240 rows at 2 px
}

// ---- Status line --------------------------------------------------------------------------------

TEST_F(PaintingTest, StatusLineNamesTheObjectItsCellAndValues) {
    map_set_object(6, 3, OBJ_KNIGHT);
    map_cell(6, 3)->long1 = 150;
    map_cell(6, 3)->long2 = 120;
    map_set_object(8, 3, OBJ_MSG);
    cell_string_store(8, 3, "Beware");
    struct Case {
        int px, py;
        const char *text;
    } cases[] = {
        {100, 50, "X 6, Y 3: Knight (Life 150, Attack 120)    |    Zoom 16 px a cell"},
        {8 * 16 + 1, 50, "X 8, Y 3: MSG \"Beware\"    |    Zoom 16 px a cell"},
        {1, 1, "X 0, Y 0: tree    |    Zoom 16 px a cell"},
    };
    for (const Case &c : cases) {
        point(c.px, c.py);
        pass();
        EXPECT_EQ(status_line_text(), c.text);
    }
}
