// Test play without a real game: stand-in programs show how the editor starts a game (arguments,
// no shell), notices its end without waiting, shows the game's own error line, and ends it.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "src/test_play.h"
#include "tests/editor/editor_env.h"
#include "tests/support/temp_folder.h"
#include "toolkit/requesters.h"

class TestPlayTest : public EditorTest {
  protected:
    // A stand-in game: a shell script in the private folder (the editor itself runs no shell).
    static std::string stand_in(const std::string &name, const std::string &body) {
        std::string path = g_editor_home + "/" + name;
        write_all(path, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        return path;
    }
    // Main-loop passes until the game has ended (at most 10 s).
    static void until_ended() {
        for (int i = 0; i < 1000 && test_play_running(); i++) {
            pass();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void TearDown() override {
        test_play_stop();
        EditorTest::TearDown();
    }
};

TEST_F(TestPlayTest, AGameThatFailsShowsItsOwnErrorLine) {
    std::string game = stand_in("fails", "echo 'loading' >&2\n"
                                         "echo 'Morvellantic: Map.MVTC: the level is damaged' >&2\n"
                                         "exit 1\n");
    ASSERT_EQ(test_play_launch(game.c_str(), -1, -1), 1);
    until_ended();
    ASSERT_FALSE(test_play_running());
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].title, "Play");
    EXPECT_EQ(scripted_calls()[0].text,
              "The test game stopped with an error:\nMap.MVTC: the level is damaged");
}

TEST_F(TestPlayTest, AGameThatEndsWellSaysNothing) {
    std::string game = stand_in("plays", "echo 'a note' >&2\nexit 0\n");
    ASSERT_EQ(test_play_launch(game.c_str(), -1, -1), 1);
    until_ended();
    EXPECT_FALSE(test_play_running());
    EXPECT_TRUE(scripted_calls().empty());
}

// The editor goes on while the game runs; stopping it ends the process and shows nothing.
TEST_F(TestPlayTest, TheStartCellIsPassedAndARunningGameIsEnded) {
    std::string args = g_editor_home + "/args";
    std::string game = stand_in("waits", "echo \"$@\" > '" + args + "'\nexec sleep 30\n");
    ASSERT_EQ(test_play_launch(game.c_str(), 12, 34), 1);
    pid_t pid = g_test_play.pid;
    for (int i = 0; i < 500 && read_all(args).empty(); i++) {
        pass(); // the main loop runs on meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(read_all(args), "--start 12,34\n");
    EXPECT_TRUE(test_play_running());
    test_play_stop();
    EXPECT_FALSE(test_play_running());
    EXPECT_NE(kill(pid, 0), 0) << "the game still runs";
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(TestPlayTest, AGameThatCannotStartIsOneMessage) {
    EXPECT_EQ(test_play_launch((g_editor_home + "/no such game").c_str(), -1, -1), 0);
    EXPECT_FALSE(test_play_running());
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_NE(scripted_calls()[0].text.find("Can't start the game"), std::string::npos);
}

// Play from here needs the pointer on a map cell; Play on a level with problems may stop there.
TEST_F(TestPlayTest, PlayAsksFirstAndNeedsACellForPlayFromHere) {
    point(-1, -1);
    pass(); // the map's pass takes the pointer
    choose(MENU_ITEM_PLAY_HERE);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_NE(scripted_calls()[0].text.find("Point at a cell"), std::string::npos);
    EXPECT_FALSE(test_play_running());

    scripted_clear_calls();
    scripted_answer_message(REQ_ANSWER_NO);
    choose(MENU_ITEM_PLAY);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_NE(scripted_calls()[0].text.find("Play anyway?"), std::string::npos);
    EXPECT_FALSE(test_play_running());

    int32_t x = -1, y = -1;
    point(5 * TILE_SIZE + 3, 7 * TILE_SIZE + 3);
    pass();
    ASSERT_TRUE(test_play_pointer_cell(&x, &y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);

    // A cell selected with the right button stays the cell while the pointer goes to the menu.
    right_click(9 * TILE_SIZE + 1, 4 * TILE_SIZE + 1);
    point(-1, -1);
    pass();
    ASSERT_TRUE(test_play_pointer_cell(&x, &y));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 4);
}

// Without a display for the game's window nothing is exported or started, and the user is told.
TEST_F(TestPlayTest, NoDisplayIsOneMessage) {
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    std::string wayland = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    int started = test_play_start(0);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(test_play_running());
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_NE(scripted_calls()[0].text.find("no display"), std::string::npos);
    EXPECT_TRUE(g_test_play.folder.empty());
}

// F9 is the menu item's shortcut: the key alone starts Play (here stopped at the level check).
TEST_F(TestPlayTest, F9IsTheShortcutOfPlay) {
    const int key_f9 = 0xffc6; // X11 key symbol
    scripted_answer_message(REQ_ANSWER_NO);
    EXPECT_EQ(gui_test_press_key(WINDOW_MAIN, key_f9), 1);
    pass();
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_NE(scripted_calls()[0].text.find("Play anyway?"), std::string::npos);
}
