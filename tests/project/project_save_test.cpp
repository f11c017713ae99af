// Saving projects: the exact bytes, file names, the requester, and failures that must leave the
// previous file alone.
#include "tests/project/project_fixture.h"

#include <sys/stat.h>

namespace {

// Bytes as uppercase two-digit hex separated by spaces, so "ZP" becomes "5A 50".
std::string hex(const std::string &bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST_F(ProjectTest, ANewMapIsSavedAsFiveEntriesStartingWithTheKnownBytes) {
    ASSERT_EQ(project_write(path("a.MVTC").c_str()), 1);
    std::string file = read_all(path("a.MVTC"));
    // The magic "ZPAC" and the count 5, then the first entry's unpacked size 3 and stored size 11,
    // then its zlib stream holding the width text "100" of the 100 by 100 map set up for each
    // test.
    EXPECT_EQ(hex(file.substr(0, 27)), "5A 50 41 43 05 00 00 00 03 00 00 00 0B 00 00 00 78 DA 33 "
                                       "34 30 00 00 01 26 00 92");
    // Entries 3, 4 and 5 carry the same unpacked sizes in every project.
    std::vector<std::string> sizes;
    // Skips the magic and the count; each step reads one entry header and jumps over its stored
    // bytes.
    size_t at = 8;
    for (int i = 0; i < 5 && at + 8 <= file.size(); i++) {
        sizes.push_back(hex(file.substr(at, 4)));
        uint32_t stored;
        std::memcpy(&stored, file.data() + at + 4, 4);
        at += 8 + stored;
    }
    // Unpacked sizes, little-endian: 3 and 3 for the width and height texts, 50380812 for the
    // cells, 1298 for the settings and 108000 for the cell texts.
    EXPECT_EQ(sizes, (std::vector<std::string>{"03 00 00 00", "03 00 00 00", "0C C0 00 03",
                                               "12 05 00 00", "E0 A5 01 00"}));
    EXPECT_EQ(at, file.size()); // nothing follows the last entry
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(ProjectTest, EveryEntryHoldsTheModelsBytes) {
    fill_project();
    ASSERT_EQ(project_write(path("b.MVTC").c_str()), 1);
    ASSERT_EQ(ZPAC_ReadPack(path("b.MVTC").c_str(), 0), 1);
    // The width and height entries are the digits without a terminating NUL, 3 and 2 bytes for the
    // 120 by 80 map.
    const void *expected[] = {"120", "80", g_map.cells, &g_map.settings, &g_map.cell_strings};
    const int64_t sizes[] = {3, 2, 50380812, 1298, 108000};
    for (int i = 0; i < 5; i++) {
        const void *block = ZPAC_NextPackFile();
        ASSERT_NE(block, nullptr) << i;
        // Checked before the memcmp so that it never reads past the entry.
        ASSERT_EQ(ZPAC_PackFileSize(), sizes[i]) << i;
        EXPECT_EQ(std::memcmp(block, expected[i], (size_t)sizes[i]), 0) << "entry " << i + 1;
    }
    ZPAC_CloseReadPack();
    // A title of the full 50 bytes is stored without a terminating NUL.
    EXPECT_EQ(text_field_get(g_map.settings.title, 50), std::string(50, 'T'));
}

TEST_F(ProjectTest, SaveAppendsTheSuffixUnlessTheNameEndsInIt) {
    const struct {
        const char *given, *written;
    } cases[] = {
        {"level", "level.MVTC"}, {"LEVEL.mvtc", "LEVEL.mvtc"}, {"a.MVTCx", "a.MVTCx.MVTC"},
        {"b.MvTc", "b.MvTc"},    {"MVTC", "MVTC.MVTC"},        {"c.mvtc.bak", "c.mvtc.bak.MVTC"},
    };
    // The suffix counts only as the final five characters ".MVTC" in any letter case: "a.MVTCx"
    // becomes "a.MVTCx.MVTC", and a bare "MVTC" gets it too since the dot is part of the suffix.
    for (const auto &c : cases) {
        EXPECT_EQ(project_file_name(path(c.given).c_str()), path(c.written)) << c.given;
        EXPECT_EQ(project_file_name(c.given), c.written);
    }
    EXPECT_EQ(project_file_name(".MVTC"), ".MVTC");
    EXPECT_EQ(project_file_name(""), ".MVTC");
    ASSERT_EQ(project_save(path("level").c_str()), 1);
    ASSERT_EQ(project_save(path("LEVEL.mvtc").c_str()), 1);
    std::vector<std::string> names;
    for (auto &e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    // Sorted because directory order is unspecified; the two names differ only in case, yet both
    // files exist side by side.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LEVEL.mvtc", "level.MVTC"}));
}

TEST_F(ProjectTest, SaveAsAsksForANameAndCancellingWritesNothing) {
    // The answer is trimmed and given the suffix, giving asked.MVTC.
    scripted_answer_file("  " + path("asked") + "  ");
    EXPECT_EQ(project_save(""), 1);
    EXPECT_TRUE(std::filesystem::exists(path("asked.MVTC")));
    EXPECT_EQ(project_save(nullptr), 0); // the requester answers "": cancelled
    ASSERT_EQ(scripted_calls().size(), 2u);
    for (const RequesterCall &c : scripted_calls()) {
        EXPECT_EQ(c.kind, REQUESTER_SAVE);
        EXPECT_EQ(c.title, "Save");
        EXPECT_EQ(c.default_, "");
        EXPECT_EQ(c.pattern, "Morvellantic (*.MVTC)|*.MVTC|Alle Dateien (*.*)|*.*");
        EXPECT_EQ(c.flags, 0);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
}

// A stand-in for compress2 that runs out of memory, the way a save of a huge block could.
int failing_compress2(unsigned char *, unsigned long *, const unsigned char *, unsigned long, int) {
    return -4;
}

// A 300 by 300 map makes the attempted save differ from the file that is kept.
TEST_F(ProjectTest, AFailedSaveLeavesThePreviousFileAndNoTemporary) {
    ASSERT_EQ(project_write(path("keep.MVTC").c_str()), 1);
    std::string before = read_all(path("keep.MVTC"));
    map_new(300, 300);
    ZlibCompress2Fn real = g_zlib.zlibCompress2;
    // The zlib call is routed through g_zlib, so swapping the pointer makes every compression in
    // this save fail; it is restored right after the call, before any assertion could end the
    // test.
    g_zlib.zlibCompress2 = failing_compress2;
    EXPECT_EQ(project_write(path("keep.MVTC").c_str()), 0);
    g_zlib.zlibCompress2 = real;
    EXPECT_EQ(read_all(path("keep.MVTC")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    std::vector<std::string> texts = calls();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Save|The project could not be saved as \"" + path("keep.MVTC") +
                            "\".\r\nzlib compress failed with errorcode: -4\r\nThe file that "
                            "was there is unchanged.");
}

TEST_F(ProjectTest, AnUncreatableFileIsReportedStepByStep) {
    std::string target = path("missing/x.MVTC");
    EXPECT_EQ(project_write(target.c_str()), 0);
    std::vector<std::string> texts = calls();
    // Eight messages: the failed create, one failed add for each of the five entries, the failed
    // close and the final save message, which carries no reason line here.
    ASSERT_EQ(texts.size(), 8u);
    std::string lead = "ZPAC Error:|There was an error in the ZPAC library:\r\n";
    EXPECT_EQ(
        texts[0].rfind(lead + "ZPAC_CreatePack: Can't create pack file " + path("missing/"), 0), 0u)
        << texts[0];
    for (int i = 1; i <= 5; i++)
        EXPECT_EQ(texts[i], lead + "ZPAC_AddMemoryPack: No pack file was opened");
    EXPECT_EQ(texts[6], lead + "ZPAC_ClosePack: No pack file opened");
    EXPECT_EQ(texts[7], "Save|The project could not be saved as \"" + target + "\".");
}

TEST_F(ProjectTest, AFolderInTheWayIsNotReplaced) {
    std::filesystem::create_directory(path("dir.MVTC"));
    std::ofstream(path("dir.MVTC/inside")) << "x";
    // A folder named like the project must not be replaced; the save fails and leaves its contents
    // and no temporary.
    EXPECT_EQ(project_write(path("dir.MVTC").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(path("dir.MVTC/inside")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back().rfind("Save|The project could not be saved", 0), 0u);
}

TEST_F(ProjectTest, SavingThroughASymlinkUpdatesItsTargetAndKeepsTheMode) {
    ASSERT_EQ(project_write(path("real.MVTC").c_str()), 1);
    chmod(path("real.MVTC").c_str(), 0640);
    std::filesystem::create_symlink(path("real.MVTC"), path("link.MVTC"));
    map_new(222, 111);
    // The write goes through the link to its target, which keeps its 0640 permission bits.
    ASSERT_EQ(project_write(path("link.MVTC").c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.MVTC")));
    // Bytes 16 and 17 of the target start the first entry's zlib stream, showing a new pack was
    // written there; the read below shows it holds the 222 by 111 map.
    EXPECT_EQ(read_all(path("real.MVTC")).substr(16, 2), std::string("\x78\xDA", 2));
    struct stat st;
    ASSERT_EQ(stat(path("real.MVTC").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    map_new(50, 50);
    ASSERT_EQ(project_read(path("real.MVTC").c_str()), 1);
    EXPECT_EQ(g_map.map_width, 222);
}

} // namespace
