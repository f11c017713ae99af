// player_make_game: builds a small game around a player executable, for the window check and
// for trying the player by hand.
//
//   player_make_game OUT --player EXE --engine DLL [--data Data.dat] [--logo IMAGE]
//                    [--music SOUND] [--title TEXT] [--message TEXT]
#include <cstdio>
#include <cstring>
#include <string>

#include "player/player.h"
#include "tests/player/game_fixture.h"
#include "toolkit/text.h"

int main(int argc, char **argv) {
    // Only OUT is required here; a missing --player or --engine is left for fixture_game to fail
    // on.
    if (argc < 2) {
        fprintf(stderr, "usage: player_make_game OUT --player EXE --engine DLL [--data FILE] "
                        "[--logo FILE] [--music FILE] [--title TEXT] [--message TEXT]\n");
        return 2;
    }
    std::string player, engine, data, logo, music, title = "Morvellantic Test Game", message;
    // Options after OUT are taken in pairs; a trailing option without a value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string *target = !strcmp(argv[i], "--player")    ? &player
                              : !strcmp(argv[i], "--engine")  ? &engine
                              : !strcmp(argv[i], "--data")    ? &data
                              : !strcmp(argv[i], "--logo")    ? &logo
                              : !strcmp(argv[i], "--music")   ? &music
                              : !strcmp(argv[i], "--title")   ? &title
                              : !strcmp(argv[i], "--message") ? &message
                                                              : nullptr;
        // Prints the unknown option and exits with 2, like the usage error.
        if (!target) return fprintf(stderr, "player_make_game: unknown %s\n", argv[i]), 2;
        *target = argv[i + 1];
    }
    LevelFixture desc = level_fixture_default();
    // sizeof bounds the text by the whole field.
    text_field_set(desc.settings.title, sizeof desc.settings.title, title.c_str());
    // Without --message the start message is left empty.
    text_field_set(desc.settings.startMessage, sizeof desc.settings.startMessage, message.c_str());
    Bytes level = fixture_level(desc);
    // Without --data the archive holds a "data/" directory entry and one 320 x 160 PNG.
    Bytes archive =
        data.empty()
            ? fixture_zip({{"data/", {}}, {"data/Morvellantic.png", fixture_png(320, 160)}})
            : file_bytes(data);
    // Without --logo or --music those records are given empty data.
    Bytes logo_bytes = logo.empty() ? Bytes() : file_bytes(logo);
    Bytes music_bytes = music.empty() ? Bytes() : file_bytes(music);
    // An empty level or archive stops here with exit code 1.
    if (level.empty() || archive.empty()) return fprintf(stderr, "player_make_game: no level\n"), 1;
    auto records = fixture_records(engine, level, archive, music_bytes, logo_bytes);
    // Exit code 1 when the game file could not be written.
    if (!fixture_game(argv[1], player, records))
        return fprintf(stderr, "player_make_game: failed\n"), 1;
    return 0;
}
