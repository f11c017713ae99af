// The on-screen requesters, answered by scripted key presses and clicks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "toolkit/gadget.h"
#include "toolkit/gui_testing.h"
#include "toolkit/requester_dialogs.h"
#include "toolkit/requesters.h"
#include "toolkit/window.h"

namespace {

// Labels and filters alternate, separated by '|'.
const char *kPattern = "Morvellantic (*.MVTC)|*.MVTC|Alle Dateien (*.*)|*.*";

// ---- Pure helpers (no display) ------------------------------------------------------------------

TEST(FileRequesterHelpers, DefaultFileSplitsIntoFolderAndUsableName) {
    // The folder is everything before the last '/' or '\\', and a path that is only "/" keeps it.
    // The name is dropped when it holds '*', '?', '|' or a control byte, or when the path ends in
    // a separator. Empty or null input gives two empty strings.
    struct {
        const char *input, *folder, *name;
    } cases[] = {
        {"/home/user/maps/Level.MVTC", "/home/user/maps", "Level.MVTC"},
        {"/home/user/maps/*.MVTC", "/home/user/maps", ""}, // wildcard: name dropped
        {"/tmp/a?b", "/tmp", ""},
        {"/tmp/a\x01"
         "b",
         "/tmp", ""}, // control byte
        {"/tmp/x|y", "/tmp", ""},
        {"C:\\Games\\Game.exe", "C:\\Games", "Game.exe"},
        {"plain.exe", "", "plain.exe"},
        {"/Level.MVTC", "/", "Level.MVTC"},
        {"/tmp/dir/", "/tmp/dir", ""},
        {"", "", ""},
        {nullptr, "", ""},
    };
    for (auto c : cases) {
        std::string folder, name;
        file_requester_split_default(c.input, &folder, &name);
        EXPECT_EQ(folder, c.folder) << (c.input ? c.input : "(null)");
        EXPECT_EQ(name, c.name) << (c.input ? c.input : "(null)");
    }
}

// Only complete label/filter pairs count, so a trailing label is dropped ("A|*.a|B" gives 1) and a
// lone label gives none.
TEST(FileRequesterHelpers, PatternPairsLabelsWithFilters) {
    std::vector<FilePattern> p = file_requester_parse_pattern(kPattern);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].label, "Morvellantic (*.MVTC)");
    EXPECT_EQ(p[0].filter, "*.MVTC");
    EXPECT_EQ(p[1].label, "Alle Dateien (*.*)");
    EXPECT_EQ(p[1].filter, "*.*");
    EXPECT_EQ(file_requester_parse_pattern("Only a label").size(), 0u);
    EXPECT_EQ(file_requester_parse_pattern("").size(), 0u);
    EXPECT_EQ(file_requester_parse_pattern(nullptr).size(), 0u);
    EXPECT_EQ(file_requester_parse_pattern("A|*.a|B").size(), 1u);
}

// ---- Dialogs on a display -----------------------------------------------------------------------

class RequesterDialogTest : public ::testing::Test {
  protected:
    // Needs a display. Window 0 and its button gadget 1 at (10, 10) to (90, 34) are the targets of
    // the input-blocking test.
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        ASSERT_EQ(requesters_install_dialogs(), 1);
        ASSERT_NE(window_open(0, 0, 0, 300, 200, "main", WINDOW_CENTRE), 0);
        ASSERT_NE(gadget_button(1, 10, 10, 80, 24, "main"), 0);
    }
    void TearDown() override {
        requester_install(nullptr);
        window_shutdown();
    }
};

// gui_test_script_dialog supplies text to type and a closing action for the next requester. A
// cancel returns an empty string even when a default was set.
TEST_F(RequesterDialogTest, InputRequesterConfirmsWithReturnAndCancelsOtherwise) {
    struct {
        const char *typed;
        int action;
        const char *want;
    } cases[] = {
        {"", GUI_TEST_RETURN, "100"},   // the default as it stands
        {"5", GUI_TEST_RETURN, "1005"}, // the caret starts after the default text
        {"", GUI_TEST_BUTTON_1, "100"}, // the OK button
        {"5", GUI_TEST_ESCAPE, ""},     // Escape: cancelled despite the default
        {"", GUI_TEST_CLOSE_BOX, ""},   // close box: cancelled
    };
    for (auto c : cases) {
        gui_test_script_dialog(c.typed, c.action);
        EXPECT_EQ(input_requester("The new size", "The new with of the map.", "100"), c.want)
            << c.typed << " / " << c.action;
    }
}

// Each flag set decides which answer the default button, the two buttons, Escape and the close box
// give.
TEST_F(RequesterDialogTest, MessageRequesterAnswersWithTheButtonCodes) {
    struct {
        int flags, action, want;
    } cases[] = {
        {REQ_YES_NO, GUI_TEST_RETURN, REQ_ANSWER_YES}, // Yes is the default button
        {REQ_YES_NO, GUI_TEST_BUTTON_2, REQ_ANSWER_NO},
        {REQ_YES_NO, GUI_TEST_CLOSE_BOX, REQ_ANSWER_NO}, // closing is the safe answer
        {REQ_YES_NO | REQ_ICON_EXCLAMATION, GUI_TEST_BUTTON_1, REQ_ANSWER_YES},
        {REQ_ICON_STOP, GUI_TEST_RETURN, REQ_ANSWER_OK},
        {REQ_ICON_EXCLAMATION, GUI_TEST_ESCAPE, REQ_ANSWER_OK},
        {0, GUI_TEST_CLOSE_BOX, REQ_ANSWER_OK},
        // The save prompt: "Save" is the default, every way out but the two buttons cancels.
        {REQ_SAVE_DISCARD, GUI_TEST_RETURN, REQ_ANSWER_YES},
        {REQ_SAVE_DISCARD, GUI_TEST_BUTTON_1, REQ_ANSWER_YES},
        {REQ_SAVE_DISCARD, GUI_TEST_BUTTON_2, REQ_ANSWER_NO},
        {REQ_SAVE_DISCARD | REQ_ICON_QUESTION, GUI_TEST_ESCAPE, REQ_ANSWER_CANCEL},
        {REQ_SAVE_DISCARD, GUI_TEST_CLOSE_BOX, REQ_ANSWER_CANCEL},
    };
    for (auto c : cases) {
        gui_test_script_dialog("", c.action);
        EXPECT_EQ(message_requester("ZPAC Error:", "Something to say.", c.flags), c.want)
            << c.flags << " / " << c.action;
    }
}

TEST_F(RequesterDialogTest, FileRequestersPassTheirSetupAndAnswer) {
    // Scripts the chosen path for the next file dialog and records the setup it received, which
    // gui_test_last_file_dialog returns. The folder and name come from the same split as the
    // helper test.
    gui_test_script_file_dialog("/tmp/maps/Chosen.MVTC", 1);
    EXPECT_EQ(open_file_requester("Load", "/tmp/maps/*.MVTC", kPattern, 0),
              "/tmp/maps/Chosen.MVTC");
    GuiTestFileDialog d = gui_test_last_file_dialog();
    EXPECT_EQ(d.save, 0);
    EXPECT_STREQ(d.title, "Load");
    EXPECT_STREQ(d.folder, "/tmp/maps");
    EXPECT_STREQ(d.name, ""); // wildcard name dropped
    EXPECT_EQ(d.filter_count, 2);
    EXPECT_STREQ(d.first_label, "Morvellantic (*.MVTC)");
    EXPECT_STREQ(d.first_filter, "*.MVTC");
    EXPECT_EQ(file_requester_pattern_index(), 1);
    gui_test_script_file_dialog("", 0); // cancelled
    // The second scripted argument 0 cancels, so the result is empty. The name survives because it
    // has no wildcard.
    EXPECT_EQ(save_file_requester("Save", "/tmp/Game.exe", "Game (*.exe)|*.exe", 5), "");
    d = gui_test_last_file_dialog();
    EXPECT_EQ(d.save, 1);
    EXPECT_STREQ(d.name, "Game.exe");
    EXPECT_EQ(d.filter_index, 0); // an index beyond the filters starts at the first
}

int g_probe_taken = -1; // what a click on the main window did while the dialog was up

// (50, 22) lies inside gadget 1. A result of -1 means the probe never ran.
void click_main_window() {
    g_probe_taken = gui_test_pointer_click(0, 50, 22);
}

// 1 when the queue holds a gadget event of gadget 1; empties the queue.
int button_was_clicked() {
    // Drains the whole queue, ORing the results so that a later event cannot hide an earlier
    // button event.
    int clicked = 0;
    while (int code = event_poll()) clicked |= code == EVENT_GADGET && event_source() == 1;
    return clicked;
}

TEST_F(RequesterDialogTest, OtherWindowsTakeNoInputWhileARequesterIsUp) {
    // Empties the queue first so that stale events are not counted.
    while (event_poll()) {
    }
    for (int flags : {0, REQ_YES_NO}) {
        g_probe_taken = -1;
        // The probe runs while the requester is open, before the scripted action closes it.
        gui_test_script_dialog_probe(click_main_window);
        gui_test_script_dialog("", GUI_TEST_RETURN);
        message_requester("t", "x", flags);
        EXPECT_NE(g_probe_taken, -1) << "the click was tried while the dialog was up";
        EXPECT_EQ(button_was_clicked(), 0) << "but not the main window's button";
    }
    gui_test_script_dialog_probe(click_main_window);
    gui_test_script_dialog("", GUI_TEST_ESCAPE);
    input_requester("t", "x", "");
    EXPECT_EQ(button_was_clicked(), 0);
    // Afterwards the main window takes input again.
    EXPECT_EQ(gui_test_pointer_click(0, 50, 22), 1);
    EXPECT_EQ(button_was_clicked(), 1);
}

} // namespace
