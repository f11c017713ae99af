// No lost work: the modified flag after every command, the title, the "Save changes to …?"
// prompt on every path that would drop changes, File > Save, recovery copies and the
// recent-files list, driven through the real menus pass by pass.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "src/background_save.h"
#include "src/game_options.h"
#include "src/project_file.h"
#include "src/project_session.h"
#include "src/recent_files.h"
#include "src/recovery.h"
#include "src/user_folders.h"
#include "tests/editor/editor_env.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

namespace fs = std::filesystem;

// These tests check that changes are never dropped unasked: the modified flag after each command,
// the window title, the save prompt, File > Save, recovery copies and the recent-files list. SetUp
// restores the normal recovery interval, deletes the recent list and clears recorded requester
// calls, so each test starts with no list and no requesters on record. finish_save runs passes
// until the background save job is over, save_as answers the file requester before choosing the
// menu item and then waits, and prompts counts the message requesters whose text begins "Save
// changes to ".
class UnsavedWorkTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Some recovery tests lower the interval to 0 or raise it, so each test starts from the
        // normal value.
        g_recovery.interval_ms = RECOVERY_INTERVAL_MS;
        g_recovery.last_start_ms = -1;
        fs::remove(recent_files_path());
        scripted_clear_calls();
    }
    static std::string file(const char *name) { return g_editor_home + "/" + name; }
    // Passes until the background save has finished.
    static void finish_save() {
        while (save_job_running() != SAVE_JOB_NONE) pass();
    }
    // A change the user can see: a tree painted at the map's top left.
    static void paint_tree() {
        pick(OBJ_TREE);
        // Pixel (40, 40) is cell (2, 2).
        left_click(40, 40);
        // Weed is made current again after the stroke.
        pick(OBJ_WEED);
    }
    static void save_as(const std::string &path) {
        scripted_answer_file(path);
        choose(MENU_ITEM_SAVE_AS);
        finish_save();
    }
    static std::string read_all_file(const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static int prompts() {
        int n = 0;
        for (const RequesterCall &c : scripted_calls())
            n += c.kind == REQUESTER_MESSAGE && c.text.rfind("Save changes to ", 0) == 0;
        return n;
    }
};

// ---- The flag after every command ---------------------------------------------------------------

struct FlagCase {
    const char *command;         // what the user does
    int change_first;            // an unsaved change is made before the command
    std::function<void()> steps; // the command, as the user gives it
    int modified_after;          // map_is_modified() afterwards
};

TEST_F(UnsavedWorkTest, EveryCommandLeavesTheFlagAsTabled) {
    const std::string saved = file("flag.MVTC");
    const FlagCase cases[] = {
        {"paint a cell", 0, [] { paint_tree(); }, 1},
        {"paint what the cell holds", 0,
         [] {
             pick(OBJ_WEED);
             // Weed painted on weed changes no cell, so the flag stays 0.
             left_click(40, 40);
         },
         0},
        {"pick, scroll, point", 0,
         [] {
             pick(OBJ_KNIGHT);
             point(300, 300);
             passes(3);
         },
         0},
        {"type a creature's life", 0,
         [] {
             pick(OBJ_WOLF);
             left_click(100, 50);
             map_mark_saved_now(); // only the typing counts
             right_click(100, 50);
             retype(GADGET_LONG1_FIELD, "321");
             pass();
         },
         1},
        {"select a cell without typing", 0,
         [] {
             right_click(100, 50);
             passes(2);
             // Selecting a cell and releasing it without typing leaves the flag clear.
             left_click(100, 50); // releases the lock
         },
         0},
        {"type a message text", 0,
         [] {
             pick(OBJ_MSG);
             left_click(100, 50);
             map_mark_saved_now();
             right_click(100, 50);
             retype(GADGET_STRING_FIELD, "hello");
             pass();
         },
         1},
        {"resize", 0,
         [] {
             scripted_answer_input("70");
             scripted_answer_input("90");
             choose(MENU_ITEM_RESIZE);
         },
         1},
        {"game options saved with a change", 0,
         [] {
             game_options_open();
             gadget_set_text(GO_TITLE, "Another title");
             // Only a changed setting sets the flag; the next case saves the box unchanged.
             game_options_save();
             game_options_close();
         },
         1},
        {"game options saved unchanged", 0,
         [] {
             game_options_open();
             game_options_save();
             game_options_close();
         },
         0},
        {"new", 1,
         [] {
             // Don't save, then New: the fresh map starts unmodified.
             scripted_answer_message(REQ_ANSWER_NO);
             scripted_answer_input("80");
             scripted_answer_input("80");
             choose(MENU_ITEM_NEW);
         },
         0},
        {"save as", 1, [&] { save_as(saved); }, 0},
        {"save", 1,
         [] {
             // Save writes to the file set by session_set_file in the loop below, without a
             // requester.
             choose(MENU_ITEM_SAVE);
             finish_save();
         },
         0},
        {"load", 1,
         [&] {
             scripted_answer_message(REQ_ANSWER_NO);
             scripted_answer_file(saved);
             choose(MENU_ITEM_LOAD);
         },
         0},
        {"about and help", 0,
         [] {
             choose(MENU_ITEM_HELP);
             // The about window is closed by posting its close event.
             event_post(EVENT_CLOSE_WINDOW, WINDOW_ABOUT);
         },
         0},
    };
    for (const FlagCase &c : cases) {
        SCOPED_TRACE(c.command);
        // Each case starts from a fresh map and session, so no flag or file is carried over from
        // the case before.
        map_new(MAP_START_SIZE, MAP_START_SIZE);
        session_reset();
        session_set_file(saved.c_str()); // "save" has a file to write to
        pass();
        if (c.change_first) paint_tree();
        // This confirms the starting state before the command runs.
        ASSERT_EQ(map_is_modified(), c.change_first);
        c.steps();
        // The extra pass lets the command's effects settle before the flag is read.
        pass();
        EXPECT_EQ(map_is_modified(), c.modified_after);
    }
}

TEST_F(UnsavedWorkTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    pass();
    EXPECT_EQ(g_session.title, "untitled - Morvellantic");
    paint_tree();
    EXPECT_EQ(g_session.title, "untitled* - Morvellantic");
    // The save adds ".MVTC" to the name given.
    save_as(file("Forest"));
    pass();
    EXPECT_EQ(g_session.title, "Forest.MVTC - Morvellantic");
    paint_tree(); // the tree is there already: no change
    EXPECT_EQ(g_session.title, "Forest.MVTC - Morvellantic");
    pick(OBJ_BUSH);
    left_click(40, 40);
    EXPECT_EQ(g_session.title, "Forest.MVTC* - Morvellantic");
}

TEST_F(UnsavedWorkTest, EditsDuringASaveStayUnsaved) {
    paint_tree();
    scripted_answer_file(file("during"));
    choose(MENU_ITEM_SAVE_AS);
    // The save is still running in the background, so the map stays live while it does.
    ASSERT_EQ(save_job_running(), SAVE_JOB_PROJECT); // still compressing: the map stays live
    pick(OBJ_BUSH);
    // Pixel (200, 200) is cell (12, 12), painted while the save runs.
    left_click(200, 200);
    finish_save();
    EXPECT_EQ(map_is_modified(), 1);
    // The file holds the project as it was when Save was chosen.
    map_cell(200 / 16, 200 / 16)->object_id = OBJ_WEED;
    ProjectSnapshot now;
    ASSERT_EQ(project_snapshot_take(&now), 1);
    ASSERT_EQ(project_read(file("during.MVTC").c_str()), 1);
    EXPECT_EQ(map_cell(40 / 16, 40 / 16)->object_id, OBJ_TREE);
    // The cells read from the file equal the snapshot byte for byte.
    EXPECT_EQ(std::memcmp(g_map.cells, now.cells.data(), now.cells.size()), 0);
}

// ---- The prompt ---------------------------------------------------------------------------------

struct PromptCase {
    const char *path; // what would drop the changes
    int answer;       // Save, Don't save, Cancel
    int goes_on;      // the command went ahead
    int file_written; // the project was saved first
};

TEST_F(UnsavedWorkTest, QuitCloseNewAndLoadAskBeforeDroppingChanges) {
    const std::string other = file("other.MVTC");
    map_new(60, 60);
    ASSERT_EQ(project_write(other.c_str()), 1);
    // Yes saves and goes on, No goes on without saving, and Cancel stops the command.
    const PromptCase cases[] = {
        {"quit", REQ_ANSWER_YES, 1, 1},     {"quit", REQ_ANSWER_NO, 1, 0},
        {"quit", REQ_ANSWER_CANCEL, 0, 0},  {"close box", REQ_ANSWER_YES, 1, 1},
        {"close box", REQ_ANSWER_NO, 1, 0}, {"close box", REQ_ANSWER_CANCEL, 0, 0},
        {"new", REQ_ANSWER_YES, 1, 1},      {"new", REQ_ANSWER_NO, 1, 0},
        {"new", REQ_ANSWER_CANCEL, 0, 0},   {"load", REQ_ANSWER_YES, 1, 1},
        {"load", REQ_ANSWER_NO, 1, 0},      {"load", REQ_ANSWER_CANCEL, 0, 0},
    };
    for (const PromptCase &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " answered " + std::to_string(c.answer));
        const std::string mine = file("mine.MVTC");
        // The file is removed first, so it exists afterwards only if the prompt's Save wrote it.
        fs::remove(mine);
        map_new(MAP_START_SIZE, MAP_START_SIZE);
        session_reset();
        session_set_file(mine.c_str());
        g_shell.quitRequested = 0;
        paint_tree();
        scripted_clear_calls();
        scripted_answer_message(c.answer);
        std::string path = c.path;
        int ended = 0;
        if (path == "quit") {
            choose(MENU_ITEM_QUIT);
            ended = g_shell.quitRequested;
        } else if (path == "close box") {
            ASSERT_EQ(gui_test_close_box(WINDOW_MAIN), 1);
            // pass returns 0 once the editor has ended.
            ended = pass() == 0;
        } else if (path == "new") {
            scripted_answer_input("77");
            scripted_answer_input("77");
            choose(MENU_ITEM_NEW);
            // New went ahead exactly when the map is now 77 wide.
            ended = g_map.map_width == 77;
        } else {
            scripted_answer_file(other);
            choose(MENU_ITEM_LOAD);
            ended = g_map.map_width == 60;
        }
        ASSERT_EQ(prompts(), 1);
        EXPECT_EQ(scripted_calls()[0].text, "Save changes to mine.MVTC?");
        // The low four bits of the flags hold the requester's button set.
        EXPECT_EQ(scripted_calls()[0].flags & 0xF, REQ_SAVE_DISCARD);
        EXPECT_EQ(ended, c.goes_on);
        EXPECT_EQ(fs::exists(mine), c.file_written == 1);
        if (!c.goes_on) {
            // Cancel keeps everything: the change, the map, the editor.
            EXPECT_EQ(map_cell(40 / 16, 40 / 16)->object_id, OBJ_TREE);
            EXPECT_EQ(map_is_modified(), 1);
            EXPECT_EQ(g_map.map_width, MAP_START_SIZE);
        }
        g_shell.quitRequested = 0;
    }
}

TEST_F(UnsavedWorkTest, QuitWaitsForARunningSaveAndThenNeedsNoPrompt) {
    paint_tree();
    scripted_answer_file(file("last"));
    choose(MENU_ITEM_SAVE_AS);
    ASSERT_EQ(save_job_running(), SAVE_JOB_PROJECT);
    // Quit is queued while the save still runs; the pass below handles it.
    ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_QUIT), 1);
    // The pass waits for the save, then ends the editor with 0.
    EXPECT_EQ(pass(), 0);
    EXPECT_EQ(save_job_running(), SAVE_JOB_NONE);
    EXPECT_EQ(prompts(), 0); // the save that ran holds every change
    ASSERT_EQ(project_read(file("last.MVTC").c_str()), 1);
    EXPECT_EQ(map_cell(40 / 16, 40 / 16)->object_id, OBJ_TREE);
}

TEST_F(UnsavedWorkTest, NoPromptWithoutChanges) {
    choose(MENU_ITEM_QUIT);
    EXPECT_EQ(g_shell.quitRequested, 1);
    EXPECT_EQ(prompts(), 0);
}

TEST_F(UnsavedWorkTest, ASaveThatIsCancelledOrFailsKeepsTheEditorOpen) {
    paint_tree();
    scripted_answer_message(REQ_ANSWER_YES);
    // An empty file answer cancels the name requester.
    scripted_answer_file(""); // untitled: Save asks for a name, and the user cancels
    choose(MENU_ITEM_QUIT);
    EXPECT_EQ(g_shell.quitRequested, 0);
    EXPECT_EQ(map_is_modified(), 1);

    // The folder does not exist, so writing there fails.
    session_set_file(file("no such folder/x.MVTC").c_str());
    scripted_answer_message(REQ_ANSWER_YES);
    ASSERT_EQ(gui_test_close_box(WINDOW_MAIN), 1);
    // pass returns 1: the failed save keeps the editor running with the change unsaved.
    EXPECT_EQ(pass(), 1); // the save failed: the editor stays
    EXPECT_EQ(map_is_modified(), 1);
}

// ---- Save ---------------------------------------------------------------------------------------

TEST_F(UnsavedWorkTest, SaveWritesTheCurrentFileWithoutAskingAndKeepsABackup) {
    paint_tree();
    scripted_answer_file(""); // untitled: Save is Save As, and a cancel writes nothing
    choose(MENU_ITEM_SAVE);
    ASSERT_EQ(scripted_calls().size(), 1u);
    // The one requester is the save-file one: untitled, Save behaves as Save As.
    EXPECT_EQ(scripted_calls()[0].kind, REQUESTER_SAVE);
    save_as(file("kept"));
    std::string first = read_all_file(file("kept.MVTC"));
    pick(OBJ_BUSH);
    left_click(40, 40);
    scripted_clear_calls();
    choose(MENU_ITEM_SAVE);
    finish_save();
    EXPECT_TRUE(scripted_calls().empty()); // no requester at all
    EXPECT_EQ(map_is_modified(), 0);
    // The .bak file holds what the file held before this save.
    EXPECT_EQ(read_all_file(file("kept.MVTC.bak")), first);
    ASSERT_EQ(project_read(file("kept.MVTC").c_str()), 1);
    EXPECT_EQ(map_cell(40 / 16, 40 / 16)->object_id, OBJ_BUSH);
}

// ---- Recovery -----------------------------------------------------------------------------------

TEST_F(UnsavedWorkTest, ARecoveryCopyIsWrittenWhileChangesAreUnsavedAndRemovedBySaving) {
    // An interval of 0 makes a copy due at every pass once something is unsaved.
    g_recovery.interval_ms = 0;
    pass();
    EXPECT_FALSE(fs::exists(recovery_copy_path())); // nothing unsaved, no copy
    paint_tree();
    // The copy is written as a background job, so this waits for it.
    finish_save();
    ASSERT_TRUE(fs::exists(recovery_copy_path()));
    ProjectSnapshot now;
    ASSERT_EQ(project_snapshot_take(&now), 1);
    map_new(50, 50);
    ASSERT_EQ(project_read(recovery_copy_path().c_str()), 1);
    EXPECT_EQ(std::memcmp(g_map.cells, now.cells.data(), now.cells.size()), 0);
    // Reading the copy brings back the start-size map, not the 50 x 50 one.
    EXPECT_EQ(g_map.map_width, MAP_START_SIZE);
    save_as(file("saved"));
    // Saving removes the copy, since nothing is unsaved any more.
    EXPECT_FALSE(fs::exists(recovery_copy_path()));
}

TEST_F(UnsavedWorkTest, RecoveryCopiesComeAtMostOnceAnInterval) {
    // 60000 ms is one minute between copies.
    g_recovery.interval_ms = 60000;
    paint_tree();
    finish_save();
    ASSERT_TRUE(fs::exists(recovery_copy_path()));
    fs::remove(recovery_copy_path());
    pick(OBJ_BUSH);
    left_click(40, 40);
    // Three passes within the minute write no new copy.
    passes(3);
    EXPECT_EQ(save_job_running(), SAVE_JOB_NONE);
    EXPECT_FALSE(fs::exists(recovery_copy_path())); // the minute has not passed
}

TEST_F(UnsavedWorkTest, ACleanQuitLeavesNoRecoveryCopy) {
    g_recovery.interval_ms = 0; // a copy would be due at every pass
    for (int close_box = 0; close_box < 2; close_box++) {
        g_shell.quitRequested = 0;
        paint_tree();
        map_cell(40 / 16, 40 / 16)->object_id = OBJ_WEED; // paintable again next round
        finish_save();
        ASSERT_TRUE(fs::exists(recovery_copy_path()));
        scripted_answer_message(REQ_ANSWER_NO); // "Don't save"
        if (close_box)
            ASSERT_EQ(gui_test_close_box(WINDOW_MAIN), 1);
        else
            ASSERT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_QUIT), 1);
        // pass returns 0: the editor ends on Don't save, and the copy goes with it.
        EXPECT_EQ(pass(), 0);
        finish_save();
        EXPECT_FALSE(fs::exists(recovery_copy_path()));
    }
}

TEST_F(UnsavedWorkTest, ATerminationSignalWritesACopyAndQuitsWithoutAsking) {
    session_set_file(file("work.MVTC").c_str());
    paint_tree();
    // This is the path taken on a termination signal: no prompt, but a copy is left.
    session_terminate();
    EXPECT_EQ(g_shell.quitRequested, 1);
    EXPECT_EQ(prompts(), 0);
    ASSERT_TRUE(fs::exists(recovery_copy_path()));
    // The name file beside the copy records the project's path.
    EXPECT_EQ(read_all_file(recovery_name_path()), file("work.MVTC"));
}

// A recovery copy as a crashed editor (a process that has ended) leaves it.
static std::string leave_copy_of_ended_editor(const std::string &original) {
    // The child exits at once, so its pid names the copy of an editor that is no longer running.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    std::string base = user_data_folder(RECOVERY_FOLDER, 1) + std::to_string(child);
    EXPECT_EQ(project_write((base + ".MVTC").c_str()), 1);
    // The .name file beside the copy holds the project path, here possibly empty.
    std::ofstream(base + ".name") << original;
    return base;
}

TEST_F(UnsavedWorkTest, ACopyLeftByACrashIsOfferedAndRestoredUnderItsFileName) {
    map_new(123, 77);
    std::string base = leave_copy_of_ended_editor(file("lost.MVTC"));
    map_new(MAP_START_SIZE, MAP_START_SIZE);
    session_reset();
    scripted_answer_message(REQ_ANSWER_YES);
    EXPECT_EQ(recovery_offer(), 1);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].title, "Recovery");
    EXPECT_NE(scripted_calls()[0].text.find("lost.MVTC"), std::string::npos);
    EXPECT_EQ(g_map.map_width, 123);
    EXPECT_EQ(map_is_modified(), 1);
    EXPECT_EQ(session_file(), file("lost.MVTC"));
    EXPECT_FALSE(fs::exists(base + ".MVTC"));      // taken over as this editor's copy
    EXPECT_TRUE(fs::exists(recovery_copy_path())); // still there should this one crash too
    scripted_clear_calls();
    // The copy has been taken over, so a second offer finds nothing.
    EXPECT_EQ(recovery_offer(), 0); // offered once
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(UnsavedWorkTest, ADeclinedCopyIsDeletedAndChangesNothing) {
    map_new(123, 77);
    // With an empty name, the offer calls the project untitled.
    std::string base = leave_copy_of_ended_editor("");
    map_new(MAP_START_SIZE, MAP_START_SIZE);
    session_reset();
    scripted_answer_message(REQ_ANSWER_NO);
    EXPECT_EQ(recovery_offer(), 0);
    EXPECT_NE(scripted_calls()[0].text.find("untitled"), std::string::npos);
    EXPECT_EQ(g_map.map_width, MAP_START_SIZE);
    EXPECT_EQ(map_is_modified(), 0);
    EXPECT_FALSE(fs::exists(base + ".MVTC"));
}

TEST_F(UnsavedWorkTest, TheCopyOfARunningEditorIsNotOffered) {
    // The parent process is still running, so its copy must not be offered.
    std::string base = user_data_folder(RECOVERY_FOLDER, 1) + std::to_string(getppid());
    ASSERT_EQ(project_write((base + ".MVTC").c_str()), 1);
    EXPECT_EQ(recovery_offer(), 0);
    EXPECT_TRUE(scripted_calls().empty());
    fs::remove(base + ".MVTC");
}

// ---- Recent files -------------------------------------------------------------------------------

TEST_F(UnsavedWorkTest, RecentFilesAreNewestFirstWithoutDuplicatesAndAtMostEight) {
    // Ten paths go in as p0..p9; p5 added again moves to the top, and keeping eight drops p1 and
    // p0.
    for (int i = 0; i < 10; i++) recent_files_add(file(("p" + std::to_string(i)).c_str()).c_str());
    recent_files_add(file("p5").c_str()); // used again: moves to the top
    std::vector<std::string> list = recent_files_load();
    ASSERT_EQ(list.size(), 8u);
    const char *expected[] = {"p5", "p9", "p8", "p7", "p6", "p4", "p3", "p2"};
    for (int i = 0; i < 8; i++) EXPECT_EQ(list[i], file(expected[i]));
}

TEST_F(UnsavedWorkTest, ADamagedRecentListKeepsOnlyItsPaths) {
    fs::create_directories(fs::path(recent_files_path()).parent_path());
    // Only /a/one.MVTC and /a/two.MVTC survive: the CR is dropped, and so are the relative path,
    // the empty line, the 5000-character line, the repeated path and the line holding a zero byte.
    std::ofstream(recent_files_path(), std::ios::binary)
        << "/a/one.MVTC\r\nrelative.MVTC\n\n"
        << std::string(5000, 'x') << "\n/a/one.MVTC\n"
        << std::string("/a/bin\0ary", 10) << "\n/a/two.MVTC";
    std::vector<std::string> list = recent_files_load();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "/a/one.MVTC");
    EXPECT_EQ(list[1], "/a/two.MVTC");
}

TEST_F(UnsavedWorkTest, SavedAndLoadedFilesAreOfferedInTheFileMenu) {
    save_as(file("first"));
    save_as(file("second"));
    std::vector<std::string> list = recent_files_load();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], file("second.MVTC"));
    map_new(60, 60);
    // The map is marked saved, so choosing the recent file asks nothing.
    map_mark_saved_now();
    // Entries are newest first, so the second item is first.MVTC.
    choose(MENU_ITEM_RECENT_FIRST + 1); // "2 first.MVTC"
    EXPECT_EQ(session_file(), file("first.MVTC"));
    // first.MVTC was saved from the start-size map.
    EXPECT_EQ(g_map.map_width, MAP_START_SIZE);
    EXPECT_EQ(recent_files_load()[0], file("first.MVTC"));
}

TEST_F(UnsavedWorkTest, AMissingRecentFileIsDroppedWithAClearMessage) {
    save_as(file("gone"));
    fs::remove(file("gone.MVTC"));
    paint_tree();
    scripted_clear_calls();
    choose(MENU_ITEM_RECENT_FIRST);
    ASSERT_EQ(scripted_calls().size(), 1u); // no save prompt for a file that cannot be opened
    EXPECT_NE(scripted_calls()[0].text.find("is no longer there"), std::string::npos);
    EXPECT_TRUE(recent_files_load().empty());
    // gui_test_choose_menu returns 0 because the item is gone from the menu.
    EXPECT_EQ(gui_test_choose_menu(WINDOW_MAIN, MENU_ITEM_RECENT_FIRST), 0); // gone from the menu
    // The unsaved tree is still on the map.
    EXPECT_EQ(map_cell(40 / 16, 40 / 16)->object_id, OBJ_TREE);
}
