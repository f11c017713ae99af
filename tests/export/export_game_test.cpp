// Whole exports through the code path of File > Export: prompts, record order and content,
// icon, music, logo, the low-polygon switch, repeatability and failures.
#include <cstring>

#include "src/export.h"
#include "src/export_packed.h"
#include "gfx/memory_packer.h"
#include "src/include/EXE_Includer/icon_resources.h"
#include "src/map_model.h"
#include "src/payloads.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "tests/export/export_fixture.h"
#include "tests/support/scripted_requesters.h"
#include "toolkit/files.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

namespace {

// The records every game holds, in this order. Music and logo records, when present, follow.
const char *const GAME_RECORDS[] = {"R3IEngine.dll", "zlib1.dll", "Map.MVTC", "Data.dat"};

// An empty string when the build carries no payload of that name and polygon kind.
std::string payload_bytes(const char *name, int low) {
    const Payload *p = payload_find(name, low);
    return p ? std::string((const char *)p->start, (size_t)payload_size(p)) : std::string();
}

// Whether this build carries everything a game is made of; whole exports need it.
bool game_payloads_built() {
    for (const char *name : {"Morvellantic.exe", "R3IEngine.dll", "zlib1.dll"})
        if (payload_bytes(name, 0).empty()) return false;
    return !payload_bytes("Data.dat", 0).empty() && !payload_bytes("Data.dat", 1).empty();
}

class ExportGameTest : public ExportFolderTest {
  protected:
    // The work session and the map are started once for the whole suite. SetUp then resets the map
    // to 60 by 70 with a set title before each test.
    static void SetUpTestSuite() {
        ASSERT_NE(work_session_start(), 0);
        ASSERT_EQ(map_start(), 1);
    }
    static void TearDownTestSuite() { work_session_stop(); }

    void SetUp() override {
        ExportFolderTest::SetUp();
        // Prompts are answered from queued scripted answers and every call is recorded. With
        // nothing queued, the save dialog acts as cancelled.
        scripted_requesters_install();
        map_new(60, 70);
        text_field_set(g_map.settings.title, sizeof g_map.settings.title, "Export test");
    }
    void TearDown() override {
        scripted_requesters_uninstall();
        ExportFolderTest::TearDown();
    }

    // Default options with the low-polygon switch off.
    static ExportOptions plain() {
        ExportOptions o;
        o.lowPolygon = 0;
        return o;
    }

    int messages_titled(const char *title) {
        int n = 0;
        for (const RequesterCall &c : scripted_calls())
            n += c.kind == REQUESTER_MESSAGE && c.title == title;
        return n;
    }

    // The appended block of a game: everything after the player image.
    static std::string appended_block(const std::string &game) {
        std::string file = read_all(game);
        if (file.size() < 4) return "";
        // Everything from the first marker to the end of the file, the trailer included. Returns
        // an empty string for files under four bytes.
        return file.substr(file.size() - 4 - (size_t)get32(file, file.size() - 4));
    }
};

#define REQUIRE_GAME_PAYLOADS()                                                                    \
    if (!game_payloads_built()) GTEST_SKIP() << "player, engine or asset payloads not built yet"

// ---- Names and prompts --------------------------------------------------------------------------

TEST(ExportTargetName, ExeSuffixRule) {
    // ".exe" is added unless the whole chosen string already ends in it, in any letter case. A
    // folder called dir.exe does not count, and ".exe" alone is kept.
    const struct {
        const char *chosen, *expected;
    } cases[] = {
        {"mygame", "mygame.exe"},
        {"MYGAME.EXE", "MYGAME.EXE"},
        {"Game.Exe", "Game.Exe"},
        {"ab", "ab.exe"},
        {".exe", ".exe"},
        {"/tmp/dir.exe/game", "/tmp/dir.exe/game.exe"},
        {"game.exe2", "game.exe2.exe"},
        {"game.ex", "game.ex.exe"},
    };
    for (const auto &c : cases) EXPECT_EQ(export_target_name(c.chosen), c.expected) << c.chosen;
}

TEST_F(ExportGameTest, CancelAndNoWriteNothingAndCleanTheWorkFolder) {
    // Cancel in the save dialog: no confirmation is asked.
    WritePayloads(1, 0);
    // No answer is queued, so the save dialog returns nothing and only that one call is made.
    EXPECT_EQ(ExportGame(), 0);
    ASSERT_EQ(scripted_calls().size(), 1u);
    EXPECT_EQ(scripted_calls()[0].kind, REQUESTER_SAVE);
    EXPECT_EQ(scripted_calls()[0].title, "Export Game");
    EXPECT_EQ(scripted_calls()[0].pattern, "Game (*.exe)|*.exe|Alle Dateien (*.*)|*.*");
    EXPECT_EQ(scripted_calls()[0].flags, 0);
    // Even after WritePayloads, a cancelled export leaves no work folder.
    EXPECT_EQ(path_size(WorkFolder().c_str()), -1);

    // No to the confirmation.
    scripted_clear_calls();
    scripted_answer_file("  " + path("game") + "  ");
    // A No answer to the confirmation ends the export before anything is written.
    scripted_answer_message(REQ_ANSWER_NO);
    EXPECT_EQ(ExportGame(), 0);
    ASSERT_EQ(scripted_calls().size(), 2u);
    EXPECT_EQ(scripted_calls()[1].title, "Export Game");
    EXPECT_EQ(scripted_calls()[1].text, "This will take a few minutes!\nTo continue press yes");
    EXPECT_EQ(scripted_calls()[1].flags, REQ_YES_NO);
    EXPECT_EQ(path_size(path("game.exe").c_str()), -1);
    EXPECT_EQ(path_size(WorkFolder().c_str()), -1);
}

TEST_F(ExportGameTest, ATargetThatIsAFolderIsRefusedBeforeAnyWork) {
    ExportOptions o = plain();
    // dir is the test's own folder. It is refused with one message and no export work.
    EXPECT_EQ(export_game_to(dir.c_str(), &o), 0);
    EXPECT_NE(g_export.error.find("is a folder"), std::string::npos);
    EXPECT_EQ(messages_titled("Export Game"), 1);
    // An empty target is refused as well.
    EXPECT_EQ(export_game_to("", &o), 0);
}

// ---- Payloads packed at build time --------------------------------------------------------------

// The blocks the build packed are exactly what packing at export time would give, so a game is
// the same whichever way its records were made; other bytes never get them.
TEST(PackedPayloads, SameAsPackingNowAndOnlyForTheirOwnBytes) {
    REQUIRE_GAME_PAYLOADS();
    int checked = 0;
    for (const PackedPayload *p = g_packed_payloads; p->file_name; p++) {
        // Low-polygon blocks are checked against the low-polygon raw payload.
        int low = p->use == PAYLOAD_GAME_LOW;
        std::string raw = payload_bytes(p->file_name, low);
        ASSERT_FALSE(raw.empty()) << p->file_name;
        ASSERT_GT(p->end - p->start, 0) << p->file_name << " was not packed by the build";
        // The buffer is sized by mem_pack_bound, so level-9 packing of the raw bytes fits.
        std::string now((size_t)mem_pack_bound((int64_t)raw.size()), '\0');
        int32_t n = mem_pack(raw.data(), &now[0], (int32_t)raw.size(), 9);
        ASSERT_GT(n, 0);
        EXPECT_TRUE(std::string((const char *)p->start, (size_t)(p->end - p->start)) ==
                    now.substr(0, (size_t)n))
            << p->file_name << (low ? " (low polygon)" : "");

        const void *found = nullptr;
        EXPECT_EQ(export_packed_lookup(raw.data(), (int32_t)raw.size(), &found), n);
        EXPECT_EQ(found, (const void *)p->start);
        // One changed bit must make the lookup miss, so only the exact bytes get a prebuilt block.
        raw[raw.size() / 2] ^= 1;
        EXPECT_EQ(export_packed_lookup(raw.data(), (int32_t)raw.size(), &found), 0);
        checked++;
    }
    // Exactly three payloads are packed at build time.
    EXPECT_EQ(checked, 3);
}

// ---- Whole exports ------------------------------------------------------------------------------

TEST_F(ExportGameTest, MenuExportBuildsTheGameFromTheProject) {
    REQUIRE_GAME_PAYLOADS();
    g_map.settings.lowPolygon = 0;
    map_cell(5, 6)->object_id = OBJ_START;
    scripted_answer_file(path("mygame"));
    scripted_answer_message(REQ_ANSWER_YES);
    ASSERT_EQ(ExportGame(), 1) << g_export.error;
    EXPECT_EQ(path_size(WorkFolder().c_str()), -1) << "work folder removed";
    std::string game = path("mygame.exe");
    // The game is written executable, mode 0755.
    EXPECT_EQ(file_mode(game), 0755);
    EXPECT_EQ(messages_titled("Warning"), 0);

    std::string file = read_all(game), error;
    std::vector<GameRecord> records = game_records(game, &error);
    ASSERT_EQ(records.size(), 4u) << error;
    int64_t sum = 0;
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(records[i].name, GAME_RECORDS[i]);
        // The same trailer arithmetic as the writer's: 80 plus stored size for each record, plus
        // the terminator.
        sum += 80 + records[i].stored_size;
    }
    int32_t trailer = get32(file, file.size() - 4);
    EXPECT_EQ(trailer, sum + 80);
    size_t first = file.size() - 4 - (size_t)trailer;
    EXPECT_EQ(get32(file, first), 1) << "trailer + 4 back from the end is the first marker";
    // Everything before the first marker is the player payload, byte for byte.
    EXPECT_EQ(file.substr(0, first), payload_bytes("Morvellantic.exe", 0)) << "player unchanged";
    EXPECT_EQ(records[0].content, payload_bytes("R3IEngine.dll", 0));
    EXPECT_EQ(records[1].content, payload_bytes("zlib1.dll", 0));
    EXPECT_EQ(records[3].content, payload_bytes("Data.dat", 0));

    // The project inside is the one in memory.
    write_all(path("Map.MVTC"), records[2].content);
    map_new(100, 100);
    ASSERT_EQ(project_read(path("Map.MVTC").c_str()), 1);
    EXPECT_EQ(g_map.map_width, 60);
    EXPECT_EQ(g_map.map_height, 70);
    EXPECT_EQ(map_cell(5, 6)->object_id, OBJ_START);
    EXPECT_EQ(text_field_get(g_map.settings.title, sizeof g_map.settings.title), "Export test");
}

TEST_F(ExportGameTest, TwoExportsOfOneProjectAreIdentical) {
    REQUIRE_GAME_PAYLOADS();
    ExportOptions o = plain();
    ASSERT_EQ(export_game_to(path("a.exe").c_str(), &o), 1) << g_export.error;
    ASSERT_EQ(export_game_to(path("b.exe").c_str(), &o), 1) << g_export.error;
    std::string a = appended_block(path("a.exe")), b = appended_block(path("b.exe"));
    // At least four headers plus the terminator.
    EXPECT_GT(a.size(), 80u * 5);
    // Both exports must produce the same appended block, which shows nothing of the first export
    // carries into the second.
    EXPECT_TRUE(a == b) << "nothing of the first export remains in the second";
    EXPECT_EQ(read_all(path("a.exe")).size(), read_all(path("b.exe")).size());
}

TEST_F(ExportGameTest, IconMusicLogoAndLowPolygon) {
    REQUIRE_GAME_PAYLOADS();
    // A wave header with filler. It is still stored under the name Music.ogg, unchanged.
    std::string wav = "RIFF\x24\0\0\0WAVEfmt " + std::string(300, '\x11');
    std::string bmp = "BM" + std::string(500, '\x22');
    write_all(path("tune.wav"), wav);
    write_all(path("logo.bmp"), bmp);
    write_all(path("three.ico"), make_ico({40, 100, 7}));
    ExportOptions o = plain();
    o.iconPath = path("three.ico");
    o.musicPath = path("tune.wav");
    o.logoPath = path("logo.bmp");
    o.lowPolygon = 1;
    std::string game = path("full.exe");
    ASSERT_EQ(export_game_to(game.c_str(), &o), 1) << g_export.error;
    EXPECT_EQ(g_export.warnings, 0);

    std::string error;
    std::vector<GameRecord> records = game_records(game, &error);
    // The four game records plus music and logo.
    ASSERT_EQ(records.size(), 6u) << error;
    EXPECT_EQ(records[4].name, "Music.ogg");
    EXPECT_EQ(records[4].content, wav) << "a wave file goes in unchanged";
    EXPECT_EQ(records[5].name, "Logo.png");
    EXPECT_EQ(records[5].content, bmp);
    EXPECT_EQ(records[3].content, payload_bytes("Data.dat", 1)) << "low-polygon archive";
    EXPECT_NE(records[3].content, payload_bytes("Data.dat", 0));

    ResourceTable t;
    ASSERT_EQ(resources_read(game.c_str(), &t), 1) << resources_last_error();
    // The new group icon lists the three images as icon ids 1 to 3, in language 0.
    const ResourceEntry *group = resources_find(&t, RT_GROUP_ICON, 1, 0);
    ASSERT_NE(group, nullptr);
    std::vector<GroupIconEntry> entries;
    ASSERT_EQ(group_icon_parse(group->data.data(), (int64_t)group->data.size(), &entries), 1);
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(entries[i].icon_id, i + 1);
        EXPECT_NE(resources_find(&t, RT_ICON, i + 1, 0), nullptr);
    }
    // Whatever the player carried (its own icons in language 1033) stays beside the new ones.
    write_all(path("player"), payload_bytes("Morvellantic.exe", 0));
    ResourceTable own;
    ASSERT_EQ(resources_read(path("player").c_str(), &own), 1) << resources_last_error();
    for (const ResourceEntry &e : own.entries) {
        const ResourceEntry *kept = resources_find(&t, e.type, e.name, e.language);
        ASSERT_NE(kept, nullptr) << e.type << "/" << e.name << "/" << e.language;
        EXPECT_TRUE(kept->data == e.data);
    }
    // The player's own entries, plus three icons and one group.
    EXPECT_EQ(t.entries.size(), own.entries.size() + 4);
}

TEST_F(ExportGameTest, UnusableExtrasWarnAndTheGameIsStillBuilt) {
    REQUIRE_GAME_PAYLOADS();
    // A bad icon, a missing music file and a foreign-style logo path each cost one warning, but
    // the four game records are still written.
    write_all(path("bad.ico"), "not an icon at all");
    ExportOptions o = plain();
    o.iconPath = path("bad.ico");
    o.musicPath = path("missing.ogg");
    o.logoPath = "C:\\Games\\logo.png";
    std::string game = path("game.exe");
    ASSERT_EQ(export_game_to(game.c_str(), &o), 1) << g_export.error;
    EXPECT_EQ(g_export.warnings, 3);
    EXPECT_EQ(messages_titled("Warning"), 3);
    std::string error;
    std::vector<GameRecord> records = game_records(game, &error);
    ASSERT_EQ(records.size(), 4u) << error;
    // With the icon refused, the player image in front stays byte for byte as it was.
    EXPECT_EQ(read_all(game).substr(0, payload_bytes("Morvellantic.exe", 0).size()),
              payload_bytes("Morvellantic.exe", 0))
        << "player icon left as it was";
}

TEST_F(ExportGameTest, AFailedCopyIsReportedAndLeavesNoFile) {
    REQUIRE_GAME_PAYLOADS();
    ExportOptions o = plain();
    // The target folder does not exist, so the final copy fails.
    std::string target = path("no/such/folder/game.exe");
    EXPECT_EQ(export_game_to(target.c_str(), &o), 0);
    EXPECT_NE(g_export.error.find("Can't write the game to: " + target), std::string::npos);
    EXPECT_EQ(messages_titled("Export Game"), 1);
    EXPECT_EQ(path_size(target.c_str()), -1);
    EXPECT_EQ(path_size(WorkFolder().c_str()), -1);
    // The failure also leaves no game file, no work folder and an appended count of zero.
    EXPECT_EQ(g_exe_includer.appendedBytes, 0);
}

} // namespace
