// The one level reader: what it accepts and refuses, for projects and games alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "format/level_file.h"
#include "src/include/zpac/zpac.h"
#include "tests/support/scripted_requesters.h"
#include "tests/support/temp_folder.h"

namespace {

class LevelFileTest : public TempFolderTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NE(zlib_load_file("libz.so.1"), 0); // the system's zlib, as games carry it
        ZPAC_Init(1);
    }
    static void TearDownTestSuite() { ZPAC_End(); }
    void SetUp() override {
        TempFolderTest::SetUp();
        scripted_requesters_install();
    }
    void TearDown() override {
        scripted_requesters_uninstall();
        TempFolderTest::TearDown();
    }

    // Writes the entries as they are into a pack and reads it as a level.
    LevelReadResult read(const std::vector<std::string> &entries, LevelEntries *out,
                         std::string *why) {
        std::string p = path("level.MVTC");
        EXPECT_EQ(ZPAC_CreatePack(p.c_str(), 0), 1);
        for (const std::string &e : entries)
            EXPECT_EQ(ZPAC_AddMemoryPack(e.data(), (int32_t)e.size(), 1), 1);
        EXPECT_EQ(ZPAC_ClosePack(), 1);
        return level_file_read(p.c_str(), out, why);
    }
};

struct LimitCase {
    const char *what;
    std::vector<std::string> entries;
    const char *reason; // "" when the level is accepted
};

const std::string k_settings(sizeof(GameSettings), 's');
const std::string k_strings(sizeof(CellStringTable), 0);
const std::string k_cells(12 * 3, 1);

// The edges of the size limits. What lies beyond the record sizes and the entry count is refused
// with the messages tests/project/project_open_test.cpp checks through the editor's open.
TEST_F(LevelFileTest, OneSetOfLimits) {
    const std::vector<LimitCase> cases = {
        {"smallest map", {"50", "50", k_cells, k_settings, k_strings}, ""},
        {"largest map", {"2048", "2048", k_cells, k_settings, k_strings}, ""},
        {"size text of 32 bytes",
         {std::string(30, ' ') + "60", "50", k_cells, k_settings, k_strings},
         ""},
        {"width 49",
         {"49", "50", k_cells, k_settings, k_strings},
         "the map width 49 is outside 50..2048"},
        {"height 2049",
         {"50", "2049", k_cells, k_settings, k_strings},
         "the map height 2049 is outside 50..2048"},
        {"size text of 33 bytes",
         {std::string(31, ' ') + "60", "50", k_cells, k_settings, k_strings},
         "the map width entry is 33 bytes long"},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.what);
        LevelEntries e = LevelEntries();
        std::string why;
        LevelReadResult r = read(c.entries, &e, &why);
        EXPECT_EQ(r, *c.reason ? LEVEL_READ_INVALID : LEVEL_READ_OK);
        EXPECT_EQ(why, c.reason);
        EXPECT_EQ(g_zpac.read_file, 0);   // closed again
        EXPECT_EQ(g_zpac.entry_limit, 0); // the cell limit is lifted for other packs
        EXPECT_EQ(g_zpac.show_messages, 1);
        level_entries_free(&e);
    }
    EXPECT_TRUE(scripted_calls().empty()) << "an entry's failure shows no message";
}

TEST_F(LevelFileTest, EntriesComeBackAsStored) {
    std::string cells(12 * (MAP_ARRAY_SIDE + 2), 0);
    const int32_t knight[3] = {10, 150, 160};
    std::memcpy(&cells[12 * (MAP_ARRAY_SIDE + 1)], knight, 12); // cell (1, 1)
    LevelEntries e = LevelEntries();
    std::string why;
    ASSERT_EQ(read({"120", "  80", cells, "Short", std::string(108, 'm')}, &e, &why), LEVEL_READ_OK)
        << why;
    EXPECT_EQ(e.width, 120);
    EXPECT_EQ(e.height, 80);
    EXPECT_EQ(e.cells_size, (int64_t)cells.size());
    EXPECT_EQ(std::string(e.settings.begin(), e.settings.end()), "Short");
    EXPECT_EQ(e.strings.size(), 108u);
    MapCell c = level_entries_cell(&e, 1, 1);
    EXPECT_EQ(c.object_id, 10);
    EXPECT_EQ(c.long1, 150);
    EXPECT_EQ(c.long2, 160);
    // Past the end of the short entry, and outside the array: empty ground.
    for (auto xy : {std::make_pair(1, 2), std::make_pair(2000, 5), std::make_pair(-1, 0),
                    std::make_pair(0, MAP_ARRAY_SIDE)}) {
        MapCell none = level_entries_cell(&e, xy.first, xy.second);
        EXPECT_EQ(none.object_id | none.long1 | none.long2, 0) << xy.first << "," << xy.second;
    }
    level_entries_free(&e);
    EXPECT_EQ(e.cells, nullptr);
}

TEST_F(LevelFileTest, FilesThatAreNoPackAreLeftToThePackLayer) {
    write_all(path("notes.txt"), "just some text, no pack");
    LevelEntries e = LevelEntries();
    std::string why;
    EXPECT_EQ(level_file_read(path("notes.txt").c_str(), &e, &why), LEVEL_READ_NO_PACK);
    EXPECT_NE(why.find("is not a valid pack file"), std::string::npos) << why;
    EXPECT_EQ(g_zpac.read_file, 0);
    ASSERT_EQ(scripted_calls().size(), 1u); // the pack layer's own message
    EXPECT_EQ(scripted_calls()[0].title, ZPAC_MESSAGE_TITLE);
    level_entries_free(&e);
}

} // namespace
