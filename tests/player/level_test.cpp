// Reading "Map.MVTC" with the shared level reader and the game's own zlib copy.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "player/player.h"
#include "tests/player/game_fixture.h"
#include "tests/player/player_test_folder.h"
#include "toolkit/text.h"

namespace {

class LevelTest : public PlayerFolderTest {
  protected:
    void SetUp() override {
        PlayerFolderTest::SetUp();
        // Without the zlib copy the level reader cannot unpack entries, so every test here stops
        // at once, showing g_player.error.
        ASSERT_TRUE(fixture_zlib_ready()) << g_player.error;
    }
    // Writes the pack and reads it back.
    int read(const Bytes &pack, GameLevel *level) {
        // Each read overwrites the same file in the test folder before level_read opens it.
        std::string file = path("Map.MVTC");
        file_put(file, pack);
        return level_read(file.c_str(), level);
    }
};

// Reads a 4-byte field by its byte offset; memcpy avoids assuming the field's alignment.
int32_t setting(const GameSettings &s, size_t offset) {
    int32_t v;
    memcpy(&v, (const char *)&s + offset, 4);
    return v;
}

TEST_F(LevelTest, ReadsSizeCellsSettingsAndTexts) {
    LevelFixture desc = level_fixture_default();
    desc.width = "120";
    desc.height = "2048";
    // Fifty characters fill the 50-byte field with no room for a terminator, and must still read
    // back whole.
    text_field_set(desc.settings.title, 50, std::string(50, 'T').c_str()); // fills the field
    int32_t shader = 5;
    // Written as raw bytes at the field's offset, the same way setting() reads it back.
    memcpy((char *)&desc.settings + offsetof(GameSettings, shader), &shader, 4);
    desc.cells.push_back({7 * MAP_ARRAY_SIDE + 9, MapCell{OBJ_KNIGHT, 150, 160}});
    // With width 120 and height 2048 the last cell is (119, 2047), the end of the kept area.
    desc.cells.push_back({119 * MAP_ARRAY_SIDE + 2047, MapCell{OBJ_KEY, 1, 2}}); // the last cell
    // x = 120 lies past the width: written into the pack, but it must not show up in the level.
    desc.cells.push_back({120 * MAP_ARRAY_SIDE + 5, MapCell{OBJ_WOLF, 9, 9}});   // beyond width
    GameLevel level;
    ASSERT_EQ(read(fixture_level(desc), &level), 1) << g_player.error;
    EXPECT_EQ(level.width, 120);
    EXPECT_EQ(level.height, 2048);
    EXPECT_EQ(text_field_get(level.settings.title, 50), std::string(50, 'T'));
    EXPECT_EQ(setting(level.settings, offsetof(GameSettings, shader)), 5);
    MapCell knight = game_level_cell(&level, 7, 9);
    EXPECT_EQ(knight.object_id, OBJ_KNIGHT);
    EXPECT_EQ(knight.long1, 150);
    EXPECT_EQ(knight.long2, 160);
    // The fixture writes its cells over a new map, whose border at (0, 0) is a tree.
    EXPECT_EQ(game_level_cell(&level, 0, 0).object_id, OBJ_TREE); // the border
    EXPECT_EQ(game_level_cell(&level, 119, 2047).object_id, OBJ_KEY);
    EXPECT_EQ(game_level_cell(&level, 119, 2047).long2, 2);
    // The cell-text table is always CELL_STRING_COUNT long, though the fixture supplied no texts.
    EXPECT_EQ(level.strings.size(), (size_t)CELL_STRING_COUNT);
    // Only the map is kept: cells beyond its size read as empty ground.
    EXPECT_EQ(level.cells.size(), (size_t)120 * 2048);
    // Past the width, a negative x, and y equal to the height: each reads as OBJ_WEED with zeroed
    // values.
    for (auto xy : {std::make_pair(120, 5), std::make_pair(-1, 0), std::make_pair(0, 2048)}) {
        MapCell outside = game_level_cell(&level, xy.first, xy.second);
        EXPECT_EQ(outside.object_id, OBJ_WEED) << xy.first << "," << xy.second;
        EXPECT_EQ(outside.long1, 0);
    }
}

TEST_F(LevelTest, BadSizesAreRefused) {
    // The limits the editor opens projects with: 50..2048.
    const char *bad[] = {"0", "49", "2049", "-5", "abc", "99999999999"};
    for (const char *width : bad) {
        LevelFixture desc = level_fixture_default();
        desc.width = width;
        GameLevel level;
        EXPECT_EQ(read(fixture_level(desc), &level), 0) << width;
        // The message names the field that failed.
        EXPECT_NE(g_player.error.find("map width"), std::string::npos) << g_player.error;
    }
    // The reader was closed after each failure: a sound level reads at once.
    GameLevel level;
    // Opening again in the same test proves no earlier failure left the reader open.
    EXPECT_EQ(read(fixture_level(level_fixture_default()), &level), 1) << g_player.error;
}

TEST_F(LevelTest, ShortAndOversizedEntries) {
    LevelFixture desc = level_fixture_default();
    // A pack of 4 entries lacks one the reader needs; the message quotes the count found.
    desc.entries = 4;
    GameLevel level;
    EXPECT_EQ(read(fixture_level(desc), &level), 0);
    EXPECT_NE(g_player.error.find("holds 4 entries"), std::string::npos) << g_player.error;

    // Settings from an older, shorter record keep the new-map values for the rest.
    desc = level_fixture_default();
    text_field_set(desc.settings.title, 50, "Short");
    // Only 650 of the 1298 settings bytes are written, so the fields after them take the new-map
    // values.
    desc.settings_size = 650;
    ASSERT_EQ(read(fixture_level(desc), &level), 1) << g_player.error;
    EXPECT_EQ(text_field_get(level.settings.title, 50), "Short");
    EXPECT_EQ(setting(level.settings, offsetof(GameSettings, useMenu)), 1);
    EXPECT_EQ(text_field_get(level.settings.winMessage, 200), "You win");
}

TEST_F(LevelTest, ForeignAndDamagedFilesAreRefused) {
    GameLevel level;
    // A ZIP signature, which the pack reader refuses.
    EXPECT_EQ(read(text_bytes("PK\x03\x04 not a pack at all"), &level), 0);
    // Errors are prefixed with the record name RECORD_MAP and ": ".
    EXPECT_NE(g_player.error.find(RECORD_MAP ": "), std::string::npos);
    EXPECT_NE(g_player.error.find("not a valid pack file"), std::string::npos) << g_player.error;

    Bytes pack = fixture_level(level_fixture_default());
    // Halving the pack cuts through entry 3, the cells.
    pack.resize(pack.size() / 2); // the cell entry is cut
    EXPECT_EQ(read(pack, &level), 0);
    EXPECT_NE(g_player.error.find("entry 3 is damaged"), std::string::npos) << g_player.error;
}

} // namespace
