// Building games for the player's tests: levels, asset archives, small images and sounds, and
// executables with records appended the way the export appends them (written here by hand, so
// that a test can also write damaged ones).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "format/level_records.h"
#include "format/objects.h"

typedef std::vector<uint8_t> Bytes;

struct FixtureRecord {
    std::string name; // record name (up to 64 bytes)
    Bytes data;       // the file
    int packed;       // 1: packed with mem_pack, 0: stored as it is
};

// What goes into a level pack. Defaults give a sound 100 x 100 level.
struct LevelFixture {
    std::string width = "100";  // entry 1, as text
    std::string height = "100"; // entry 2, as text
    GameSettings settings;      // entry 4 (filled with the new-map values by level_fixture_default)
    int settings_size = 1298;   // bytes of entry 4 written
    int entries = 5;            // entries written (fewer make a short pack)
    std::vector<std::pair<int, MapCell>> cells; // (x * 2050 + y, cell) written over a new map
    std::vector<CellString> texts;              // the first records of the cell-text table
};

LevelFixture level_fixture_default();

// Loads zlib from the system for the pack library (once); returns 1 when it is usable.
int fixture_zlib_ready();
// The system's zlib shared object, copied into games as "zlib1.dll".
std::string fixture_zlib_path();

Bytes fixture_level(const LevelFixture &desc);
// A ZIP archive of stored entries, in the given order.
Bytes fixture_zip(const std::vector<std::pair<std::string, Bytes>> &entries);
// Small media files: an RGBA PNG with a colour gradient, a 24-bit BMP, a 1-second WAV tone.
Bytes fixture_png(int width, int height);
Bytes fixture_bmp(int width, int height);
Bytes fixture_wav();
// Width and height from a PNG's header; 1 when it has one.
int fixture_png_size(const Bytes &png, int *width, int *height);
Bytes fixture_ogg(); // half a second of Ogg Vorbis

// The six records of a complete game: engine, zlib, level, archive, music, logo.
std::vector<FixtureRecord> fixture_records(const std::string &engine_path, const Bytes &level,
                                           const Bytes &archive, const Bytes &music,
                                           const Bytes &logo);

// A record header and data as the export writes them; `packed` records go through mem_pack.
Bytes fixture_record_bytes(const FixtureRecord &record);
// `host` followed by the records, the terminator and the trailer.
Bytes fixture_game_bytes(const Bytes &host, const std::vector<FixtureRecord> &records);
// Copies `host` to `out` and appends the records, the terminator and the trailer. 1 on success.
int fixture_game(const std::string &out, const std::string &host,
                 const std::vector<FixtureRecord> &records);

Bytes file_bytes(const std::string &path);
int file_put(const std::string &path, const Bytes &bytes);
Bytes text_bytes(const std::string &text);
