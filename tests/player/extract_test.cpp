// Finding the appended block, unpacking the records into the private folder, and refusing
// damaged games with a message that names what is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "player/player.h"
#include "tests/player/game_fixture.h"
#include "tests/player/player_test_folder.h"

namespace {

// Each test writes a game built from fake host bytes and records to game.exe in the test folder,
// then unpacks it with player_extract.
class ExtractTest : public PlayerFolderTest {
  protected:
    Bytes host = text_bytes(std::string(5000, 'H')); // stands for the player's own image

    std::vector<FixtureRecord> sample_records() {
        // i*7 % 251 repeats every 251 bytes, so the 200000-byte block is compressible without
        // being uniform.
        Bytes big(200000);
        for (size_t i = 0; i < big.size(); i++) big[i] = (uint8_t)(i * 7 % 251);
        // The third field asks the fixture to pack the record; the zlib record is stored plain.
        return {{RECORD_ENGINE, big, 1},
                {RECORD_ZLIB, text_bytes("not really zlib"), 0},
                {RECORD_MAP, Bytes(70000, 'M'), 1},
                {RECORD_DATA, text_bytes("archive"), 1}};
    }

    // Writes the game and extracts it; returns the result of player_extract.
    int extract(const Bytes &game) {
        std::string exe = path("game.exe");
        file_put(exe, game);
        // -1 marks a folder that could not be created, apart from player_extract's own 0 for a
        // refused game.
        if (!player_folder_create()) return -1;
        return player_extract(exe.c_str());
    }
};

TEST_F(ExtractTest, EveryRecordArrivesUnderItsNameInAPrivateFolder) {
    auto records = sample_records();
    ASSERT_EQ(extract(fixture_game_bytes(host, records)), 1) << g_player.error;
    ASSERT_EQ(g_player.records.size(), records.size());
    for (size_t i = 0; i < records.size(); i++) {
        const GameRecord &r = g_player.records[i];
        EXPECT_EQ(r.name, records[i].name);
        EXPECT_EQ(r.unpacked_size, (int32_t)records[i].data.size());
        EXPECT_EQ(r.path, g_player.folder + records[i].name);
        EXPECT_EQ(file_bytes(r.path), records[i].data) << r.name;
    }
    // Record 0 holds the repeating pattern and record 2 holds 70000 equal bytes, so both must come
    // out packed, the second to under a tenth of its size.
    EXPECT_EQ(g_player.records[0].packed, 1);               // compressible data is packed
    EXPECT_LT(g_player.records[2].stored_size, 70000 / 10); // and much smaller
    EXPECT_EQ(g_player.records[1].packed, 0);

    // The folder is ".../morvellantic-game-XXXXXX/Morvellantic/", fresh and only ours.
    EXPECT_EQ(g_player.folder.compare(0, dir.size() + 1, dir + "/"), 0);
    EXPECT_EQ(std::filesystem::path(g_player.folder).parent_path().filename(), PLAYER_FOLDER_NAME);
    struct stat st;
    ASSERT_EQ(stat(g_player.base_folder.c_str(), &st), 0);
    // The base folder is open to its owner only, and the extracted files have no group or other
    // permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(g_player.records[0].path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u); // nobody else reads the game's files

    player_folder_remove();
    EXPECT_EQ(leftovers("game.exe"), 0);
}

TEST_F(ExtractTest, TwoGamesAtOnceUseSeparateFolders) {
    ASSERT_EQ(extract(fixture_game_bytes(host, sample_records())), 1);
    std::string first = g_player.folder;
    // g_player is copied so a second folder can be made and removed, then the first game's state
    // is put back.
    PlayerState saved = g_player;
    ASSERT_TRUE(player_folder_create());
    EXPECT_NE(g_player.folder, first);
    player_folder_remove();
    g_player = saved;
}

// A damaged game: how it is damaged, and what the message must say.
struct Damage {
    const char *what;
    void (*spoil)(Bytes *game, size_t block_start);
    const char *message;
};

static void put_le32(Bytes *b, size_t at, int32_t v) {
    memcpy(b->data() + at, &v, 4);
}
static int32_t get_le32(const Bytes &b, size_t at) {
    int32_t v;
    memcpy(&v, b.data() + at, 4);
    return v;
}
// Offset of the n-th record header, walking the block.
static size_t record_at(const Bytes &game, size_t block_start, int n) {
    // Record headers are 80 bytes, with the stored size at offset 68 leading to the next header;
    // for n = 2 the result is block_start + (80 + s0) + (80 + s1).
    size_t at = block_start;
    for (int i = 0; i < n; i++) at += 80 + (size_t)get_le32(game, at + 68);
    return at;
}

// Each entry spoils one copy of the good game, and its message is matched as a substring of
// g_player.error; a trailer of 60 is smaller than the 80-byte terminator, and the unpacked size 3
// disagrees with the 15 stored bytes of the plain record.
static const Damage DAMAGES[] = {
    {"trailer cut short", [](Bytes *g, size_t) { g->resize(g->size() - 2); }, "no game data"},
    {"huge trailer", [](Bytes *g, size_t) { put_le32(g, g->size() - 4, 0x7FFFFFF0); },
     "trailer larger than the file"},
    {"negative trailer", [](Bytes *g, size_t) { put_le32(g, g->size() - 4, -80); },
     "holds no appended records"},
    {"trailer past the terminator", [](Bytes *g, size_t) { put_le32(g, g->size() - 4, 60); },
     "no game data"},
    {"bad marker", [](Bytes *g, size_t b) { put_le32(g, record_at(*g, b, 2), 2); },
     "Can NOT extract file 'Map.MVTC': damaged record"},
    {"name leading out of the folder",
     [](Bytes *g, size_t b) { memcpy(g->data() + record_at(*g, b, 1) + 4, "../escape\0", 10); },
     "Can NOT extract file '../escape'"},
    {"stored size past the block",
     [](Bytes *g, size_t b) { put_le32(g, record_at(*g, b, 3) + 68, 1 << 20); },
     "Can NOT extract file 'Data.dat'"},
    {"packed data damaged",
     [](Bytes *g, size_t b) {
         // Past record 2's 80-byte header, 20 bytes into its packed data; flipping two bytes there
         // must make unpacking fail.
         size_t at = record_at(*g, b, 2) + 80 + 20;
         (*g)[at] ^= 0x5A, (*g)[at + 1] ^= 0xA5;
     },
     "Can NOT extract file 'Map.MVTC'"},
    {"unpacked size unlike the packed block",
     [](Bytes *g, size_t b) { put_le32(g, record_at(*g, b, 0) + 72, 1000); },
     "Can NOT extract file 'R3IEngine.dll'"},
    {"plain record with two sizes",
     [](Bytes *g, size_t b) { put_le32(g, record_at(*g, b, 1) + 72, 3); },
     "Can NOT extract file 'zlib1.dll'"},
};

TEST_F(ExtractTest, DamagedGamesAreRefusedWithAClearMessage) {
    Bytes good = fixture_game_bytes(host, sample_records());
    for (const Damage &d : DAMAGES) {
        SCOPED_TRACE(d.what);
        Bytes game = good;
        // The block starts right after the host bytes, at host.size().
        d.spoil(&game, host.size());
        EXPECT_EQ(extract(game), 0);
        EXPECT_NE(g_player.error.find(d.message), std::string::npos) << g_player.error;
        player_folder_remove();
        // A refused game leaves no half-unpacked files behind after the folder is removed.
        EXPECT_EQ(leftovers("game.exe"), 0); // no half-unpacked files stay behind
    }
}

TEST_F(ExtractTest, TwoRecordsOfOneNameAreRefused) {
    auto records = sample_records();
    // A second Map record with other contents follows the four sample records.
    records.push_back({RECORD_MAP, text_bytes("second level"), 0});
    EXPECT_EQ(extract(fixture_game_bytes(host, records)), 0);
    EXPECT_NE(g_player.error.find("Can NOT extract file 'Map.MVTC': the game holds two"),
              std::string::npos)
        << g_player.error;
    // The first copy was not replaced by the second.
    EXPECT_EQ(file_bytes(g_player.folder + RECORD_MAP), Bytes(70000, 'M'));
}

TEST_F(ExtractTest, ASecondTerminatorInsideTheBlockIsDamage) {
    Bytes game = fixture_game_bytes(host, sample_records());
    // Drops the trailer, appends 80 zero bytes as a second terminator, and writes the trailer back
    // 80 larger so it still points at the block's start; after the first terminator, 80 bytes then
    // remain before the trailer.
    int32_t trailer = get_le32(game, game.size() - 4);
    game.resize(game.size() - 4);
    game.insert(game.end(), 80, 0);
    game.resize(game.size() + 4);
    put_le32(&game, game.size() - 4, trailer + 80);
    EXPECT_EQ(extract(game), 0);
    EXPECT_NE(g_player.error.find("bytes after its last record"), std::string::npos);
}

TEST_F(ExtractTest, DataAfterTheImageDoesNotDisturbTheSearch) {
    // Resources or other data between the image and the block are fine: only the trailer counts.
    Bytes padded = host;
    // 4096 bytes of 0xEE go between the host and the block; the block is found from the trailer at
    // the end, which counts only the block.
    padded.insert(padded.end(), 4096, 0xEE);
    ASSERT_EQ(extract(fixture_game_bytes(padded, sample_records())), 1) << g_player.error;
    EXPECT_EQ(g_player.records.size(), 4u);
}

TEST_F(ExtractTest, ControlBytesInANameAreNotEchoed) {
    Bytes game = fixture_game_bytes(host, sample_records());
    // Record 1's name becomes 'a', an escape byte, then '[2Jb'; the message must show the escape
    // as '?'.
    memcpy(game.data() + record_at(game, host.size(), 1) + 4, "a\033[2Jb\0", 7);
    EXPECT_EQ(extract(game), 0);
    EXPECT_EQ(g_player.error.find('\033'), std::string::npos);
    EXPECT_NE(g_player.error.find("Can NOT extract file 'a?[2Jb'"), std::string::npos)
        << g_player.error;
}

} // namespace
