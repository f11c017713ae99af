// Start-up and shut-down of the editor as a whole, in a program of its own (the editor starts
// once per process): the project named on the command line, the work folder's contents while
// running and after the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "gfx/screen.h"
#include "src/constants.h"
#include "src/editor_shell.h"
#include "src/include/zpac/zpac.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "toolkit/gadget.h"
#include "toolkit/window.h"

namespace fs = std::filesystem;

static std::set<std::string> folder_names(const std::string &folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto &e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

// Writes a 123 x 77 project with a wolf at (6, 3) through the shared work folder's zlib.
static int write_project(const std::string &path) {
    WritePayloads(1, 0);
    zlib_load();
    ZPAC_Init(0);
    map_new(123, 77);
    map_cell(6, 3)->object_id = OBJ_WOLF;
    int ok = project_write(path.c_str());
    ZPAC_End();
    map_new(100, 100);
    return ok;
}

TEST(EditorStart, OpensTheQuotedCommandLineProjectAndCleansUpAtTheEnd) {
    char tmpl[] = "/tmp/mv_editor_start_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string home = tmpl;
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        setenv(name, home.c_str(), 1);
    unsetenv("MORVELLANTIC_NO_REGISTER");
    if (!window_init()) GTEST_SKIP() << "no display";

    std::string project = home + "/my level.MVTC";
    ASSERT_EQ(write_project(project), 1);
    RemoveWorkFolder();

    // The shell hands the path over in quotation marks; a stray one inside is removed too.
    std::string argument = "\"" + home + "/my \"level.MVTC\"";
    char program[] = "morvellantic";
    char *argv[] = {program, &argument[0], nullptr};
    ASSERT_EQ(editor_start(2, argv), 1);
    EXPECT_EQ(g_shell.commandLineFile, project);
    EXPECT_EQ(g_map.map_width, 123);
    EXPECT_EQ(g_map.map_height, 77);
    EXPECT_EQ(map_cell(6, 3)->object_id, OBJ_WOLF);

    std::string work = WorkFolder();
    EXPECT_EQ(folder_names(work), std::set<std::string>{"zlib1.dll"});
    EXPECT_NE(g_zlib.zlibLibrary, 0);
    EXPECT_NE(window_handle(WINDOW_MAIN), 0);
    EXPECT_TRUE(fs::exists(home + "/applications")); // the file type was registered

    screen_set_pacing(0);
    EXPECT_EQ(editor_pass(), 1);
    editor_stop();
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(window_handle(WINDOW_MAIN), 0);

    std::error_code ec;
    fs::remove_all(home, ec);
}
