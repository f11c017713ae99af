// Start-up without a usable zlib, in a program of its own (the editor starts once per process):
// a file stands where the work folder belongs, so no payload can be written and zlib cannot be
// loaded. The pack library says so once, the editor still opens and runs, and the user's file is
// left alone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gfx/screen.h"
#include "src/constants.h"
#include "src/editor_shell.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "tests/support/scripted_requesters.h"
#include "toolkit/window.h"

namespace fs = std::filesystem;

TEST(EditorWithoutZlib, ReportsOnceAndStillRuns) {
    char tmpl[] = "/tmp/mv_editor_nozlib_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string home = tmpl;
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        setenv(name, home.c_str(), 1);
    setenv("MORVELLANTIC_NO_REGISTER", "1", 1);
    if (!window_init()) GTEST_SKIP() << "no display";
    std::string squatter = home + "/Morvellantic";
    std::ofstream(squatter) << "a file of the user's";

    scripted_requesters_install();
    char program[] = "morvellantic";
    char *argv[] = {program, nullptr};
    ASSERT_EQ(editor_start(1, argv), 1);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].kind, REQUESTER_MESSAGE);
    EXPECT_EQ(scripted_calls()[0].title, "ZPAC Error:");
    EXPECT_EQ(scripted_calls()[0].text,
              "There was an error in the ZPAC library:\r\nZPAC_Init: can't find zlib library");
    EXPECT_EQ(g_zlib.zlibLibrary, 0);
    EXPECT_NE(window_handle(WINDOW_MAIN), 0);
    EXPECT_EQ(g_map.map_width, 100);

    screen_set_pacing(0);
    EXPECT_EQ(editor_pass(), 1);
    // Saving cannot work without zlib: it is reported and leaves no file behind.
    scripted_clear_calls();
    EXPECT_EQ(project_save((home + "/level").c_str()), 0);
    EXPECT_FALSE(fs::exists(home + "/level.MVTC"));
    EXPECT_FALSE(scripted_calls().empty());
    EXPECT_EQ(editor_pass(), 1);

    editor_stop();
    EXPECT_TRUE(fs::is_regular_file(squatter));
    std::error_code ec;
    fs::remove_all(home, ec);
}
