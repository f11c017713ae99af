// The editor started once per test program (its state is process-wide), with a private temporary
// home for the work folder and the file-type registration, scripted requesters, unpaced frames
// and input held for the tests. EditorTest puts the map, the selection and the input back to
// their start values before every test and offers helpers that act as a user would, pass by pass.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "gfx/input.h"
#include "gfx/screen.h"
#include "src/constants.h"
#include "src/editor_shell.h"
#include "src/map_model.h"
#include "tests/support/scripted_requesters.h"
#include "toolkit/gadget.h"
#include "toolkit/gui_testing.h"
#include "toolkit/window.h"

// 1 once the editor runs; 0 without a display (the tests then skip).
extern int g_editor_up;
// The private folder the environment made (ends without "/").
extern std::string g_editor_home;

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the main loop; returns what editor_pass returned.
    static int pass();
    static void passes(int n);
    // The pointer at client pixel (x, y) of the main window; (-1, -1) puts it outside.
    static void point(int x, int y);
    // A left click at (x, y) held for one pass, then released for one pass.
    static void left_click(int x, int y);
    // A new right press at (x, y) for one pass, then released for one pass.
    static void right_click(int x, int y);
    // Clicks a palette button as the user would and lets one pass dispatch it.
    static void pick(int object_id);
    // Chooses a menu item of the main window and lets one pass dispatch it.
    static void choose(int item);
    // Number of palette buttons pressed in.
    static int pressed_buttons();
    // The frame buffer pixel at (x, y), red in the low byte.
    static uint32_t pixel(int x, int y);
    // Replaces a field's text as if the user had selected it all and typed `text`.
    static void retype(objnum field, const char *text);
};
