// The main window's menu and event dispatch: size prompts, quit, close box, About, Help, Game
// Options, and a project saved and opened again through File > Save As and File > Load.
#include <sys/stat.h>

#include <filesystem>

#include "src/main_window.h"
#include "tests/editor/editor_env.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

// Adds input_calls, the number of input prompts among the requester calls the scripted requesters
// recorded.
class MenuTest : public EditorTest {
  protected:
    static int input_calls() {
        int n = 0;
        for (const RequesterCall &c : scripted_calls()) n += c.kind == REQUESTER_INPUT;
        return n;
    }
};

// ---- Window -------------------------------------------------------------------------------------

TEST_F(MenuTest, MainWindowHasItsClientSizeAndGadgets) {
    EXPECT_EQ(window_width(WINDOW_MAIN), MAIN_CLIENT_W);
    EXPECT_EQ(window_height(WINDOW_MAIN), MAIN_CLIENT_H);
    EXPECT_EQ(gadget_kind(GADGET_PALETTE), GADGET_KIND_PANEL);
    EXPECT_EQ(gadget_count_items(GADGET_PALETTE), PALETTE_TAB_COUNT);
    EXPECT_EQ(gadget_kind(GADGET_LABEL_X), GADGET_KIND_TEXT);
    EXPECT_EQ(gadget_kind(GADGET_PROPERTIES), GADGET_KIND_FRAME);
    EXPECT_EQ(gadget_get_text(GADGET_PROPERTIES), "Properties");
    // The three value fields of the Properties box are string gadgets.
    for (objnum g : {GADGET_LONG1_FIELD, GADGET_LONG2_FIELD, GADGET_STRING_FIELD})
        EXPECT_EQ(gadget_kind(g), GADGET_KIND_STRING);
    EXPECT_EQ(screen_width(), SCREEN_W);
    EXPECT_EQ(screen_height(), SCREEN_H);
}

// ---- Size prompts -------------------------------------------------------------------------------

struct SizeCase {
    int item;           // New or Resize
    const char *width;  // answer to the first prompt
    const char *height; // answer to the second prompt
    int32_t w, h;       // map size afterwards
};

class SizePromptTest : public MenuTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizePromptTest, AnswersAreClampedIntoTheMapSizes) {
    const SizeCase &c = GetParam();
    // The two scripted answers go, in order, to the width and the height prompt.
    scripted_answer_input(c.width);
    scripted_answer_input(c.height);
    choose(c.item);
    EXPECT_EQ(g_map.map_width, c.w);
    EXPECT_EQ(g_map.map_height, c.h);
    // Both prompts come even when the first answer is empty, as in the Escape case.
    ASSERT_EQ(input_calls(), 2); // both prompts are always shown
    const RequesterCall &first = scripted_calls()[0];
    EXPECT_EQ(first.title, "The new size");
    EXPECT_EQ(first.text, "The new with of the map. (max 2048/min 50)");
    // The width prompt offers 100 as its default.
    EXPECT_EQ(first.default_, "100");
    EXPECT_EQ(scripted_calls()[1].text, "The new height size of the map. (max 2048/min 50)");
}

// Answers are clamped to 50..2048: 3000 and 99999999999 give 2048; 10, -5, abc and an empty answer
// give 50; a leading space is accepted and $80 is read as hexadecimal 0x80 = 128.
INSTANTIATE_TEST_SUITE_P(
    Answers, SizePromptTest,
    ::testing::Values(SizeCase{MENU_ITEM_NEW, "3000", "10", 2048, 50},
                      SizeCase{MENU_ITEM_NEW, "abc", "120", 50, 120},
                      SizeCase{MENU_ITEM_NEW, " 64", "$80", 64, 128},
                      SizeCase{MENU_ITEM_RESIZE, "", "70", 50, 70}, // Escape at the first prompt
                      SizeCase{MENU_ITEM_RESIZE, "-5", "99999999999", 50, 2048}));

// Shrinking to 100 and growing back to 200 keeps cell (150, 150), which lies outside the map in
// between.
TEST_F(MenuTest, NewDrawsABorderAndResizeKeepsCells) {
    scripted_answer_input("200");
    scripted_answer_input("200");
    choose(MENU_ITEM_NEW);
    map_cell(150, 150)->object_id = 7;
    scripted_answer_input("100");
    scripted_answer_input("100");
    choose(MENU_ITEM_RESIZE);
    scripted_answer_input("200");
    scripted_answer_input("200");
    choose(MENU_ITEM_RESIZE);
    EXPECT_EQ(map_cell(150, 150)->object_id, 7);
    // Growing back puts the border on column 199, while column 99, the edge at width 100, shows
    // weed.
    EXPECT_EQ(map_cell(199, 5)->object_id, OBJ_TREE);
    EXPECT_EQ(map_cell(99, 5)->object_id, OBJ_WEED);
}

// ---- Clicks inside dialogs ----------------------------------------------------------------------

TEST_F(MenuTest, ClickThatAnsweredADialogPaintsNothing) {
    pick(OBJ_TREE);
    // The pointer rests on cell (300 / 16, 200 / 16) = (18, 12); the tree shows whether anything
    // was painted over the weed.
    point(300, 200);
    // The Help box's OK lay over the map: pressed and released while the box was up.
    ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_HELP), 1);
    input_set_button(MOUSE_LEFT, 1);
    input_set_button(MOUSE_LEFT, 0);
    // Press and release both happened while the Help box was up, so this pass must not paint.
    pass();
    EXPECT_EQ(map_cell(300 / 16, 200 / 16)->object_id, OBJ_WEED);
    // The same quick click between two passes without a dialog paints.
    input_set_button(MOUSE_LEFT, 1);
    input_set_button(MOUSE_LEFT, 0);
    // Both changes fall between two passes and the button is up again, yet the click still paints.
    pass();
    EXPECT_EQ(map_cell(300 / 16, 200 / 16)->object_id, OBJ_TREE);
}

// ---- Quit and close -----------------------------------------------------------------------------

TEST_F(MenuTest, QuitEndsTheLoopAfterThePendingEventsAndOneMorePass) {
    ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_QUIT), 1);
    // A palette click queued behind the Quit; a palette gadget's id is the object it picks.
    event_post(EVENT_GADGET, WINDOW_MAIN, OBJ_KNIGHT, EVENT_KIND_CLICKED);
    int frames = screen_present_count();
    // pass returns 0 once quit was asked, but still dispatches the queued click and presents one
    // more frame.
    EXPECT_EQ(pass(), 0);
    EXPECT_EQ(g_map.edit.current_object, OBJ_KNIGHT); // dispatched after the quit
    EXPECT_EQ(screen_present_count(), frames + 1);
}

TEST_F(MenuTest, CloseBoxEndsTheLoop) {
    // The main window's close box ends the loop like Quit.
    ASSERT_EQ(gui_test_close_box(WINDOW_MAIN), 1);
    EXPECT_EQ(pass(), 0);
}

TEST_F(MenuTest, CloseOfAnotherWindowDoesNotQuit) {
    // Closing the About window is not a quit, so the pass returns 1.
    event_post(EVENT_CLOSE_WINDOW, WINDOW_ABOUT);
    EXPECT_EQ(pass(), 1);
}

TEST_F(MenuTest, UnknownMenuIdsDoNothing) {
    // Ids 99 and -3 match no item; they are ignored and open no requester.
    event_post(EVENT_MENU, WINDOW_MAIN, 99);
    event_post(EVENT_MENU, WINDOW_MAIN, -3);
    EXPECT_EQ(pass(), 1);
    EXPECT_TRUE(scripted_calls().empty());
}

// ---- About and Help -----------------------------------------------------------------------------

TEST_F(MenuTest, AboutSwallowsEventsUntilAClickOnThePicture) {
    ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_ABOUT), 1);
    // Arrive while the About window is up: a menu command, then a click on the picture.
    event_post(EVENT_MENU, WINDOW_MAIN, MENU_ITEM_QUIT);
    event_post(EVENT_GADGET, WINDOW_ABOUT, GADGET_ABOUT_PICTURE, EVENT_KIND_CLICKED);
    event_post(EVENT_MENU, WINDOW_MAIN, MENU_ITEM_HELP); // after About: dispatched
    // The pass returns 1 because the Quit that came while About was up was swallowed; the picture
    // click closed About, and Help after it was dispatched.
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(window_handle(WINDOW_ABOUT), 0);
    EXPECT_EQ(event_queue_length(), 0);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].title, "Morvellantic"); // Help
}

TEST_F(MenuTest, CloseBoxWhileAboutIsUpEndsOnlyAbout) {
    ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_ABOUT), 1);
    event_post(EVENT_CLOSE_WINDOW, WINDOW_MAIN);
    // While About is up the close box only closes About: the pass returns 1 and no quit is
    // requested.
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(g_shell.quitRequested, 0);
    EXPECT_EQ(window_handle(WINDOW_ABOUT), 0);
}

TEST_F(MenuTest, AboutPictureIsAGadgetOfTheAboutWindowWhileShown) {
    ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_ABOUT), 1);
    // A palette click ends the About window too, and is not seen by the main loop.
    event_post(EVENT_GADGET, WINDOW_MAIN, OBJ_KNIGHT, EVENT_KIND_CLICKED);
    pass();
    // The palette click was swallowed, so the current object stays weed.
    EXPECT_EQ(g_map.edit.current_object, OBJ_WEED);
    EXPECT_EQ(gadget_kind(GADGET_ABOUT_PICTURE), 0); // closed with its window
}

// ---- Game Options from the menu -----------------------------------------------------------------

TEST_F(MenuTest, GameOptionsRunsModallyAndACloseRequestOnlyCancelsIt) {
    ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_GAME_OPTIONS), 1);
    // A close request while Game Options runs cancels only the dialog: the pass returns 1 and the
    // window is gone.
    event_post(EVENT_CLOSE_WINDOW, WINDOW_MAIN);
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(window_handle(WINDOW_GAME_OPTIONS), 0);
}

// ---- Export from the menu -----------------------------------------------------------------------

TEST_F(MenuTest, ExportChecksTheLevelThenAsksForTheGameFile) {
    // The new map has neither start nor end: the list comes first, and No ends it there.
    scripted_answer_message(REQ_ANSWER_NO);
    choose(MENU_ITEM_EXPORT);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].title, "Check level");
    EXPECT_NE(scripted_calls()[0].text.find("No start cell"), std::string::npos);
    EXPECT_NE(scripted_calls()[0].text.find("Export anyway?"), std::string::npos);
    // The low four bits of the message flags hold the button set, here Yes and No.
    EXPECT_EQ(scripted_calls()[0].flags & 0xF, REQ_YES_NO);

    // Yes goes on to the export's own questions.
    scripted_clear_calls();
    scripted_answer_message(REQ_ANSWER_YES);
    // An empty file answer cancels the export once the save requester has been shown.
    scripted_answer_file(""); // cancelled
    choose(MENU_ITEM_EXPORT);
    // The check message first, then the save requester.
    ASSERT_EQ(scripted_calls().size(), 2u);
    EXPECT_EQ(scripted_calls()[1].kind, REQUESTER_SAVE);
    EXPECT_EQ(scripted_calls()[1].title, "Export Game");

    // A sound level asks nothing first.
    map_set_object(5, 5, OBJ_START);
    map_set_object(9, 9, OBJ_END);
    scripted_clear_calls();
    scripted_answer_file("");
    choose(MENU_ITEM_EXPORT);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].title, "Export Game");
}

TEST_F(MenuTest, CheckLevelListsTheProblemsOrSaysThereAreNone) {
    // The new map's two problems are listed, the missing start cell among them.
    choose(MENU_ITEM_CHECK_LEVEL);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].title, "Check level");
    EXPECT_NE(scripted_calls()[0].text.find("The level has 2 problems"), std::string::npos)
        << scripted_calls()[0].text;
    // A start and an end clear both problems.
    map_set_object(5, 5, OBJ_START);
    map_set_object(9, 9, OBJ_END);
    scripted_clear_calls();
    choose(MENU_ITEM_CHECK_LEVEL);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_NE(scripted_calls()[0].text.find("No problems found"), std::string::npos);
}

// ---- Save As and Load ---------------------------------------------------------------------------

TEST_F(MenuTest, ProjectSavedAndOpenedAgainThroughTheMenu) {
    // No extension here: Save As adds .MVTC, as the file_size check shows.
    std::string base = g_editor_home + "/my level";
    scripted_answer_input("120");
    scripted_answer_input("80");
    choose(MENU_ITEM_NEW);
    pick(OBJ_WOLF);
    left_click(100, 50);
    // Writes the title into the fixed-size settings buffer.
    text_field_set(g_map.settings.title, sizeof g_map.settings.title, "Wolf Hunt");
    cell_string_store(3, 4, "hello");
    // The text is stored for (3, 4), and that cell made a message sign.
    map_cell(3, 4)->object_id = OBJ_MSG;

    scripted_answer_file(base);
    choose(MENU_ITEM_SAVE_AS);
    ASSERT_GT(std::filesystem::file_size(base + ".MVTC"), 0u);
    EXPECT_EQ(scripted_calls().back().title, "Save");

    scripted_answer_input("60");
    scripted_answer_input("60");
    // A fresh 60 x 60 map wipes the painted wolf, so the load must bring it back.
    choose(MENU_ITEM_NEW);
    ASSERT_EQ(map_cell(6, 3)->object_id, OBJ_WEED);

    // Load is given the full file name with its extension.
    scripted_answer_file(base + ".MVTC");
    choose(MENU_ITEM_LOAD);
    EXPECT_EQ(scripted_calls().back().title, "Open");
    EXPECT_EQ(g_map.map_width, 120);
    EXPECT_EQ(g_map.map_height, 80);
    EXPECT_EQ(map_cell(6, 3)->object_id, OBJ_WOLF);
    EXPECT_EQ(map_cell(6, 3)->long1, 100);
    EXPECT_EQ(text_field_get(g_map.settings.title, sizeof g_map.settings.title), "Wolf Hunt");
    EXPECT_EQ(cell_string_text(cell_string_find(3, 4)), "hello");
    // Column 119, the right edge of the 120-wide map, holds a border tree after loading.
    EXPECT_EQ(map_cell(119, 40)->object_id, OBJ_TREE);
}

TEST_F(MenuTest, LoadWhileACellIsLockedKeepsTheLoadedValues) {
    std::string path = g_editor_home + "/locked.MVTC";
    pick(OBJ_WOLF);
    left_click(100, 50);
    scripted_answer_file(path);
    // The project is saved while the wolf's long1 is still 100, before the lock edits it to 999.
    choose(MENU_ITEM_SAVE_AS);
    right_click(100, 50);
    retype(GADGET_LONG1_FIELD, "999");
    pass();
    ASSERT_EQ(map_cell(6, 3)->long1, 999);
    scripted_answer_file(path);
    choose(MENU_ITEM_LOAD);
    // The passes after the load must not write the field's 999 back over the loaded 100, and the
    // lock is ended.
    passes(2);
    EXPECT_EQ(map_cell(6, 3)->long1, 100);
    EXPECT_EQ(g_map.edit.lock_x, -1);
}

TEST_F(MenuTest, CancelledLoadAndSaveChangeNothing) {
    map_cell(7, 7)->object_id = 3;
    // Empty answers cancel both file requesters.
    scripted_answer_file("");
    choose(MENU_ITEM_LOAD);
    scripted_answer_file("");
    choose(MENU_ITEM_SAVE_AS);
    EXPECT_EQ(map_cell(7, 7)->object_id, 3);
    // 100 is the width the map starts with.
    EXPECT_EQ(g_map.map_width, 100);
}

TEST_F(MenuTest, LoadOfAForeignFileLeavesTheProjectAsItWas) {
    std::string path = g_editor_home + "/not a project.MVTC";
    // A file that is no pack, under the extension the editor loads.
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("this is no pack", f);
    fclose(f);
    map_cell(7, 7)->object_id = 3;
    scripted_answer_file(path);
    choose(MENU_ITEM_LOAD);
    EXPECT_EQ(map_cell(7, 7)->object_id, 3);
    EXPECT_EQ(g_map.map_width, 100);
    // At least one message requester reports the failed load.
    int messages = 0;
    for (const RequesterCall &c : scripted_calls()) messages += c.kind == REQUESTER_MESSAGE;
    EXPECT_GE(messages, 1);
    pass(); // the editor keeps running
}
