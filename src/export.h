// File > Export: builds one stand-alone game executable from the current project. The player
// payload gets the user's icon, then the engine, zlib, the project, the asset archive and the
// optional music and logo are appended as packed records with a trailer (see
// src/include/EXE_Includer/exe_includer.h), and the result is copied to the chosen name.
#pragma once
#include <cstdint>
#include <string>

#include "format/game_records.h"
#include "src/map_model.h"

#define EXPORT_TITLE   "Export Game"
#define EXPORT_PATTERN "Game (*.exe)|*.exe|Alle Dateien (*.*)|*.*"
#define EXPORT_CONFIRM "This will take a few minutes!\nTo continue press yes"
#define EXPORT_SUFFIX  ".exe"
#define EXPORT_MODE    0755 // the exported game is a program

// What one export puts into the game; taken from GameSettings unless a caller overrides it.
struct ExportOptions {
    std::string iconPath;  // .ico for the game's icon; "" keeps the player's icon
    std::string musicPath; // appended as "Music.ogg" whatever its format; "" none
    std::string logoPath;  // appended as "Logo.png" whatever its format; "" none
    int32_t lowPolygon;    // non-zero: the low-polygon asset archive becomes "Data.dat"
    int32_t mapLevel = 0;  // zlib level of "Map.MVTC"; 0: the project files' own level
};

// Lives for one export; read by callers after it (mvtc, tests).
struct ExportState {
    std::string error; // why the last export failed, "" after a success
    int32_t warnings;  // warnings shown during the last export (unusable icon, music...)
};
extern ExportState g_export;

// The project's options: the three paths read as at most 200 bytes, and the low-polygon switch.
ExportOptions export_options_from_settings(const GameSettings *settings);

// The name the game is written to: `chosen` with ".exe" appended unless its last four
// characters already read ".exe" in any mix of case.
std::string export_target_name(const char *chosen);

// The menu command: asks for the target ("Export Game" save requester), confirms, and runs
// export_game_to with the project's options. The work folder is removed in every case.
// Returns 1 when a game was written, 0 otherwise (cancelled or failed).
int ExportGame();

// The export after the prompts: payloads into the work folder, project saved there as
// "Map.MVTC", icon, records and trailer, then the finished file copied to exactly `target`
// (mode 0755). Failures are shown with message_requester and kept in g_export.error; no target
// is written unless the whole game was built. Removes the work folder in every case. Returns 1
// on success, 0 on failure.
int export_game_to(const char *target, const ExportOptions *options);

// Gives `exe` the icon group 1 and icons 1..n in language 0 from an .ico file, beside the
// resources already there. Must run before any record is appended. Returns 1 on success, 0 when
// nothing was done (unreadable or damaged .ico, no images, executable not rewritable).
int ApplyIcon(const char *icon_path, const char *exe);
