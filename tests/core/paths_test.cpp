// Path sizes, folders, copies and atomic writes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/temp_folder.h"
#include "toolkit/files.h"

namespace {

class PathsTest : public TempFolderTest {};

// Expected results from path_size: the byte count for a regular file, -2 for any folder (with or
// without trailing slashes, and the root), and -1 for a missing path, an empty path, or a path
// that runs through a regular file as if it were a folder.
TEST_F(PathsTest, PathSizeCases) {
    write_all(path("five"), "12345");
    struct Case {
        std::string p;
        int64_t expected;
    } cases[] = {
        {path("five"), 5}, {path("missing"), -1}, {dir, -2}, {dir + "/", -2}, {dir + "//", -2},
        {"", -1},          {path("five/x"), -1},  {"/", -2},
    };
    // Streaming the path into the failure message names the case that failed.
    for (const Case &c : cases) EXPECT_EQ(path_size(c.p.c_str()), c.expected) << c.p;
    // The null pointer is checked on its own because the table stores std::string, which cannot
    // hold it.
    EXPECT_EQ(path_size(nullptr), -1);
}

// dir_create makes only the last component: it fails when the name exists, when the parent is
// missing, for an empty name and for a 5000-byte name. dir_create_private is expected to give the
// folder mode 0700.
TEST_F(PathsTest, DirCreateMakesOneLevel) {
    EXPECT_TRUE(dir_create(path("a/ /").c_str())); // trailing spaces and slashes dropped
    // A result of -2 confirms that a folder named just "a" was made, with the trailing " /" gone.
    EXPECT_EQ(path_size(path("a").c_str()), -2);
    EXPECT_FALSE(dir_create(path("a").c_str()));   // exists
    EXPECT_FALSE(dir_create(path("x/y").c_str())); // parent missing
    EXPECT_FALSE(dir_create(""));
    EXPECT_FALSE(dir_create(std::string(5000, 'a').c_str()));
    EXPECT_TRUE(dir_create_private(path("p").c_str()));
    struct stat st;
    ASSERT_EQ(stat(path("p").c_str(), &st), 0);
    // Masking st_mode with 0777 keeps the permission bits and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The table pins down the pattern rules. '*' takes any run of characters, including none, and '?'
// takes exactly one. The pattern must cover the whole name, so "*.txt" does not take "a.txt.bak".
// Letters are compared case-sensitively, "*.*" needs a dot, and repeated stars still match.
TEST(PathMatch, Wildcards) {
    struct Case {
        const char *pattern, *name;
        int expected;
    } cases[] = {
        {"*", "anything", 1}, {"*.txt", "a.txt", 1}, {"*.txt", "a.txt.bak", 0}, {"a?c", "abc", 1},
        {"a?c", "ac", 0},     {"*b*", "abc", 1},     {"*.*", "noext", 0},       {"", "", 1},
        {"**a", "ba", 1},     {"A*", "abc", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(path_match(c.pattern, c.name), c.expected) << c.pattern << " " << c.name;
}

// The third argument of dir_delete sets its reach: with 0 it removes matching files in the folder
// itself and leaves sub-folders; with 1 it also descends. In these tests the result is true
// exactly when the folder itself ends up removed.
TEST_F(PathsTest, DirDeleteRecursesWithFlagOne) {
    std::string top = path("top");
    dir_create(top.c_str());
    dir_create((top + "/sub").c_str());
    write_all(top + "/f", "x");
    write_all(top + "/sub/g", "y");
    // The empty pattern took the top-level file, as the next check shows.
    EXPECT_FALSE(dir_delete(top.c_str(), "", 0)); // the sub-folder stays, so top stays
    EXPECT_EQ(path_size((top + "/f").c_str()), -1);
    // Size 1 means the one-byte file in the sub-folder was not reached.
    EXPECT_EQ(path_size((top + "/sub/g").c_str()), 1);
    // With flag 1 the sub-folder, its file and the top folder all go, so the call returns true.
    EXPECT_TRUE(dir_delete(top.c_str(), "*.*", 1));
    EXPECT_EQ(path_size(top.c_str()), -1);
}

TEST_F(PathsTest, DirDeletePatternOnlyTakesMatches) {
    std::string top = path("top");
    dir_create(top.c_str());
    write_all(top + "/a.tmp", "x");
    write_all(top + "/b.txt", "y");
    // Only a.tmp matches; b.txt keeps the folder alive, so the result is false.
    EXPECT_FALSE(dir_delete(top.c_str(), "*.tmp", 0));
    EXPECT_EQ(path_size((top + "/a.tmp").c_str()), -1);
    EXPECT_EQ(path_size((top + "/b.txt").c_str()), 1);
    EXPECT_FALSE(dir_delete(path("missing").c_str(), "", 1));
}

// The flag value 2 lets dir_delete remove read-only files. With 1 alone the 0444 file stays and
// the call fails; with 3, which is 1 plus 2, the folder empties and goes.
TEST_F(PathsTest, ReadOnlyFileGoesOnlyWithFlagTwo) {
    std::string top = path("ro");
    dir_create(top.c_str());
    write_all(top + "/locked", "x");
    chmod((top + "/locked").c_str(), 0444);
    EXPECT_FALSE(dir_delete(top.c_str(), "", 1));
    EXPECT_EQ(path_size((top + "/locked").c_str()), 1);
    EXPECT_TRUE(dir_delete(top.c_str(), "", 3));
    EXPECT_EQ(path_size(top.c_str()), -1);
}

// A symbolic link inside the folder goes with it while its target's contents stay. dir_delete
// refuses both a path that is itself a link to a folder and a path that names a regular file.
TEST_F(PathsTest, DirDeleteNeverFollowsLinks) {
    std::string outside = path("outside");
    dir_create(outside.c_str());
    write_all(outside + "/precious", "keep");
    std::string top = path("top");
    dir_create(top.c_str());
    ASSERT_EQ(symlink(outside.c_str(), (top + "/link").c_str()), 0);
    EXPECT_TRUE(dir_delete(top.c_str(), "", 3));
    EXPECT_EQ(read_all(outside + "/precious"), "keep");
    ASSERT_EQ(symlink(outside.c_str(), path("folder_link").c_str()), 0);
    EXPECT_FALSE(dir_delete(path("folder_link").c_str(), "", 3)); // the folder itself a link
    EXPECT_EQ(read_all(outside + "/precious"), "keep");
    EXPECT_FALSE(dir_delete((outside + "/precious").c_str(), "", 3)); // a file, not a folder
    EXPECT_EQ(read_all(outside + "/precious"), "keep");
}

// file_copy overwrites an existing target with all 3,000,000 source bytes and gives it the
// source's 0755 mode. Copying a file onto itself must return true and leave its size unchanged.
TEST_F(PathsTest, FileCopyReplacesTargetAndKeepsMode) {
    write_all(path("src"), std::string(3000000, 'q'));
    chmod(path("src").c_str(), 0755);
    write_all(path("dst"), "old contents");
    ASSERT_TRUE(file_copy(path("src").c_str(), path("dst").c_str()));
    EXPECT_EQ(read_all(path("dst")), std::string(3000000, 'q'));
    struct stat st;
    stat(path("dst").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_TRUE(file_copy(path("dst").c_str(), path("dst").c_str())); // onto itself: unharmed
    EXPECT_EQ(path_size(path("dst").c_str()), 3000000);
}

// A failed copy must leave an existing target as it was and leave no temporary file in the folder.
TEST_F(PathsTest, FailedCopyLeavesTargetUntouched) {
    write_all(path("dst"), "precious");
    EXPECT_FALSE(file_copy(path("missing").c_str(), path("dst").c_str()));
    EXPECT_FALSE(file_copy(dir.c_str(), path("dst").c_str())); // a folder is no source
    EXPECT_EQ(read_all(path("dst")), "precious");
    write_all(path("src"), "abc");
    // The target's folder does not exist.
    EXPECT_FALSE(file_copy(path("src").c_str(), path("nodir/dst").c_str()));
    EXPECT_FALSE(file_copy(path("src").c_str(), dir.c_str())); // never over a folder
    // Only the target remains: no temporary file is left behind.
    int entries = 0;
    // Every real entry has a non-empty path, so this counts all entries; the two expected are dst
    // and src.
    for (auto &e : std::filesystem::directory_iterator(dir)) entries += (int)!e.path().empty();
    EXPECT_EQ(entries, 2);
}

// file_write_atomic replaces the target whole and keeps its 0640 mode. The call fails when the
// target is a folder, lies under a regular file or sits in a missing folder, and the earlier
// contents then stay.
TEST_F(PathsTest, AtomicWriteReplacesOrLeavesTargetWhole) {
    write_all(path("t"), "old");
    chmod(path("t").c_str(), 0640);
    ASSERT_TRUE(file_write_atomic(path("t").c_str(), "new data", 8));
    EXPECT_EQ(read_all(path("t")), "new data");
    struct stat st;
    stat(path("t").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A null buffer is accepted with length 0 and makes an empty file; with length 5 it is
    // refused.
    EXPECT_TRUE(file_write_atomic(path("empty").c_str(), nullptr, 0));
    EXPECT_EQ(path_size(path("empty").c_str()), 0);
    EXPECT_FALSE(file_write_atomic(path("t").c_str(), nullptr, 5));
    EXPECT_FALSE(file_write_atomic(dir.c_str(), "x", 1));
    EXPECT_FALSE(file_write_atomic(path("t/under_a_file").c_str(), "x", 1));
    EXPECT_FALSE(file_write_atomic(path("nodir/t").c_str(), "x", 1));
    EXPECT_EQ(read_all(path("t")), "new data");
}

// A writer that opens its file by name gets the same guarantees: the replaced file's mode, no
// temporary left behind, and nothing changed when the rename cannot happen.
TEST_F(PathsTest, TemporaryFileWrittenByNameIsInstalledWhole) {
    // file_temp_beside creates an empty file in the target's folder and reports its name.
    // file_temp_install then moves it over the target with the target's 0640 mode, after which the
    // temporary name no longer exists.
    write_all(path("t"), "old");
    chmod(path("t").c_str(), 0640);
    std::string temp;
    ASSERT_TRUE(file_temp_beside(path("t").c_str(), &temp));
    // Being in the target's folder keeps the install rename on one file system.
    EXPECT_EQ(path_folder_part(temp.c_str()), dir);
    EXPECT_EQ(path_size(temp.c_str()), 0);
    write_all(temp, "written by name");
    ASSERT_TRUE(file_temp_install(temp.c_str(), path("t").c_str()));
    EXPECT_EQ(read_all(path("t")), "written by name");
    struct stat st;
    stat(path("t").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(path_size(temp.c_str()), -1);

    dir_create(path("folder").c_str());
    ASSERT_TRUE(file_temp_beside(path("folder").c_str(), &temp));
    // Installing over a folder fails, yet the temporary file is still removed and the folder stays
    // a folder.
    EXPECT_FALSE(file_temp_install(temp.c_str(), path("folder").c_str()));
    EXPECT_EQ(path_size(temp.c_str()), -1);
    EXPECT_EQ(path_size(path("folder").c_str()), -2);
    // No temporary file can be made in a folder that does not exist.
    EXPECT_FALSE(file_temp_beside(path("nodir/t").c_str(), &temp));
}

// path_folder_part keeps everything before the last slash. It gives "/" for a name directly under
// the root and "." when there is no slash or the path is empty. A trailing slash is dropped
// together with the nothing after it.
TEST_F(PathsTest, PathFolderPart) {
    struct Case {
        const char *p, *expected;
    } cases[] = {{"a/b/c", "a/b"}, {"/top", "/"}, {"name", "."}, {"", "."}, {"a/", "a"}};
    for (const Case &c : cases) EXPECT_EQ(path_folder_part(c.p), c.expected) << c.p;
}

TEST_F(PathsTest, AtomicWriteInReadOnlyFolderFailsCleanly) {
    // Root is exempt from folder permission bits, so the failure could not be shown.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    std::string ro = path("ro");
    dir_create(ro.c_str());
    write_all(ro + "/t", "old");
    chmod(ro.c_str(), 0555);
    EXPECT_FALSE(file_write_atomic((ro + "/t").c_str(), "new", 3));
    // Source and target are the same file here; unlike the self-copy in a writable folder, this
    // one is expected to fail.
    EXPECT_FALSE(file_copy(path("ro/t").c_str(), (ro + "/t").c_str()));
    EXPECT_EQ(read_all(ro + "/t"), "old");
}

// temp_directory takes XDG_RUNTIME_DIR when it names a folder, then TMPDIR, then /tmp. The result
// ends in exactly one slash, even for a TMPDIR that already ends in one. The environment is saved
// first and put back at the end.
TEST_F(PathsTest, TempDirectoryFollowsEnvironment) {
    std::string saved_xdg = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
    std::string saved_tmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(temp_directory(), dir + "/");
    setenv("XDG_RUNTIME_DIR", path("gone").c_str(), 1); // not a folder: next choice
    setenv("TMPDIR", (dir + "/").c_str(), 1);
    EXPECT_EQ(temp_directory(), dir + "/");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
    EXPECT_EQ(temp_directory(), "/tmp/");
    // An empty saved value is treated as unset, so the variable stays removed.
    if (!saved_xdg.empty()) setenv("XDG_RUNTIME_DIR", saved_xdg.c_str(), 1);
    if (!saved_tmp.empty()) setenv("TMPDIR", saved_tmp.c_str(), 1);
}

// The limit is inclusive: the 10-byte file reads with a limit of 10 and fails with 9, and that
// failure also empties the output. An empty file reads; a missing path, a folder and a null path
// fail.
TEST_F(PathsTest, ReadWholeRespectsTheLimit) {
    write_all(path("f"), "0123456789");
    std::string data = "stale";
    EXPECT_TRUE(file_read_whole(path("f").c_str(), 10, &data));
    EXPECT_EQ(data, "0123456789");
    EXPECT_FALSE(file_read_whole(path("f").c_str(), 9, &data));
    EXPECT_EQ(data, "");
    write_all(path("empty"), "");
    EXPECT_TRUE(file_read_whole(path("empty").c_str(), 10, &data));
    EXPECT_FALSE(file_read_whole(path("missing").c_str(), 10, &data));
    EXPECT_FALSE(file_read_whole(dir.c_str(), 10, &data));
    EXPECT_FALSE(file_read_whole(nullptr, 10, &data));
}

// path_file_part takes the text after the last '/' or '\\'. It gives "" for a trailing separator
// or a null or empty path. For a line that starts with a quoted path, it reads only up to the
// closing quote.
TEST(PathFilePart, Cases) {
    struct Case {
        const char *p, *expected;
    } cases[] = {
        {"/a/b/c.MVTC", "c.MVTC"},
        {"C:\\x\\y.exe", "y.exe"},
        {"dir/", ""},
        {"dir\\", ""},
        {"name", "name"},
        {"\"/a b/c d.MVTC\" -x", "c d.MVTC"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(path_file_part(c.p), c.expected);
}

} // namespace
