// Whole games run through the built player with --check: what it reports about a sound game,
// and how it fails on damaged or incomplete ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "player/player.h"
#include "tests/player/game_fixture.h"
#include "tests/player/player_test_folder.h"
#include "toolkit/text.h"

namespace {

struct RunResult {
    int status;         // exit code, -1 when it did not exit normally
    std::string output; // stdout and stderr together
};

// The player bytes and the record list are built once for the whole suite, and each test changes
// only a copy. path, dir, leftovers and listing come from PlayerFolderTest.
class CheckTest : public PlayerFolderTest {
  protected:
    static Bytes player;                       // the built player
    static std::vector<FixtureRecord> records; // a complete game

    static void SetUpTestSuite() {
        player = file_bytes(MV_PLAYER_EXE);
        LevelFixture desc = level_fixture_default();
        text_field_set(desc.settings.title, 50, "Crypt of Tests");
        text_field_set(desc.settings.startMessage, 200, "Find the key!");
        // Cell indexes are a * MAP_ARRAY_SIDE + b, so these two cells sit one MAP_ARRAY_SIDE
        // apart. The report counts one start and one creature.
        desc.cells.push_back({5 * MAP_ARRAY_SIDE + 5, MapCell{OBJ_START, 0, 0}});
        desc.cells.push_back({6 * MAP_ARRAY_SIDE + 5, MapCell{OBJ_WOLF, 100, 100}});
        // A folder, a picture and a shader text make the three entries the report expects.
        Bytes archive = fixture_zip({{"data/", {}},
                                     {"data/metallic03/65.png", fixture_png(8, 12)},
                                     {"data/Blur.hlsl", text_bytes("// shader")}});
        records = fixture_records(MV_ENGINE_DLL, fixture_level(desc), archive, fixture_wav(),
                                  fixture_bmp(64, 32));
    }

    // Writes the game next to the test and runs it.
    RunResult run(const Bytes &game, const char *arguments = "--check") {
        std::string exe = path("game.exe");
        file_put(exe, game);
        // Owner permissions let the shell execute the written file.
        std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
        // No sound server here: the audio library would leave its own runtime folder
        // ("pulse-…") in TMPDIR, which is not the game's to clean.
        std::string command =
            "SDL_AUDIODRIVER=dummy TMPDIR='" + dir + "' '" + exe + "' " + arguments + " 2>&1";
        RunResult result = {-1, ""};
        FILE *pipe = popen(command.c_str(), "r");
        // If the process cannot be started, the status stays -1 with empty output, so every status
        // check fails.
        if (!pipe) return result;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
        int status = pclose(pipe);
        // pclose returns a wait status; a run killed by a signal becomes -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    RunResult run_records(const std::vector<FixtureRecord> &list) {
        return run(fixture_game_bytes(player, list));
    }

    // Drops every record with this name and keeps the rest in their original order.
    static std::vector<FixtureRecord> without(const char *name) {
        std::vector<FixtureRecord> out;
        for (const FixtureRecord &r : records)
            if (r.name != name) out.push_back(r);
        return out;
    }
    // If no record has this name, the copy is returned unchanged.
    static std::vector<FixtureRecord> replaced(const char *name, const Bytes &data) {
        std::vector<FixtureRecord> out = records;
        for (FixtureRecord &r : out)
            if (r.name == name) r.data = data;
        return out;
    }
};

Bytes CheckTest::player;
std::vector<FixtureRecord> CheckTest::records;

bool has_line(const std::string &output, const std::string &line) {
    // The leading newline lets the first line match, and the trailing one demands a whole line, so
    // "map: 100 x 100" would not match "map: 100 x 1000".
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(CheckTest, ReportsEverythingASoundGameHolds) {
    RunResult r = run_records(records);
    ASSERT_EQ(r.status, 0) << r.output;
    const char *lines[] = {
        "records: 6",
        "engine: interface 3", // R3I_API_VERSION: sounds and sprites came in version 3
        "map: 100 x 100",
        "objects: start 1, end 0, creatures 1, message cells 0, cell texts 0",
        "title: Crypt of Tests",
        "settings: blood 1, low polygon 0, cheats 1, show credits 0, shader 0 (None), "
        "special window 0, use menu 1",
        "win conditions: kill all 0, kill count 0, life seconds 0, treasure 0, reach end 1",
        "start message: Find the key!",
        "win message: You win",
        "lose message: You lose",
        "data entries: 3 (3 stored and intact)",
        "logo: BMP 64 x 32, 6198 bytes",
        "icons: 0 (language 0), 13 (language 1033), window icon 48 x 48 from language 1033",
    };
    for (const char *line : lines)
        EXPECT_TRUE(has_line(r.output, line)) << line << "\n" << r.output;
    EXPECT_NE(r.output.find("\nrecord: R3IEngine.dll stored "), std::string::npos);
    EXPECT_NE(r.output.find("\nrecord: Logo.png stored 6198 unpacked 6198 plain\n"),
              std::string::npos);
    EXPECT_NE(r.output.find("\nmusic: WAV, "), std::string::npos);
    // A sound game must print no warning anywhere.
    EXPECT_EQ(r.output.find("warning"), std::string::npos);
    EXPECT_EQ(leftovers("game.exe"), 0) << "the private folder is removed at exit:" << listing();
}

TEST_F(CheckTest, IncompleteAndDamagedGamesFailClearly) {
    struct Case {
        const char *what;
        Bytes game;
        const char *message;
    };
    Bytes cut = fixture_game_bytes(player, records);
    // Removing the last three bytes damages the trailer that locates the records.
    cut.resize(cut.size() - 3);
    Bytes spoilt = fixture_game_bytes(player, records);
    spoilt[player.size() + 80 + 40] ^= 0xFF; // inside the engine's packed data
    Bytes archive = fixture_zip({{"data/x", text_bytes("abc")}});
    // In a ZIP local header, 30 fixed bytes plus the six-byte name "data/x" put byte 36 at the
    // first stored data byte, unless an extra field follows.
    archive[30 + 6] = 'X'; // the entry's data no longer matches its checksum
    // "\x7f" is closed before "ELF" because a hex escape would otherwise swallow the following hex
    // digit E.
    Case cases[] = {
        {"no data at all", player, "holds no appended records"},
        {"trailer cut", cut, "no game data"},
        {"engine data damaged", spoilt, "Can NOT extract file 'R3IEngine.dll'"},
        {"level missing", fixture_game_bytes(player, without(RECORD_MAP)),
         "the game is incomplete: 'Map.MVTC' is missing"},
        {"archive damaged", fixture_game_bytes(player, replaced(RECORD_DATA, archive)),
         "Data.dat: entry \"data/x\" is damaged"},
        {"zlib is not a library",
         fixture_game_bytes(player, replaced(RECORD_ZLIB, text_bytes("MZ not a library"))),
         "cannot load"},
        {"level is not a pack",
         fixture_game_bytes(player, replaced(RECORD_MAP, text_bytes("ZPAX0000"))), "Map.MVTC: "},
        {"engine is not a library",
         fixture_game_bytes(player, replaced(RECORD_ENGINE, text_bytes("\x7f"
                                                                       "ELF broken"))),
         "cannot load the engine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run(c.game);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // A refused game must print no part of the report.
        EXPECT_EQ(r.output.find("records: "), std::string::npos) << "no report for a bad game";
        EXPECT_EQ(leftovers("game.exe"), 0) << "nothing stays behind after a failure";
    }
}

TEST_F(CheckTest, MediaOfAnotherKindIsReportedAsAWarning) {
    auto list = replaced(RECORD_LOGO, text_bytes("GIF89a and some more bytes of a GIF file"));
    for (FixtureRecord &r : list)
        if (r.name == RECORD_MUSIC) r.data = fixture_png(4, 4); // a picture is no music
    RunResult r = run_records(list);
    // Exit status 1 marks a game that runs but has warnings, as opposed to 0 for a sound game and
    // 2 for bad arguments.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has_line(r.output, "warning: Logo.png: neither PNG, BMP nor JPEG")) << r.output;
    EXPECT_TRUE(has_line(r.output, "warning: Music.ogg: neither Ogg nor WAV audio")) << r.output;
    EXPECT_TRUE(has_line(r.output, "map: 100 x 100")) << "the rest is still reported";
}

TEST_F(CheckTest, LogoAndMusicAreToldByContentNotByName) {
    // "OggS" plus 60 zero bytes is the 64 bytes the report prints.
    Bytes ogg = text_bytes(std::string("OggS") + std::string(60, '\0'));
    auto list = replaced(RECORD_LOGO, fixture_png(30, 20));
    for (FixtureRecord &r : list)
        if (r.name == RECORD_MUSIC) r.data = ogg;
    RunResult r = run_records(list);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\nlogo: PNG 30 x 20, "), std::string::npos) << r.output;
    EXPECT_TRUE(has_line(r.output, "music: Ogg, 64 bytes")) << r.output;
    // A missing logo record is reported as none rather than as an error.
    RunResult none = run_records(without(RECORD_LOGO));
    EXPECT_TRUE(has_line(none.output, "logo: none")) << none.output;
}

// The player with a game icon group (language 0) of three images made of `image_data`, as the
// export adds it before appending the records.
Bytes player_with_icon(const std::string &exe, const Bytes &player, const Bytes &image_data) {
    file_put(exe, player);
    IcoFile ico;
    IcoImage image = {};
    image.width = image.height = 16;
    image.bits = 32;
    image.planes = 1;
    image.data = image_data;
    // bytes must match the image data length, which differs between the two callers.
    image.bytes = (uint32_t)image.data.size();
    ico.images = {image, image, image};
    ResourceTable additions;
    // Three images are added, so anything other than 3 is a failure. An empty result tells the
    // caller to show resources_last_error.
    if (resources_add_icon_group(&additions, &ico, 1, RESOURCE_LANGUAGE_NEUTRAL) != 3 ||
        !resources_update(exe.c_str(), &additions))
        return Bytes();
    return file_bytes(exe);
}

TEST_F(CheckTest, TheGamesOwnIconIsPreferred) {
    // A real 16 x 16 PNG decodes, so the window icon comes from the game's language-0 group.
    Bytes host = player_with_icon(path("with_icon.exe"), player, fixture_png(16, 16));
    ASSERT_FALSE(host.empty()) << resources_last_error();
    RunResult r = run(fixture_game_bytes(host, records));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has_line(r.output, "icons: 3 (language 0), 13 (language 1033), window icon 16 x 16 "
                                   "from language 0"))
        << r.output;
}

TEST_F(CheckTest, AnUndecodableGameIconLeavesThePlayersOwn) {
    // Forty 'A' bytes do not decode, so the window icon falls back to the player's 48 x 48
    // language-1033 icon.
    Bytes host = player_with_icon(path("junk_icon.exe"), player, text_bytes(std::string(40, 'A')));
    ASSERT_FALSE(host.empty()) << resources_last_error();
    RunResult r = run(fixture_game_bytes(host, records));
    EXPECT_EQ(r.status, 0) << "only looks are affected: " << r.output;
    EXPECT_TRUE(has_line(r.output, "icons: 3 (language 0), 13 (language 1033), window icon 48 x 48 "
                                   "from language 1033, the game's own icon cannot be decoded"))
        << r.output;
}

TEST_F(CheckTest, ShowsItsWindowForAFewFramesAndCleansUp) {
    // Drawing frames needs an X display, so without DISPLAY the test is skipped.
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string shot = path("frame.png");
    RunResult r = run(fixture_game_bytes(player, records),
                      ("--frames 3 --screenshot '" + shot + "'").c_str());
    EXPECT_EQ(r.status, 0) << r.output;
    Bytes png = file_bytes(shot);
    int w = 0, h = 0;
    ASSERT_EQ(media_detect(png.data(), (int64_t)png.size()), MEDIA_PNG);
    EXPECT_EQ(fixture_png_size(png, &w, &h), 1);
    // Packing width and height into one number, for example 800 x 600 into 8000600, checks both in
    // a single comparison.
    EXPECT_EQ(w * 10000 + h, 800 * 10000 + 600);
    EXPECT_EQ(leftovers("game.exe"), 1) << "only the screenshot stays:" << listing();
}

TEST_F(CheckTest, UnknownArgumentsAreRefusedBeforeAnythingIsUnpacked) {
    RunResult r = run(fixture_game_bytes(player, records), "--frames zero");
    // A non-numeric --frames value ends with status 2 and leaves no files behind.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--frames needs a number"), std::string::npos) << r.output;
    EXPECT_EQ(leftovers("game.exe"), 0);
}

} // namespace
