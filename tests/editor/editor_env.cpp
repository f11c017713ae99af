// Starts the editor once for the test program; see editor_env.h.
#include "tests/editor/editor_env.h"

#include "src/background_save.h"
#include "src/project_session.h"
#include "src/recovery.h"

#include <stdlib.h>

#include <filesystem>

#include "src/palette.h"

// Copied from g_shell.running at the end of the environment's SetUp. It stays 0 when window_init
// fails, which makes every EditorTest skip.
int g_editor_up = 0;
std::string g_editor_home;

// ---- Environment --------------------------------------------------------------------------------

class EditorEnvironment : public ::testing::Environment {
  public:
    // Runs once before the first test. mkdtemp replaces the Xs with a unique suffix and creates
    // the folder with access for its owner only.
    void SetUp() override {
        char tmpl[] = "/tmp/mv_editor_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        g_editor_home = tmpl;
        // The work folder, the desktop entry and the MIME type all land in the private folder.
        for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            setenv(name, g_editor_home.c_str(), 1);
        setenv("MORVELLANTIC_NO_REGISTER", "1", 1); // the start-up test covers registration
        if (!window_init()) return;                 // no display: every test skips
        char program[] = "morvellantic";
        char *argv[] = {program, nullptr};
        editor_start(1, argv);
        // From here on, requester calls are answered from the scripted queues instead of a user.
        scripted_requesters_install();
        // Frame pacing is set to 0, input is held live, and the main window is in the foreground,
        // which is the state in which the tests drive passes.
        screen_set_pacing(0);
        input_hold_live(1);
        input_set_foreground(1);
        g_editor_up = g_shell.running;
    }
    // Stops the editor only if it is still running, then removes the private home. The error_code
    // overload reports a failed removal in ec instead of throwing.
    void TearDown() override {
        if (g_shell.running) editor_stop();
        std::error_code ec;
        std::filesystem::remove_all(g_editor_home, ec);
    }
};

// Registering from a static initializer adds the environment before the tests run; googletest
// takes ownership of the object.
static ::testing::Environment *const g_env =
    ::testing::AddGlobalTestEnvironment(new EditorEnvironment);

// ---- Fixture ------------------------------------------------------------------------------------

void EditorTest::SetUp() {
    // Each test starts from the same state. Queued events and held input are cleared, the pointer
    // moves outside the window, scripted requesters are installed again and a pending quit is
    // cancelled. Any background save is awaited before a start-size map replaces the old one.
    if (!g_editor_up) GTEST_SKIP() << "no display: the editor cannot open its window";
    event_queue_clear();
    input_release_all();
    input_set_foreground(1);
    point(-1, -1);
    scripted_requesters_install();
    g_shell.quitRequested = 0;
    save_job_wait();
    map_new(MAP_START_SIZE, MAP_START_SIZE);
    session_reset(); // untitled, nothing unsaved: no test meets a save prompt it did not cause
    recovery_remove();
    g_map.edit.lock_x = g_map.edit.lock_y = -1;
    // Selects the weed object on the palette and dispatches it with one more pass.
    pick(OBJ_WEED);
    pass();
}

void EditorTest::TearDown() {
    if (!g_editor_up) return;
    input_release_all();
    event_queue_clear();
    g_shell.quitRequested = 0;
}

// ---- Helpers ------------------------------------------------------------------------------------

int EditorTest::pass() {
    return editor_pass();
}

void EditorTest::passes(int n) {
    for (int i = 0; i < n; i++) editor_pass();
}

void EditorTest::point(int x, int y) {
    input_set_pointer(WINDOW_MAIN, x, y);
}

// The press and the release fall in separate passes, so one pass sees the button down and the next
// sees it up.
void EditorTest::left_click(int x, int y) {
    point(x, y);
    input_set_button(MOUSE_LEFT, 1);
    pass();
    input_set_button(MOUSE_LEFT, 0);
    pass();
}

void EditorTest::right_click(int x, int y) {
    point(x, y);
    input_set_button(MOUSE_RIGHT, 1);
    pass();
    input_set_button(MOUSE_RIGHT, 0);
    pass();
}

// Starts from tab 0, then walks the tabs until the button is not hidden. If it is hidden on every
// tab, the loop ends on the last tab and the click expectation below fails.
void EditorTest::pick(int object_id) {
    gui_test_select_tab(GADGET_PALETTE, 0);
    // The button must be on the visible tab to take a click.
    for (int tab = 0; tab < PALETTE_TAB_COUNT; tab++) {
        gui_test_select_tab(GADGET_PALETTE, tab);
        if (!gadget_hidden(object_id)) break;
    }
    EXPECT_EQ(gui_test_click_gadget(object_id), 1) << "palette button " << object_id;
    pass();
}

void EditorTest::choose(int item) {
    EXPECT_EQ(gui_test_choose_menu(WINDOW_MAIN, item), 1) << "menu item " << item;
    pass();
}

int EditorTest::pressed_buttons() {
    int n = 0;
    for (int g = GADGET_PALETTE_FIRST; g <= GADGET_PALETTE_LAST; g++) n += gadget_get_state(g);
    return n;
}

uint32_t EditorTest::pixel(int x, int y) {
    // Rows are stored one after another, so row y starts y times the screen width into the buffer;
    // x and y must lie inside the screen.
    return screen_pixels()[y * screen_width() + x];
}

void EditorTest::retype(objnum field, const char *text) {
    // Clearing first makes the typed text replace the old text instead of adding to it.
    gadget_set_text(field, "");
    gadget_focus(field);
    gui_test_type_text(field, text);
}
