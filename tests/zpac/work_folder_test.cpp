// The work folder: where it is, what is written into it, which folders it refuses, removal, and
// loading zlib from it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "format/game_records.h"
#include "src/include/zpac/zpac.h"
#include "src/payloads.h"
#include "src/work_folder.h"
#include "tests/support/scripted_requesters.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Isolates the global work-folder and zlib state and the runtime-directory variable, so each test
// starts with no folder, no library loaded and its own scratch directory.
class WorkFolderTest : public ::testing::Test {
  protected:
    std::string scratch; // stands in for the user's temporary folder
    std::string folder;  // scratch + "/Morvellantic"
    WorkFolderState saved_work;
    ZlibState saved_zlib;
    std::string saved_env;
    bool had_env = false;

    void SetUp() override {
        saved_work = g_work;
        saved_zlib = g_zlib;
        g_work = WorkFolderState();
        g_zlib = ZlibState();
        char tmpl[] = "/tmp/mv_work_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        scratch = tmpl;
        folder = scratch + "/Morvellantic";
        const char *env = getenv("XDG_RUNTIME_DIR");
        had_env = env != nullptr;
        if (env) saved_env = env;
        setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
        scripted_requesters_install();
    }
    void TearDown() override {
        // Unloading comes before g_zlib is restored, so the library this test loaded is released
        // rather than overwritten.
        zlib_unload();
        g_work = saved_work;
        g_zlib = saved_zlib;
        if (had_env)
            setenv("XDG_RUNTIME_DIR", saved_env.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        scripted_requesters_uninstall();
        std::error_code ec;
        // Also removes whatever the code under test refused to touch, such as files, symlinks and
        // foreign folders.
        fs::remove_all(scratch, ec);
    }

    static std::set<std::string> names_in(const std::string &dir) {
        std::set<std::string> names;
        for (auto &e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }
    // Returns the bytes built into the program for the zlib record, or "" if there is none.
    static std::string zlib_blob() {
        const Payload *p = payload_find(RECORD_ZLIB, 0);
        return p ? std::string((const char *)p->start, (size_t)payload_size(p)) : "";
    }
};

TEST_F(WorkFolderTest, StartUpWritesOnlyZlibIntoAPrivateFolderAndExitRemovesIt) {
    EXPECT_EQ(WorkFolder(), scratch + "/Morvellantic/");
    EXPECT_EQ(WritePayloads(1, 0), 0);
    EXPECT_EQ(g_work.workFolder, scratch + "/Morvellantic/");
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(names_in(folder), std::set<std::string>{"zlib1.dll"});
    EXPECT_GT(zlib_blob().size(), 50000u);
    EXPECT_EQ(read_all(folder + "/zlib1.dll"), zlib_blob());

    ASSERT_NE(zlib_load(), 0);
    EXPECT_NE(g_zlib.zlibCompress2, nullptr);
    EXPECT_NE(g_zlib.zlibUncompress, nullptr);
    unsigned char out[64];
    unsigned long len = sizeof out;
    // The zlib output is a 2-byte header and a 4-byte checksum around 5 bytes of deflate data for
    // the three literals, 11 in all.
    ASSERT_EQ(g_zlib.zlibCompress2(out, &len, (const unsigned char *)"100", 3, 9), 0);
    EXPECT_EQ(len, 11u);

    zlib_unload();
    EXPECT_EQ(RemoveWorkFolder(), 0);
    EXPECT_FALSE(fs::exists(folder));
}

// held keeps the old file open. It still reads the old text only if the new file replaces the name
// rather than overwriting the bytes in place.
TEST_F(WorkFolderTest, AnOldZlibIsReplacedWithoutDisturbingAProcessThatHasItOpen) {
    fs::create_directory(folder);
    std::ofstream(folder + "/zlib1.dll") << "old content of another build";
    std::ifstream held(folder + "/zlib1.dll", std::ios::binary); // like a loaded copy
    WritePayloads(1, 0);
    EXPECT_EQ(read_all(folder + "/zlib1.dll"), zlib_blob());
    std::string seen((std::istreambuf_iterator<char>(held)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "old content of another build");
    EXPECT_EQ(names_in(folder), std::set<std::string>{"zlib1.dll"}); // no temporary left
}

// A plain file in the folder's place is left untouched. zlib then fails to load, and ZPAC_Init
// reports this in exactly one message.
TEST_F(WorkFolderTest, AFileNamedLikeTheFolderMeansNoZlibAndOneMessage) {
    std::ofstream(folder) << "not a folder";
    WritePayloads(1, 0);
    EXPECT_EQ(read_all(folder), "not a folder");
    EXPECT_EQ(zlib_load(), 0);
    EXPECT_EQ(ZPAC_Init(1), 0);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].title, "ZPAC Error:");
    EXPECT_EQ(scripted_calls()[0].text,
              "There was an error in the ZPAC library:\r\nZPAC_Init: can't find zlib library");
    RemoveWorkFolder();
    EXPECT_EQ(read_all(folder), "not a folder");
}

TEST_F(WorkFolderTest, ASymlinkNamedLikeTheFolderIsNeitherUsedNorEmptied) {
    std::string elsewhere = scratch + "/elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere + "/precious.txt") << "keep me";
    // The link points at a folder of its own, so writing or removing through it would touch
    // precious.txt.
    fs::create_directory_symlink(elsewhere, folder);
    WritePayloads(1, 0);
    EXPECT_EQ(names_in(elsewhere), std::set<std::string>{"precious.txt"});
    EXPECT_EQ(zlib_load(), 0);
    RemoveWorkFolder();
    EXPECT_EQ(read_all(elsewhere + "/precious.txt"), "keep me");
    EXPECT_TRUE(fs::is_symlink(folder));
}

TEST_F(WorkFolderTest, OwnFolderOpenToOthersIsClosedBeforeUse) {
    fs::create_directory(folder);
    chmod(folder.c_str(), 0777);
    WritePayloads(1, 0);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(folder + "/zlib1.dll"));
}

// Handing the folder to another user id needs root, so the test skips otherwise.
TEST_F(WorkFolderTest, SomeoneElsesFolderIsNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
    fs::create_directory(folder);
    ASSERT_EQ(chown(folder.c_str(), 12345, 12345), 0);
    WritePayloads(1, 0);
    EXPECT_TRUE(names_in(folder).empty());
    std::ofstream(folder + "/theirs.txt") << "x";
    RemoveWorkFolder();
    EXPECT_TRUE(fs::exists(folder + "/theirs.txt"));
}

TEST_F(WorkFolderTest, AnExportWritesEveryBuiltPayload) {
    for (int low : {0, 1}) {
        // A first argument of 0 asks for an export. The folder is removed after each pass, so the
        // second pass starts empty.
        WritePayloads(0, low);
        std::set<std::string> expected;
        // g_payloads ends at an entry with a null file_name.
        for (const Payload *p = g_payloads; p->file_name; p++)
            if (payload_wanted(p, 0, low)) expected.insert(p->file_name);
        EXPECT_EQ(names_in(folder), expected);
        EXPECT_TRUE(expected.count("zlib1.dll"));
        RemoveWorkFolder();
    }
}

TEST_F(WorkFolderTest, ASessionUsesAFolderOfItsOwnAndRemovesIt) {
    ASSERT_NE(work_session_start(), 0);
    std::string own = WorkFolder();
    // The session folder's name is the shared folder name followed by a dash and more.
    EXPECT_EQ(own.rfind(scratch + "/Morvellantic-", 0), 0u) << own;
    EXPECT_TRUE(fs::exists(own + "zlib1.dll"));
    EXPECT_FALSE(fs::exists(folder)); // the shared folder is left to the editor
    work_session_stop();
    EXPECT_FALSE(fs::exists(own));
    // Stopping the session also unloads zlib, and no message was raised along the way.
    EXPECT_EQ(g_zlib.zlibLibrary, 0);
    EXPECT_TRUE(scripted_calls().empty());
}

} // namespace
