// Per-user file-type registration, with HOME and the XDG folders pointed at a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "payloads/pictures.h"
#include "src/file_association.h"

namespace {

// A missing file reads as an empty string, which several tests use to mean "not written".
std::string read_all(const std::string &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the parent folders first, so a test can plant a file anywhere under the temporary home.
void write_all(const std::string &p, const std::string &data) {
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

// Gives 0 for a missing file; comparing inodes tells a file left in place from one replaced by a
// rename.
ino_t inode_of(const std::string &p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Each test gets a fresh temporary HOME, with the variables the registration reads reset, so
// nothing lands in the real user's folders.
class AssociationTest : public ::testing::Test {
  protected:
    std::string home;     // stands in for the user's home
    std::string saved[5]; // environment to restore
    // Same order as saved: HOME and the XDG folders decide where files go, PATH where tools are
    // looked up, and the last one is the opt-out switch.
    const char *names[5] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "PATH",
                            "MORVELLANTIC_NO_REGISTER"};

    void SetUp() override {
        // "\x01" marks a variable that was unset, so TearDown unsets it again instead of setting
        // it to an empty value.
        for (int i = 0; i < 5; i++) saved[i] = getenv(names[i]) ? getenv(names[i]) : "\x01";
        char tmpl[] = "/tmp/mv_assoc_XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so tmpl then names the created folder.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home = tmpl;
        setenv("HOME", home.c_str(), 1);
        // Cleared so the defaults under HOME apply; tests that want the XDG folders set them
        // themselves.
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("MORVELLANTIC_NO_REGISTER");
        setenv("PATH", "/nonexistent", 1); // no database tools: they are skipped quietly
    }
    void TearDown() override {
        for (int i = 0; i < 5; i++) {
            if (saved[i] == "\x01")
                unsetenv(names[i]);
            else
                setenv(names[i], saved[i].c_str(), 1);
        }
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during tear-down.
        std::filesystem::remove_all(home, ec);
    }
    // Expected paths under the XDG defaults: data in ~/.local/share, configuration in ~/.config.
    std::string desktop() const { return home + "/.local/share/applications/morvellantic.desktop"; }
    std::string package() const {
        return home + "/.local/share/mime/packages/morvellantic-mvtc.xml";
    }
    std::string mimeapps() const { return home + "/.config/mimeapps.list"; }
    std::string icon() const {
        return home + "/.local/share/icons/hicolor/48x48/apps/morvellantic.png";
    }
};

TEST_F(AssociationTest, WritesDesktopEntryMimePackageAndDefault) {
    // The extension is passed in upper case and the program path contains a space; the Exec line
    // must quote the path and pass %f, and the package must glob both cases.
    EXPECT_EQ(RegisterFileType("/opt/My Tools/morvellantic", ".MVTC"), 0);
    std::string entry = read_all(desktop());
    EXPECT_NE(entry.find("\nExec=\"/opt/My Tools/morvellantic\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-morvellantic-mvtc;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=morvellantic\n"), std::string::npos);
    // rfind from position 0 checks that the entry starts with the group header.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    std::string xml = read_all(package());
    EXPECT_NE(xml.find("type=\"application/x-morvellantic-mvtc\""), std::string::npos);
    EXPECT_NE(xml.find("<glob pattern=\"*.MVTC\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<glob pattern=\"*.mvtc\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<icon name=\"morvellantic\"/>"), std::string::npos);
    // The installed icon must match the embedded bytes exactly.
    EXPECT_EQ(read_all(icon()),
              std::string((const char *)app_icon_data(), (size_t)app_icon_size()));
    // With no earlier mimeapps.list, the file holds only the new default section.
    EXPECT_EQ(read_all(mimeapps()),
              "[Default Applications]\napplication/x-morvellantic-mvtc=morvellantic.desktop;\n");
}

TEST_F(AssociationTest, XdgFoldersWinOverHome) {
    std::string data = home + "/data", config = home + "/conf";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    RegisterFileType("/usr/local/bin/morvellantic", ".MVTC");
    EXPECT_FALSE(read_all(data + "/applications/morvellantic.desktop").empty());
    EXPECT_FALSE(read_all(data + "/mime/packages/morvellantic-mvtc.xml").empty());
    EXPECT_FALSE(read_all(config + "/mimeapps.list").empty());
    EXPECT_FALSE(read_all(data + "/icons/hicolor/48x48/apps/morvellantic.png").empty());
    // With both XDG folders set, nothing may be created under ~/.local.
    EXPECT_FALSE(std::filesystem::exists(home + "/.local"));
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored, as XDG says
    RegisterFileType("/usr/local/bin/morvellantic", ".MVTC");
    // The relative XDG_DATA_HOME is ignored, so the data files fall back to ~/.local/share.
    EXPECT_TRUE(std::filesystem::exists(desktop()));
}

TEST_F(AssociationTest, SecondStartRewritesNothingMovedProgramRefreshes) {
    RegisterFileType("/a/morvellantic", ".MVTC");
    // Inodes of all four files are noted so the second identical call can be shown to rewrite none
    // of them.
    ino_t d = inode_of(desktop()), p = inode_of(package()), m = inode_of(mimeapps());
    ino_t i = inode_of(icon());
    RegisterFileType("/a/morvellantic", ".MVTC");
    EXPECT_EQ(inode_of(desktop()), d); // atomic rewrites would give new inodes
    EXPECT_EQ(inode_of(package()), p);
    EXPECT_EQ(inode_of(mimeapps()), m);
    EXPECT_EQ(inode_of(icon()), i);
    // A new program path changes only the desktop entry; the MIME package does not name the
    // program and keeps its inode.
    RegisterFileType("/b/renamed-editor", ".MVTC");
    EXPECT_NE(inode_of(desktop()), d);
    EXPECT_NE(read_all(desktop()).find("Exec=\"/b/renamed-editor\" %f"), std::string::npos);
    EXPECT_EQ(inode_of(package()), p);
}

// The embedded icon is a 48 x 48 8-bit RGBA PNG, as the 48x48 theme folder promises.
TEST(AppIcon, IsA48PixelRgbaPng) {
    // 33 bytes covers the 8-byte signature, the IHDR length and type (8), its 13-byte body and its
    // 4-byte CRC.
    ASSERT_GT(app_icon_size(), 33);
    const unsigned char *p = app_icon_data();
    EXPECT_EQ(std::string((const char *)p, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(std::string((const char *)p + 12, 4), "IHDR");
    // PNG integers are big-endian; the width sits at offset 16 and the height at 20.
    auto be32 = [&](int at) {
        return (p[at] << 24) | (p[at + 1] << 16) | (p[at + 2] << 8) | p[at + 3];
    };
    EXPECT_EQ(be32(16), 48);
    EXPECT_EQ(be32(20), 48);
    EXPECT_EQ(p[24], 8); // bits per sample
    EXPECT_EQ(p[25], 6); // colour type RGBA
}

// A damaged or foreign file in the icon's place is replaced whole, through a rename.
TEST_F(AssociationTest, StaleIconIsReplacedAtomically) {
    write_all(icon(), "not a picture");
    ino_t stale = inode_of(icon());
    RegisterFileType("/a/morvellantic", ".MVTC");
    EXPECT_NE(inode_of(icon()), stale);
    EXPECT_EQ(read_all(icon()),
              std::string((const char *)app_icon_data(), (size_t)app_icon_size()));
    auto dir = std::filesystem::path(icon()).parent_path();
    int files = 0;
    // Only regular files are counted, so the icon must be the only file left after the
    // replacement.
    for (auto &e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1); // no temporary left behind
}

TEST_F(AssociationTest, ExistingMimeappsKeepsEverythingElse) {
    // Comments, other sections and other types' defaults must survive; only this MIME type's line
    // in Default Applications changes.
    write_all(mimeapps(), "# mine\n[Added Associations]\ntext/plain=vim.desktop;\n\n"
                          "[Default Applications]\ntext/html=firefox.desktop;\n"
                          "application/x-morvellantic-mvtc=old.desktop;\n\n[Removed Associations]\n"
                          "image/png=gimp.desktop;\n");
    RegisterFileType("/a/morvellantic", ".MVTC");
    EXPECT_EQ(read_all(mimeapps()),
              "# mine\n[Added Associations]\ntext/plain=vim.desktop;\n\n"
              "[Default Applications]\ntext/html=firefox.desktop;\n"
              "application/x-morvellantic-mvtc=morvellantic.desktop;\n\n[Removed Associations]\n"
              "image/png=gimp.desktop;\n");
}

// Pure text-to-text merge: empty input gets a new section; a missing section is appended after a
// blank line; an existing section gets the line at its end, before the blank line ahead of the
// next section; a key written with spaces is still found and replaced; input without a final
// newline gets one; the same key in another section is left alone.
TEST(Mimeapps, MergeTable) {
    const std::string mime = "application/x-morvellantic-mvtc", id = "morvellantic.desktop";
    const std::string line = mime + "=" + id + ";";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", "[Default Applications]\n" + line + "\n"},
        {"[Added Associations]\na/b=x;\n",
         "[Added Associations]\na/b=x;\n\n[Default Applications]\n" + line + "\n"},
        {"[Default Applications]\na/b=x;\n\n[Other]\nc=d\n",
         "[Default Applications]\na/b=x;\n" + line + "\n\n[Other]\nc=d\n"},
        {"[Default Applications]\n" + mime + " = y.desktop;\n",
         "[Default Applications]\n" + line + "\n"},
        {"[Default Applications]\na/b=x;", "[Default Applications]\na/b=x;\n" + line + "\n"},
        {"[Other]\n" + mime + "=keep.desktop;\n",
         "[Other]\n" + mime + "=keep.desktop;\n\n[Default Applications]\n" + line + "\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(file_association_mimeapps(c.in, mime, id), c.out) << c.in;
}

// The path is quoted, a literal % becomes %%, and $, backquote, double quote and backslash get a
// backslash that the desktop-file string rules then double; so /x/back\slash shows four
// backslashes in the file.
TEST(ExecLine, QuotesAndEscapesThePath) {
    struct Case {
        const char *path, *exec;
    } cases[] = {
        {"/usr/bin/morvellantic", "\"/usr/bin/morvellantic\" %f"},
        {"/home/u/My Games/mv", "\"/home/u/My Games/mv\" %f"},
        {"/x/50%/mv", "\"/x/50%%/mv\" %f"},
        {"/x/$HOME`a\"/mv", "\"/x/\\\\$HOME\\\\`a\\\\\"/mv\" %f"},
        {"/x/back\\slash", "\"/x/back\\\\\\\\slash\" %f"},
    };
    for (const Case &c : cases) EXPECT_EQ(file_association_exec_line(c.path), c.exec) << c.path;
}

TEST_F(AssociationTest, BadArgumentsOrUnknownHomeWriteNothing) {
    // Each call has a bad argument: a relative program, an extension without its dot, one with a
    // slash or angle brackets, or a null program; none may create a folder.
    RegisterFileType("relative/mv", ".MVTC");
    RegisterFileType("/a/mv", "MVTC");
    RegisterFileType("/a/mv", ".MV/TC");
    RegisterFileType("/a/mv", ".<x>");
    RegisterFileType(nullptr, ".MVTC");
    EXPECT_FALSE(std::filesystem::exists(home + "/.local"));
    EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
    unsetenv("HOME");
    // With no HOME there is nowhere to write, yet the call still reports 0.
    EXPECT_EQ(RegisterFileType("/a/mv", ".MVTC"), 0);
}

TEST_F(AssociationTest, OptOutVariableSkipsEverything) {
    // "1" opts out but "0" does not, so the value matters and not just whether the variable is
    // present.
    setenv("MORVELLANTIC_NO_REGISTER", "1", 1);
    RegisterFileType("/a/mv", ".MVTC");
    EXPECT_FALSE(std::filesystem::exists(home + "/.local"));
    EXPECT_FALSE(std::filesystem::exists(home + "/.config"));
    setenv("MORVELLANTIC_NO_REGISTER", "0", 1);
    RegisterFileType("/a/mv", ".MVTC");
    EXPECT_TRUE(std::filesystem::exists(desktop()));
}

TEST_F(AssociationTest, UnwritableFoldersAreSkippedSilently) {
    // A file where the data folder should be makes every data write fail while the configuration
    // folder stays reachable.
    write_all(home + "/.local/share", "a file where a folder should be");
    EXPECT_EQ(RegisterFileType("/a/mv", ".MVTC"), 0);
    EXPECT_FALSE(std::filesystem::exists(desktop()));
    EXPECT_TRUE(std::filesystem::exists(mimeapps())); // the rest still happens
}

TEST_F(AssociationTest, RunsMimeDatabaseToolWhenPresent) {
    // A stand-in tool that records the folder it was given.
    std::string bin = home + "/bin", log = home + "/tool.log";
    // The fake tool appends its first argument to a log, which shows both the folder it was given
    // and how many times it ran.
    write_all(bin + "/update-mime-database", "#!/bin/sh\necho \"$1\" >> " + log + "\n");
    chmod((bin + "/update-mime-database").c_str(), 0755);
    setenv("PATH", bin.c_str(), 1);
    RegisterFileType("/a/mv", ".MVTC");
    EXPECT_EQ(read_all(log), home + "/.local/share/mime\n");
    RegisterFileType("/a/mv", ".MVTC"); // nothing changed: not run again
    EXPECT_EQ(read_all(log), home + "/.local/share/mime\n");
}

// The thumbnailer entry names mvtc found beside the editor or in the build tree's layout, with
// its path quoted for the Exec line, and is left out when there is no mvtc to run.
TEST_F(AssociationTest, ThumbnailerCallsMvtcRenderWhenMvtcIsThere) {
    std::string thumbnailer = home + "/.local/share/thumbnailers/morvellantic.thumbnailer";
    // The $ in the folder name shows whether the Exec line escapes it; TryExec keeps the plain
    // path.
    std::string tree = home + "/my $build";
    write_all(tree + "/src/morvellantic", "editor");
    RegisterFileType((tree + "/src/morvellantic").c_str(), ".MVTC");
    EXPECT_FALSE(std::filesystem::exists(thumbnailer)) << "no mvtc, no thumbnailer";

    // A tools/mvtc/mvtc beside the folder that holds src is the build-tree layout the search must
    // find.
    write_all(tree + "/tools/mvtc/mvtc", "#!/bin/sh\n");
    chmod((tree + "/tools/mvtc/mvtc").c_str(), 0755);
    EXPECT_EQ(file_association_find_mvtc((tree + "/src/morvellantic").c_str()),
              tree + "/tools/mvtc/mvtc");
    RegisterFileType((tree + "/src/morvellantic").c_str(), ".MVTC");
    // TryExec holds the raw path, while Exec holds it quoted with the $ escaped as in the
    // exec-line table, followed by render with the size, input and output placeholders.
    EXPECT_EQ(read_all(thumbnailer), "[Thumbnailer Entry]\n"
                                     "TryExec=" +
                                         tree +
                                         "/tools/mvtc/mvtc\n"
                                         "Exec=\"" +
                                         home +
                                         "/my \\\\$build/tools/mvtc/mvtc\" "
                                         "render --size %s %i %o\n"
                                         "MimeType=application/x-morvellantic-mvtc;\n");

    // Beside the program wins; a folder or a file that cannot run is no mvtc.
    write_all(tree + "/src/mvtc/x", "a folder named mvtc");
    // src/mvtc is a folder, not a program, so the search still ends in the tools tree.
    EXPECT_EQ(file_association_find_mvtc((tree + "/src/morvellantic").c_str()),
              tree + "/tools/mvtc/mvtc");
    write_all(home + "/bin/mvtc", "not executable");
    write_all(home + "/bin/morvellantic", "editor");
    // bin/mvtc exists but lacks the execute bit and no tools tree lies beside home, so nothing is
    // found until the chmod below.
    EXPECT_EQ(file_association_find_mvtc((home + "/bin/morvellantic").c_str()), "");
    chmod((home + "/bin/mvtc").c_str(), 0755);
    EXPECT_EQ(file_association_find_mvtc((home + "/bin/morvellantic").c_str()), home + "/bin/mvtc");
}

} // namespace
