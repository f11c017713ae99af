// Windows, gadgets, menus and the event stream on a real display (Xvfb in CI).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gfx/image.h"
#include "gfx/input.h"
#include "gfx/screen.h"
#include "tests/support/image_fixtures.h"
#include "toolkit/gadget.h"
#include "toolkit/gui_testing.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"

namespace {

const uint32_t kMainFlags = 0xCA0001; // caption, system menu, minimise box, centred

// Each test gets a fresh window system: without a display the test is skipped, and TearDown shuts
// the system down so windows and gadgets do not carry into the next test. input_pointer_live is
// called on both sides so that no test starts with the pointer as another test left it.
class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        ASSERT_EQ(window_init(), 1);
        input_pointer_live();
    }
    void TearDown() override {
        window_shutdown();
        input_pointer_live();
    }
    // Everything queued, oldest first.
    std::vector<int> drain() {
        // event_poll returns 0 once the queue is empty, which ends the loop.
        std::vector<int> codes;
        while (int code = event_poll()) codes.push_back(code);
        return codes;
    }
    // The next event of `code` (skipping others the window manager may send), or 0.
    int next_of(int code) {
        // Events skipped on the way are consumed, not kept.
        while (int c = event_poll())
            if (c == code) return c;
        return 0;
    }
};

// ---- Event stream -------------------------------------------------------------------------------

TEST_F(GuiTest, PollOnAnEmptyQueueReturnsZeroAndResetsTheKind) {
    ASSERT_NE(window_open(0, 10, 10, 200, 100, "poll", 0), 0);
    ASSERT_NE(gadget_button(1, 5, 5, 80, 24, "Click"), 0);
    gui_test_settle(50);
    drain();
    gui_test_click_gadget(1);
    ASSERT_EQ(next_of(EVENT_GADGET), EVENT_GADGET);
    EXPECT_EQ(event_kind(), EVENT_KIND_CLICKED);
    EXPECT_EQ(event_source(), 1);
    // The display may still send window events (other test programs share it); every poll
    // resets the kind, and once the queue is dry the poll answers 0 without waiting.
    int code = -1;
    for (int polls = 0; polls < 100 && code != 0; polls++) {
        code = event_poll();
        EXPECT_EQ(event_kind(), -1);
        EXPECT_NE(code, EVENT_GADGET);
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(event_queue_length(), 0);
}

// An event with the same code and window as the newest queued one is dropped, but only for window
// events; gadget and menu events always queue. Nine posts leave eight events, which come back in
// order with their windows.
TEST_F(GuiTest, IdenticalConsecutiveWindowEventsCollapse) {
    event_queue_clear();
    event_post(EVENT_SIZED, 3);
    event_post(EVENT_SIZED, 3); // collapses
    event_post(EVENT_SIZED, 4); // other window: kept
    event_post(EVENT_MOVED, 4); // other code: kept
    event_post(EVENT_SIZED, 4); // not the newest one any more: kept
    event_post(EVENT_GADGET, 4, 7, 0);
    event_post(EVENT_GADGET, 4, 7, 0); // two clicks are two clicks
    event_post(EVENT_MENU, 4, 2);
    event_post(EVENT_MENU, 4, 2);
    EXPECT_EQ(event_queue_length(), 8);
    std::vector<int> want = {EVENT_SIZED,  EVENT_SIZED,  EVENT_MOVED, EVENT_SIZED,
                             EVENT_GADGET, EVENT_GADGET, EVENT_MENU,  EVENT_MENU};
    std::vector<objnum> windows = {3, 4, 4, 4, 4, 4, 4, 4};
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(event_poll(), want[i]) << i;
        EXPECT_EQ(event_window(), windows[i]) << i;
    }
    // The last event polled is the menu event, so the source is its item, 2.
    EXPECT_EQ(event_source(), 2);
    EXPECT_EQ(event_kind(), -1); // menu events carry no kind
}

// Pressing a window's close box only queues EVENT_CLOSE_WINDOW for that window. The second press
// on window 0 follows the first directly and collapses, so one event comes out per window, and
// window 0 stays open and visible.
TEST_F(GuiTest, CloseBoxAsksAndClosesNothing) {
    ASSERT_NE(window_open(0, 20, 20, 300, 200, "main", kMainFlags), 0);
    intptr_t other = window_open(DYNAMIC_NUMBER, 60, 60, 100, 100, "other", 0);
    ASSERT_NE(other, 0);
    gui_test_settle(50);
    drain();
    ASSERT_EQ(gui_test_close_box(0), 1);
    ASSERT_EQ(gui_test_close_box(0), 1); // asked twice in a row: one request
    ASSERT_EQ(gui_test_close_box(other), 1);
    ASSERT_EQ(next_of(EVENT_CLOSE_WINDOW), EVENT_CLOSE_WINDOW);
    EXPECT_EQ(event_window(), 0);
    ASSERT_EQ(next_of(EVENT_CLOSE_WINDOW), EVENT_CLOSE_WINDOW);
    EXPECT_EQ(event_window(), other);
    EXPECT_EQ(next_of(EVENT_CLOSE_WINDOW), 0);
    EXPECT_NE(window_handle(0), 0);
    EXPECT_EQ(window_visible(0), 1);
    // Escape is not a close request.
    gui_test_press_key(0, GUI_TEST_ESCAPE);
    EXPECT_EQ(next_of(EVENT_CLOSE_WINDOW), 0);
}

// With an event already queued, event_wait returns it at once instead of waiting on the display.
TEST_F(GuiTest, EventWaitReturnsAQueuedEventWithoutBlocking) {
    ASSERT_NE(window_open(0, 20, 20, 100, 100, "wait", 0), 0);
    event_queue_clear();
    event_post(EVENT_CLOSE_WINDOW, 0);
    EXPECT_EQ(event_wait(), EVENT_CLOSE_WINDOW);
    EXPECT_EQ(event_window(), 0);
}

// ---- Windows ------------------------------------------------------------------------------------

TEST_F(GuiTest, WindowNumbersReplaceAndCloseAndLookUp) {
    // Reopening number 5 replaces the first window, and its gadgets go with it.
    // WINDOW_NO_GADGET_LIST opens the new window without a gadget list, so creating a gadget fails
    // with 0.
    intptr_t first = window_open(5, 10, 10, 120, 80, "five", 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(window_handle(5), first);
    EXPECT_EQ(window_from_handle(first), 5);
    ASSERT_NE(gadget_button(1, 0, 0, 50, 20, "b"), 0);
    intptr_t second = window_open(5, 10, 10, 140, 90, "five again", WINDOW_NO_GADGET_LIST);
    ASSERT_NE(second, 0);
    EXPECT_EQ(window_width(5), 140);
    EXPECT_EQ(gadget_handle(1), 0);                    // went with the first window
    EXPECT_EQ(gadget_button(2, 0, 0, 50, 20, "b"), 0); // flag 8: no GadgetList now
    // Once closed, number 5 and its handle are unknown, and lookups answer 0 or -1. A negative
    // number is refused.
    window_close(5);
    EXPECT_EQ(window_handle(5), 0);
    EXPECT_EQ(window_from_handle(second), -1);
    EXPECT_EQ(window_mouse_x(5), -1);
    EXPECT_EQ(window_width(5), -1);
    EXPECT_EQ(window_open(-7, 0, 0, 10, 10, "bad", 0), 0);
}

TEST_F(GuiTest, InvisibleWindowIsNotShown) {
    // WINDOW_INVISIBLE leaves the window hidden, while a popup is shown at once.
    ASSERT_NE(window_open(1, 0, 0, 100, 100, "hidden", WINDOW_INVISIBLE | WINDOW_CENTRE), 0);
    EXPECT_EQ(window_visible(1), 0);
    ASSERT_NE(window_open(2, 0, 0, 100, 100, "popup", WINDOW_POPUP | WINDOW_CENTRE), 0);
    EXPECT_EQ(window_visible(2), 1);
}

TEST_F(GuiTest, MouseIsMinusOneOutsideTheClientAreaOnEitherAxis) {
    // The window is opened tall enough for the menu bar. The bar takes its height, leaving a
    // client area of 850 by 480, so x 0..849 and y 0..479 are inside. A coordinate outside on
    // either axis makes both answers -1.
    ASSERT_NE(window_open(0, 0, 0, 850, 480 + menu_bar_height(), "mouse", kMainFlags), 0);
    ASSERT_NE(menu_create(0, window_handle(0), MENU_STYLE_IMAGE), 0);
    ASSERT_EQ(window_height(0), 480); // the bar took its height from the client area
    struct {
        int x, y, want_x, want_y;
    } cases[] = {{100, 50, 100, 50}, {0, 0, 0, 0},     {849, 479, 849, 479}, {100, 480, -1, -1},
                 {850, 10, -1, -1},  {-1, 10, -1, -1}, {10, -5, -1, -1}};
    for (auto c : cases) {
        input_set_pointer(0, c.x, c.y);
        EXPECT_EQ(window_mouse_x(0), c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(window_mouse_y(0), c.want_y) << c.x << "," << c.y;
    }
    // With the pointer set over window 1, window 0 reports -1 as well.
    input_set_pointer(1, 10, 10); // the pointer is over another window
    EXPECT_EQ(window_mouse_x(0), -1);
    EXPECT_EQ(window_mouse_x(77), -1); // no such window
}

// ---- Gadgets ------------------------------------------------------------------------------------

TEST_F(GuiTest, PanelTabsHideTheirPages) {
    ASSERT_NE(window_open(0, 0, 0, 400, 300, "tabs", WINDOW_CENTRE), 0);
    ASSERT_NE(gadget_button(10, 300, 250, 80, 24, "window"), 0);
    ASSERT_NE(gadget_panel(29, 0, 0, 210, 240), 0);
    EXPECT_EQ(gadget_get_state(29), -1);
    gadget_add_item(29, -1, "first");
    ASSERT_NE(gadget_button(1, 5, 5, 60, 20, "on first"), 0);
    gadget_add_item(29, -1, "second");
    ASSERT_NE(gadget_button(2, 5, 5, 60, 20, "on second"), 0);
    EXPECT_EQ(gadget_count_items(29), 2);
    EXPECT_EQ(gadget_get_state(29), 0); // the first tab stays selected
    EXPECT_EQ(gadget_hidden(1), 0);
    EXPECT_EQ(gadget_hidden(2), 1);
    EXPECT_EQ(gadget_hidden(10), 0);
    gadget_set_state(29, 1);
    EXPECT_EQ(gadget_hidden(1), 1);
    EXPECT_EQ(gadget_hidden(2), 0);
    EXPECT_EQ(gadget_get_text(29), "second");
    // A user choosing a tab: the pages follow and the panel reports it.
    gui_test_settle(30);
    drain();
    // A simulated tab choice changes the state and pages as gadget_set_state does, and it also
    // queues a gadget event from the panel.
    ASSERT_EQ(gui_test_select_tab(29, 0), 1);
    EXPECT_EQ(gadget_get_state(29), 0);
    EXPECT_EQ(gadget_hidden(2), 1);
    ASSERT_EQ(next_of(EVENT_GADGET), EVENT_GADGET);
    EXPECT_EQ(event_source(), 29);
    // gui_test_click_gadget answers 0 when the gadget cannot be clicked, as here on a hidden page.
    EXPECT_EQ(gui_test_click_gadget(2), 0); // on a hidden page: no click
    // Freeing the panel frees the gadgets on its pages; new gadgets go into the window again.
    gadget_free(29);
    EXPECT_EQ(gadget_handle(1), 0);
    EXPECT_EQ(gadget_handle(2), 0);
    EXPECT_NE(gadget_text(3, 0, 0, 50, 20, "client"), 0);
    EXPECT_EQ(gadget_hidden(3), 0);
}

// A 1 by 1, 24-bit bitmap from make_bmp becomes the button image. With GADGET_TOGGLE each click
// flips the state between 0 and 1 and still queues a clicked event, and gadget_set_state can set
// the state directly.
TEST_F(GuiTest, ToggleImageButtonHasStateOthersDoNot) {
    ASSERT_NE(window_open(0, 0, 0, 200, 100, "toggle", WINDOW_CENTRE), 0);
    std::vector<uint8_t> bmp = make_bmp(1, 1, 24, {0, 0, 255, 0}, {}, 0);
    intptr_t image = image_catch(0, bmp.data(), bmp.size());
    ASSERT_NE(image, 0);
    ASSERT_NE(gadget_image_button(0, 5, 5, 20, 20, image, GADGET_TOGGLE), 0);
    ASSERT_NE(gadget_image_button(1, 30, 5, 20, 20, image, 0), 0);
    drain();
    EXPECT_EQ(gadget_get_state(0), 0);
    ASSERT_EQ(gui_test_click_gadget(0), 1);
    EXPECT_EQ(gadget_get_state(0), 1);
    ASSERT_EQ(next_of(EVENT_GADGET), EVENT_GADGET);
    EXPECT_EQ(event_source(), 0);
    EXPECT_EQ(event_kind(), EVENT_KIND_CLICKED);
    gui_test_click_gadget(0);
    EXPECT_EQ(gadget_get_state(0), 0);
    gadget_set_state(0, 1);
    EXPECT_EQ(gadget_get_state(0), 1);
    // Without the toggle flags: clicks are reported, the state stays 0 and cannot be set.
    drain();
    // A plain image button reports clicks but ignores gadget_set_state, staying at 0.
    ASSERT_EQ(gui_test_click_gadget(1), 1);
    EXPECT_EQ(gadget_get_state(1), 0);
    gadget_set_state(1, 1);
    EXPECT_EQ(gadget_get_state(1), 0);
    ASSERT_EQ(next_of(EVENT_GADGET), EVENT_GADGET);
    EXPECT_EQ(event_source(), 1);
    // A disabled button takes no click.
    gadget_disable(0, 1);
    EXPECT_EQ(gadget_disabled(0), 1);
    // A disabled button refuses the click and keeps the state it had, 1.
    EXPECT_EQ(gui_test_click_gadget(0), 0);
    EXPECT_EQ(gadget_get_state(0), 1);
    image_shutdown();
}

// gui_test_type_text returns how many characters the field took. Of the eight in "12ab3-x4", a
// GADGET_NUMERIC field keeps only the four digits, while a plain field takes all four of "ab1-".
TEST_F(GuiTest, DigitsOnlyFieldRefusesTypedLetters) {
    ASSERT_NE(window_open(0, 0, 0, 300, 100, "digits", WINDOW_CENTRE), 0);
    ASSERT_NE(gadget_string(34, 5, 5, 190, 20, "", GADGET_NUMERIC), 0);
    ASSERT_NE(gadget_string(38, 5, 30, 190, 20, "", 0), 0);
    EXPECT_EQ(gui_test_type_text(34, "12ab3-x4"), 4);
    EXPECT_EQ(gadget_get_text(34), "1234");
    EXPECT_EQ(gui_test_type_text(38, "ab1-"), 4);
    EXPECT_EQ(gadget_get_text(38), "ab1-");
    gadget_set_text(34, "Test"); // the program may still put any text there
    EXPECT_EQ(gadget_get_text(34), "Test");
}

// The toolkit's texts are Windows-1252 bytes; the display shows them as characters.
TEST_F(GuiTest, TextsKeepTheirCodePageBytes) {
    // Bytes above 127 must come back unchanged from fields, list items and texts.
    ASSERT_NE(window_open(0, 0, 0, 300, 200, "Gr\xFC\xDF", WINDOW_CENTRE), 0);
    ASSERT_NE(gadget_string(1, 5, 5, 190, 20, "Gr\xFC\xDF \x80"), 0);
    EXPECT_EQ(gadget_get_text(1), "Gr\xFC\xDF \x80");
    // A single typed byte is taken and appended as it is.
    EXPECT_EQ(gui_test_type_text(1, "\xE4"), 1);
    EXPECT_EQ(gadget_get_text(1), "Gr\xFC\xDF \x80\xE4");
    // A character the code page cannot hold comes back as '?'.
    gadget_set_text(1, "");
    gui_test_type_text(1, "\xC5\x82"); // typed as UTF-8 by the keyboard
    // The two bytes typed together make one character, and it is stored as a single '?'.
    EXPECT_EQ(gadget_get_text(1), "?");
    ASSERT_NE(gadget_string(2, 5, 30, 190, 20, "", GADGET_NUMERIC), 0);
    EXPECT_EQ(gui_test_type_text(2, "\xB2"
                                    "7"),
              1); // a superscript two is no digit
    ASSERT_NE(gadget_combobox(3, 5, 55, 190, 20), 0);
    gadget_add_item(3, -1, "50 \x80 @ home & a/b_c\\d");
    gadget_set_state(3, 0);
    EXPECT_EQ(gadget_get_text(3), "50 \x80 @ home & a/b_c\\d");
    ASSERT_NE(gadget_text(4, 5, 80, 190, 20, "mail@host"), 0);
    EXPECT_EQ(gadget_get_text(4), "mail@host");
}

// Moving focus from field 1 to field 2 queues three gadget events in order: focus on 1, focus lost
// on 1, focus on 2. Typing into a field then reports a change.
TEST_F(GuiTest, EditFieldsReportFocusAndChanges) {
    // Away from the pointer and the other suites' windows: no focus changes but ours.
    ASSERT_NE(window_open(0, 30, 700, 300, 100, "focus", 0), 0);
    ASSERT_NE(gadget_string(1, 5, 5, 190, 20, "a"), 0);
    ASSERT_NE(gadget_string(2, 5, 30, 190, 20, "b"), 0);
    gui_test_settle(30);
    drain();
    gadget_focus(1);
    gadget_focus(2);
    std::vector<std::pair<objnum, int>> got;
    while (int code = event_poll())
        if (code == EVENT_GADGET) got.push_back({event_source(), event_kind()});
    std::vector<std::pair<objnum, int>> want = {
        {1, EVENT_KIND_FOCUS}, {1, EVENT_KIND_LOST_FOCUS}, {2, EVENT_KIND_FOCUS}};
    EXPECT_EQ(got, want);
    gui_test_type_text(2, "x");
    ASSERT_EQ(next_of(EVENT_GADGET), EVENT_GADGET);
    EXPECT_EQ(event_kind(), EVENT_KIND_CHANGED);
}

TEST_F(GuiTest, CheckboxComboAndTextKeepTheirValues) {
    ASSERT_NE(window_open(0, 0, 0, 300, 200, "values", WINDOW_CENTRE), 0);
    ASSERT_NE(gadget_checkbox(1, 5, 5, 150, 20, "check"), 0);
    ASSERT_NE(gadget_combobox(2, 5, 30, 150, 20), 0);
    ASSERT_NE(gadget_text(3, 5, 60, 150, 20, "X: 0", GADGET_TEXT_CENTRE | GADGET_BORDER), 0);
    ASSERT_NE(gadget_frame(4, 5, 90, 150, 60, "Properties"), 0);
    ASSERT_NE(gadget_button(5, 5, 160, 80, 24, "Save"), 0);
    gui_test_click_gadget(1);
    EXPECT_EQ(gadget_get_state(1), 1);
    // An empty combobox has no selection, -1.
    EXPECT_EQ(gadget_get_state(2), -1);
    gadget_add_item(2, -1, "Normal");
    gadget_add_item(2, -1, "Cel/Toon & more");
    // Inserting at index 0 puts "First" before the two appended items, so index 2 is "Cel/Toon &
    // more".
    gadget_add_item(2, 0, "First");
    EXPECT_EQ(gadget_count_items(2), 3);
    gadget_set_state(2, 2);
    EXPECT_EQ(gadget_get_text(2), "Cel/Toon & more"); // taken literally, not as a sub-menu
    drain();
    // The two-argument click chooses list entry 1, which becomes the state and queues an event
    // from the combobox.
    ASSERT_EQ(gui_test_click_gadget(2, 1), 1);
    EXPECT_EQ(gadget_get_state(2), 1);
    ASSERT_EQ(next_of(EVENT_GADGET), EVENT_GADGET);
    EXPECT_EQ(event_source(), 2);
    // An index past the three items clears the selection to -1.
    gadget_set_state(2, 99);
    EXPECT_EQ(gadget_get_state(2), -1);
    gadget_set_text(3, "X: 12");
    EXPECT_EQ(gadget_get_text(3), "X: 12");
    EXPECT_EQ(gadget_get_text(4), "Properties");
    EXPECT_EQ(gadget_get_state(5), 0); // a push button has no state
    gadget_hide(3, 1);
    EXPECT_EQ(gadget_hidden(3), 1);
    gadget_hide(3, 0);
    EXPECT_EQ(gadget_hidden(3), 0);
    EXPECT_EQ(gadget_kind(4), GADGET_KIND_FRAME);
    // Missing gadgets: no-ops.
    gadget_set_text(99, "x");
    EXPECT_EQ(gadget_get_text(99), "");
    EXPECT_EQ(gadget_get_state(99), 0);
    EXPECT_EQ(gadget_handle(99), 0);
}

// Creating a gadget under a number already in use replaces the old one, here a button with a text.
// With DYNAMIC_NUMBER the call returns a handle, which the other calls take in place of a number;
// events from that gadget carry the handle as their source.
TEST_F(GuiTest, GadgetNumbersReplaceAndDynamicHandlesWork) {
    ASSERT_NE(window_open(0, 0, 0, 300, 200, "numbers", WINDOW_CENTRE), 0);
    ASSERT_NE(gadget_button(7, 5, 5, 80, 20, "old"), 0);
    ASSERT_NE(gadget_text(7, 5, 5, 80, 20, "new"), 0);
    EXPECT_EQ(gadget_kind(7), GADGET_KIND_TEXT);
    EXPECT_EQ(gadget_get_text(7), "new");
    intptr_t dyn = gadget_button(DYNAMIC_NUMBER, 5, 40, 80, 20, "dynamic");
    ASSERT_NE(dyn, 0);
    EXPECT_EQ(gadget_get_text(dyn), "dynamic");
    drain();
    gui_test_click_gadget(dyn);
    ASSERT_EQ(next_of(EVENT_GADGET), EVENT_GADGET);
    EXPECT_EQ(event_source(), dyn);
    EXPECT_EQ(event_window(), 0);
    gadget_free(dyn);
    EXPECT_EQ(gadget_handle(dyn), 0);
    // Closing the window frees its gadgets and its gadget list, so a new gadget has nowhere to go.
    window_close(0);
    EXPECT_EQ(gadget_handle(7), 0);
    EXPECT_EQ(gadget_button(8, 0, 0, 10, 10, "no list"), 0); // the GadgetList went too
}

// The loop stops on a close request or on an event whose kind is 0. The posted menu event has kind
// -1 and the posted gadget event a non-zero kind, so only the third event, the click on the
// picture, ends it, with source 39 in window 1.
TEST_F(GuiTest, ClickOnAPictureEndsAnAboutStyleLoop) {
    ASSERT_NE(window_open(1, 0, 0, 64, 32, "about", WINDOW_POPUP | WINDOW_CENTRE), 0);
    std::vector<uint8_t> bmp = make_bmp(1, 1, 24, {9, 9, 9, 0}, {}, 0);
    intptr_t picture = image_catch(29, bmp.data(), bmp.size());
    ASSERT_NE(gadget_image(39, 0, 0, 64, 32, picture), 0);
    event_queue_clear();
    event_post(EVENT_MENU, 0, 6); // kind -1: the loop goes on
    event_post(EVENT_GADGET, 0, 5, 0x300);
    ASSERT_EQ(gui_test_click_gadget(39), 1);
    int loops = 0, code;
    do {
        code = event_wait();
        loops++;
    } while (code != EVENT_CLOSE_WINDOW && event_kind() != 0);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(event_source(), 39);
    EXPECT_EQ(event_window(), 1);
    image_shutdown();
}

// ---- Menus --------------------------------------------------------------------------------------

TEST_F(GuiTest, ChoosingAMenuItemGivesItsId) {
    // menu_create refuses a handle that is not a window. Choosing an item queues a menu event with
    // the item id as source and the menu's window as window, and events keep the order of
    // choosing. An unknown or disabled id cannot be chosen. Freeing the menu gives the bar's
    // height back to the client area, 200 again.
    intptr_t win = window_open(DYNAMIC_NUMBER, 0, 0, 400, 200, "menu", kMainFlags);
    ASSERT_NE(win, 0);
    EXPECT_EQ(menu_create(0, 12345, 1), 0); // not a window
    ASSERT_NE(menu_create(0, window_handle(win), MENU_STYLE_IMAGE), 0);
    menu_title("File");
    menu_item(3, "New");
    menu_separator();
    menu_item(0, "Load");
    menu_title("?");
    menu_item(6, "About");
    drain();
    ASSERT_EQ(gui_test_choose_menu(win, 6), 1);
    ASSERT_EQ(gui_test_choose_menu(win, 0), 1);
    EXPECT_EQ(gui_test_choose_menu(win, 42), 0);
    ASSERT_EQ(next_of(EVENT_MENU), EVENT_MENU);
    EXPECT_EQ(event_source(), 6);
    EXPECT_EQ(event_window(), win);
    ASSERT_EQ(next_of(EVENT_MENU), EVENT_MENU);
    EXPECT_EQ(event_source(), 0);
    menu_disable_item(0, 3, 1);
    EXPECT_EQ(gui_test_choose_menu(win, 3), 0);
    menu_free(0);
    EXPECT_EQ(window_height(win), 200);
}

TEST_F(GuiTest, ShortcutsAfterATabChooseTheirItems) {
    // Text after a tab in an item names its shortcut, and menu_item_key adds another one. Each
    // matching key queues one menu event for its item. Keys without the exact modifiers choose
    // nothing, as with plain z and with Ctrl+Shift+Y.
    intptr_t win = window_open(DYNAMIC_NUMBER, 0, 0, 400, 200, "keys", kMainFlags);
    ASSERT_NE(win, 0);
    ASSERT_NE(menu_create(0, window_handle(win), MENU_STYLE_IMAGE), 0);
    menu_title("Edit");
    menu_item(20, "Undo\tCtrl+Z");
    menu_item(21, "Redo\tCtrl+Y");
    menu_item_key(21, "Ctrl+Shift+Z");
    menu_separator();
    menu_item(22, "Zoom In\t+");
    menu_item(23, "Play\tF9");
    menu_item(24, "Plain");
    drain();
    struct Case {
        int keysym, modifiers, id; // id 0: no item
    } cases[] = {{'z', GUI_TEST_CTRL, 20},
                 {'y', GUI_TEST_CTRL, 21},
                 {'z', GUI_TEST_CTRL | GUI_TEST_SHIFT, 21},
                 {'+', 0, 22},
                 {0xffc6, 0, 23}, // F9
                 {'z', 0, 0},
                 {'y', GUI_TEST_CTRL | GUI_TEST_SHIFT, 0}};
    for (const Case &c : cases) {
        gui_test_press_keys(win, c.keysym, c.modifiers);
        std::vector<int> chosen; // ids of the menu events the key queued
        while (int code = event_poll())
            if (code == EVENT_MENU) chosen.push_back((int)event_source());
        std::vector<int> want;
        if (c.id) want.push_back(c.id);
        EXPECT_EQ(chosen, want) << "key " << c.keysym << " modifiers " << c.modifiers;
    }
    ASSERT_EQ(gui_test_choose_menu(win, 21), 1); // the shown item, not its hidden twin
    ASSERT_EQ(next_of(EVENT_MENU), EVENT_MENU);
    EXPECT_EQ(event_source(), 21);
    menu_free(0);
}

// ---- Screen in a window -------------------------------------------------------------------------

TEST_F(GuiTest, ScreenPresentsAndReshowsTheLastFrameOnExpose) {
    // Away from where the other suites put their windows (they may run at the same time).
    ASSERT_NE(window_open(0, 1060, 860, 200, 150, "screen", 0), 0);
    sprite_init();
    screen_set_pacing(0);
    // Opening the screen again on the same host succeeds, while a null host is refused.
    ASSERT_EQ(screen_open_windowed(window_handle(0), 0, 0, 64, 48, 0, 0, 0), 1);
    EXPECT_EQ(screen_open_windowed(0, 0, 0, 64, 48, 0, 0, 0), 0); // null host
    ASSERT_EQ(screen_open_windowed(window_handle(0), 0, 0, 64, 48, 0, 0, 0), 1);
    gui_test_settle(100);
    screen_clear(0x0000FF); // red
    drawing_start(screen_output());
    draw_line(0, 10, 63, 10, 0x00FF00);
    drawing_stop();
    screen_flip(1);
    // Pixels are read back row by row, so (x, y) is index y * 64 + x; the line on row 10 shows at
    // 10 * 64 + 30 = 670.
    std::vector<uint32_t> shown(64 * 48);
    ASSERT_EQ(gui_test_screen_readback(shown.data(), 64, 48), 1);
    EXPECT_EQ(shown[0], 0x0000FFu);
    EXPECT_EQ(shown[10 * 64 + 30], 0x00FF00u);
    // Cover the screen with another window and uncover it: the frame comes back by itself.
    ASSERT_NE(window_open(1, 1050, 850, 100, 100, "cover", WINDOW_POPUP), 0);
    gui_test_settle(100);
    window_close(1);
    // Closing the covering window exposes the screen, and the settle gives the reshow time to
    // happen before the readback.
    gui_test_settle(150);
    std::fill(shown.begin(), shown.end(), 0);
    ASSERT_EQ(gui_test_screen_readback(shown.data(), 64, 48), 1);
    EXPECT_EQ(shown[5 * 64 + 5], 0x0000FFu);
    EXPECT_EQ(shown[10 * 64 + 60], 0x00FF00u);
    // Closing the host leaves the frame buffer without a window; flips show nothing.
    window_close(0);
    screen_flip(1);
    // With no host window the readback fails and answers 0.
    EXPECT_EQ(gui_test_screen_readback(shown.data(), 64, 48), 0);
    sprite_shutdown();
}

// ---- Tooltips -----------------------------------------------------------------------------------

TEST_F(GuiTest, TooltipAttachesToExistingGadgetsOnly) {
    // A carriage return in a tooltip text comes back as a newline. A tooltip for a gadget that
    // does not exist is ignored, and no tooltip shows until one is asked for.
    ASSERT_NE(window_open(0, 0, 0, 200, 100, "tips", WINDOW_CENTRE), 0);
    ASSERT_NE(gadget_button(1, 5, 5, 20, 20, ""), 0);
    gadget_tooltip(1, "WOLF\rmax: 500", "Morvellantic", TOOLTIP_ICON_INFO);
    gadget_tooltip(99, "nobody", "", 0); // missing gadget: nothing
    std::string title, text;
    EXPECT_EQ(gui_test_tooltip_shown(&title, &text), 0);
    gui_test_show_tooltip(1);
    ASSERT_EQ(gui_test_tooltip_shown(&title, &text), 1);
    EXPECT_EQ(title, "Morvellantic");
    EXPECT_EQ(text, "WOLF\nmax: 500");
    gadget_free(1); // the tooltip goes with its gadget
    EXPECT_EQ(gui_test_tooltip_shown(&title, &text), 0);
}

} // namespace
