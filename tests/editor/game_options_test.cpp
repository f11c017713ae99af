// The Game Options dialog: what it loads from GameSettings, what "Save" writes back, what
// "Cancle" and close requests discard, and the three file pickers.
#include <cstring>

#include "src/game_options.h"
#include "tests/editor/editor_env.h"
#include "toolkit/text.h"

// Tab indices of GO_PANEL, which the opening test expects to have three items.
#define TAB_SETTINGS 0
#define TAB_WIN      1
#define TAB_MSGS     2

class GameOptionsTest : public EditorTest {
  protected:
    // A test that fails with the dialog open would leave it to the next test, so it is closed here
    // before the shared teardown.
    void TearDown() override {
        if (window_handle(WINDOW_GAME_OPTIONS)) game_options_close();
        EditorTest::TearDown();
    }
    // Hands every queued event to the dialog, as its loop would; returns the dialog's result.
    static int drain() {
        // Returns the result of the last event handled, or 0 if nothing was queued.
        int result = 0;
        for (int e; (e = event_poll()) != EVENT_NONE;) result = game_options_handle(e);
        return result;
    }
    // Clicks a gadget on a tab of the dialog and lets the dialog handle it.
    static int click(int tab, objnum gadget, int item = 0) {
        // The gadget's tab is selected first so that the gadget can take the click.
        gui_test_select_tab(GO_PANEL, tab);
        EXPECT_EQ(gui_test_click_gadget(gadget, item), 1) << "gadget " << gadget;
        return drain();
    }
    // Opens the dialog, lets `edit` change it, presses "Save" and closes it.
    template <typename Edit> static void edit_and_save(Edit edit) {
        // game_options_save runs only when the dialog reported Save. The dialog is closed in
        // either case, so a failed expectation does not leave it open.
        game_options_open();
        edit();
        gui_test_select_tab(GO_PANEL, TAB_SETTINGS);
        EXPECT_EQ(gui_test_click_gadget(GO_SAVE), 1);
        int result = drain();
        EXPECT_EQ(result, GO_RESULT_SAVE);
        if (result == GO_RESULT_SAVE) game_options_save();
        game_options_close();
    }
    static std::string text(objnum g) { return gadget_get_text(g); }
    static GameSettings &s() { return g_map.settings; }
};

// These are the defaults for the fresh map that EditorTest::SetUp creates: three messages, check
// boxes that start on and off, no shader, and the three count fields showing 30, 60 and 5 while
// disabled.
TEST_F(GameOptionsTest, OpensWithTheRecordOfANewMap) {
    game_options_open();
    EXPECT_EQ(window_width(WINDOW_GAME_OPTIONS), GAME_OPTIONS_W);
    EXPECT_EQ(window_height(WINDOW_GAME_OPTIONS), GAME_OPTIONS_H);
    EXPECT_EQ(text(GO_TITLE), "Noname");
    EXPECT_EQ(text(GO_LOSE_MSG), "You lose");
    EXPECT_EQ(text(GO_WIN_MSG), "You win");
    EXPECT_EQ(text(GO_START_MSG), "");
    EXPECT_EQ(text(GO_CANCEL), "Cancle");
    for (objnum on : {GO_BLOOD, GO_CHEATS, GO_REACH_END, GO_USE_MENU})
        EXPECT_EQ(gadget_get_state(on), 1) << on;
    for (objnum off : {GO_LOW_POLYGON, GO_CREDITS, GO_SPECIAL_WINDOW, GO_KILL_ALL, GO_KILL_CHECK,
                       GO_LIFE_CHECK, GO_TREASURE_CHECK})
        EXPECT_EQ(gadget_get_state(off), 0) << off;
    EXPECT_EQ(gadget_get_state(GO_SHADER), 0);
    EXPECT_EQ(text(GO_SHADER), "None");
    EXPECT_EQ(gadget_count_items(GO_SHADER), SHADER_COUNT);
    EXPECT_EQ(gadget_count_items(GO_PANEL), 3);
    EXPECT_EQ(text(GO_KILL_FIELD), "30");
    EXPECT_EQ(text(GO_LIFE_FIELD), "60");
    EXPECT_EQ(text(GO_TREASURE_FIELD), "5");
    for (objnum field : {GO_KILL_FIELD, GO_LIFE_FIELD, GO_TREASURE_FIELD})
        EXPECT_EQ(gadget_disabled(field), 1) << field;
}

// Checking a count box enables its field; unchecking disables the field again but keeps the typed
// 17.
TEST_F(GameOptionsTest, CheckBoxEnablesItsFieldAndUncheckingKeepsTheText) {
    game_options_open();
    click(TAB_WIN, GO_KILL_CHECK);
    EXPECT_EQ(gadget_disabled(GO_KILL_FIELD), 0);
    retype(GO_KILL_FIELD, "17");
    click(TAB_WIN, GO_KILL_CHECK);
    EXPECT_EQ(gadget_disabled(GO_KILL_FIELD), 1);
    EXPECT_EQ(text(GO_KILL_FIELD), "17");
}

// A checked count with an empty field is stored as 0. The dialog then reopens with the box
// unchecked and the default 60 shown again.
TEST_F(GameOptionsTest, EmptiedCountIsStoredAsOffAndShowsItsDefaultAgain) {
    edit_and_save([] {
        click(TAB_WIN, GO_LIFE_CHECK);
        retype(GO_LIFE_FIELD, "");
    });
    EXPECT_EQ(s().winLifeSeconds, 0);
    game_options_open();
    EXPECT_EQ(gadget_get_state(GO_LIFE_CHECK), 0);
    EXPECT_EQ(text(GO_LIFE_FIELD), "60");
}

// The treasure count is stored from its field; the kill count, left unchecked, stays 0.
TEST_F(GameOptionsTest, CheckedCountIsStoredAndShownAgain) {
    edit_and_save([] {
        click(TAB_WIN, GO_TREASURE_CHECK);
        retype(GO_TREASURE_FIELD, "12");
    });
    EXPECT_EQ(s().winTreasureCount, 12);
    EXPECT_EQ(s().winKillCount, 0);
    game_options_open();
    EXPECT_EQ(gadget_get_state(GO_TREASURE_CHECK), 1);
    EXPECT_EQ(text(GO_TREASURE_FIELD), "12");
    EXPECT_EQ(gadget_disabled(GO_TREASURE_FIELD), 0);
}

// Each click toggles its box from the state the opening test shows, so blood, cheats, use-menu and
// reach-the-end end off and the rest end on. The shader list is set to item 7. The kill count is
// checked but not retyped, so it saves its default text.
TEST_F(GameOptionsTest, SaveWritesEveryField) {
    edit_and_save([] {
        gadget_set_text(GO_TITLE, "Dark Forest");
        gadget_set_text(GO_START_MSG, "Find the key");
        gadget_set_text(GO_WIN_MSG, "Well done");
        gadget_set_text(GO_LOSE_MSG, "Eaten");
        gadget_set_text(GO_ICON, "/home/u/game.ico");
        gadget_set_text(GO_MUSIC, "/home/u/song.ogg");
        gadget_set_text(GO_LOGO, "/home/u/logo.png");
        click(TAB_SETTINGS, GO_BLOOD);
        click(TAB_SETTINGS, GO_LOW_POLYGON);
        click(TAB_SETTINGS, GO_CHEATS);
        click(TAB_SETTINGS, GO_CREDITS);
        click(TAB_SETTINGS, GO_SPECIAL_WINDOW);
        click(TAB_SETTINGS, GO_USE_MENU);
        click(TAB_SETTINGS, GO_SHADER, 7);
        click(TAB_WIN, GO_KILL_ALL);
        click(TAB_WIN, GO_REACH_END);
        click(TAB_WIN, GO_KILL_CHECK);
    });
    // The second argument is each field's byte size: 50 for the title, 200 for the other texts.
    EXPECT_EQ(text_field_get(s().title, 50), "Dark Forest");
    EXPECT_EQ(text_field_get(s().startMessage, 200), "Find the key");
    EXPECT_EQ(text_field_get(s().winMessage, 200), "Well done");
    EXPECT_EQ(text_field_get(s().loseMessage, 200), "Eaten");
    EXPECT_EQ(text_field_get(s().iconPath, 200), "/home/u/game.ico");
    EXPECT_EQ(text_field_get(s().musicPath, 200), "/home/u/song.ogg");
    EXPECT_EQ(text_field_get(s().logoPath, 200), "/home/u/logo.png");
    EXPECT_EQ(s().blood, 0);
    EXPECT_EQ(s().lowPolygon, 1);
    EXPECT_EQ(s().cheats, 0);
    EXPECT_EQ(s().showCredits, 1);
    EXPECT_EQ(s().specialWindow, 1);
    EXPECT_EQ(s().useMenu, 0);
    EXPECT_EQ(s().shader, 7);
    EXPECT_EQ(s().winKillAll, 1);
    EXPECT_EQ(s().winReachEnd, 0);
    EXPECT_EQ(s().winKillCount, 30); // the default text of its field
    // Text fields are NUL-padded to their size.
    for (size_t i = std::strlen("Dark Forest"); i < 50; i++) EXPECT_EQ(s().title[i], 0) << i;
}

// Byte 49 is made 'Z' so the comparison proves that the 50th byte was kept; the ten bytes after it
// must be dropped.
TEST_F(GameOptionsTest, LongTitleIsCutToFiftyBytes) {
    std::string title(60, 'T');
    title[49] = 'Z';
    edit_and_save([&] { gadget_set_text(GO_TITLE, title.c_str()); });
    EXPECT_EQ(std::memcmp(s().title, title.data(), 50), 0);
    EXPECT_EQ(s().iconPath[0], 0); // nothing spilled into the next field
    game_options_open();
    EXPECT_EQ(text(GO_TITLE), title.substr(0, 50));
}

// The three ways out are the Cancle button, the dialog's own close box and a close request for the
// main window. Each must give GO_RESULT_CANCEL and leave the record byte-for-byte as it was copied
// before the loop.
TEST_F(GameOptionsTest, CancelAndCloseRequestsDiscardChanges) {
    GameSettings before = s();
    for (int how = 0; how < 3; how++) {
        game_options_open();
        gadget_set_text(GO_TITLE, "changed");
        click(TAB_SETTINGS, GO_BLOOD);
        int result = 0;
        if (how == 0) result = click(TAB_SETTINGS, GO_CANCEL);
        if (how == 1) { // its own close box
            EXPECT_EQ(gui_test_close_box(WINDOW_GAME_OPTIONS), 1);
            result = drain();
        }
        if (how == 2) {
            event_post(EVENT_CLOSE_WINDOW, WINDOW_MAIN); // the main window's close box
            result = drain();
        }
        EXPECT_EQ(result, GO_RESULT_CANCEL) << how;
        game_options_close();
        EXPECT_EQ(std::memcmp(&before, &s(), sizeof before), 0) << how;
    }
}

// ShowGameOptions runs the dialog on the two posted events: the quit menu event is swallowed, and
// the Save click ends it with a return of 0 and the window closed. Nothing was edited, so the
// saved title is still "Kept" and blood is still 1.
TEST_F(GameOptionsTest, ShowGameOptionsSavesOnlyOnSave) {
    text_field_set(s().title, sizeof s().title, "Kept");
    event_post(EVENT_MENU, WINDOW_MAIN, MENU_ITEM_QUIT); // swallowed by the dialog
    event_post(EVENT_GADGET, WINDOW_GAME_OPTIONS, GO_SAVE, EVENT_KIND_CLICKED);
    EXPECT_EQ(ShowGameOptions(), 0);
    EXPECT_EQ(window_handle(WINDOW_GAME_OPTIONS), 0);
    EXPECT_EQ(text_field_get(s().title, 50), "Kept");
    EXPECT_EQ(s().blood, 1);
    EXPECT_EQ(pass(), 1); // the quit never reached the main loop
}

struct BrowseCase {
    objnum button;       // "..." button
    objnum field;        // path field it fills
    const char *title;   // requester title
    const char *pattern; // requester pattern
};

class BrowseTest : public GameOptionsTest, public ::testing::WithParamInterface<BrowseCase> {};

// A picked file replaces the field's text, and an empty answer, as a cancelled requester gives,
// leaves the field as it was. The single recorded call must be an open requester with no default
// and flags 0.
TEST_P(BrowseTest, PickerFillsItsFieldAndCancelKeepsIt) {
    const BrowseCase &c = GetParam();
    game_options_open();
    scripted_answer_file("/data/chosen file");
    click(TAB_SETTINGS, c.button);
    EXPECT_EQ(text(c.field), "/data/chosen file");
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].kind, REQUESTER_OPEN);
    EXPECT_EQ(scripted_calls()[0].title, c.title);
    EXPECT_EQ(scripted_calls()[0].pattern, c.pattern);
    EXPECT_EQ(scripted_calls()[0].default_, "");
    EXPECT_EQ(scripted_calls()[0].flags, 0);
    scripted_answer_file("");
    click(TAB_SETTINGS, c.button);
    EXPECT_EQ(text(c.field), "/data/chosen file");
}

// The patterns are compared character for character against what scripted_calls recorded, spelling
// included.
INSTANTIATE_TEST_SUITE_P(
    Pickers, BrowseTest,
    ::testing::Values(BrowseCase{GO_ICON_BROWSE, GO_ICON, "ICO",
                                 "ICO (*.ico)|*.ico|Alle Dateien (*.*)|*.*"},
                      BrowseCase{GO_MUSIC_BROWSE, GO_MUSIC, "Music",
                                 "WAV/OGG (*.wav;*.ogg)|*.wav;*.ogg|Alle Dateien (*.*)|*.*"},
                      BrowseCase{GO_LOGO_BROWSE, GO_LOGO, "Logo",
                                 "bmp/png/jpg |*.bmp;*.png;*.jpg;*jpeg|Alle Dateien (*.*)|*.*"}));

// Two input answers are queued for the New command. After it the title is back to "Noname" while
// the logo path stays. The last line clears the logo by hand, since starting a new map does not
// reset it.
TEST_F(GameOptionsTest, LogoPathSurvivesNew) {
    edit_and_save([] { gadget_set_text(GO_LOGO, "/pics/logo.png"); });
    scripted_answer_input("100");
    scripted_answer_input("100");
    choose(MENU_ITEM_NEW);
    game_options_open();
    EXPECT_EQ(text(GO_LOGO), "/pics/logo.png");
    EXPECT_EQ(text(GO_TITLE), "Noname");
    game_options_close();
    text_field_set(s().logoPath, sizeof s().logoPath, "");
}

// Saving without touching the shader list must keep a value the list has no item for.
TEST_F(GameOptionsTest, ShaderTheListCannotShowIsKept) {
    s().shader = 99; // from a foreign project file
    edit_and_save([] {});
    EXPECT_EQ(s().shader, 99);
}
