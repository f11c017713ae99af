// The names of the files inside an exported game. The export writes them into its work folder
// under these names and appends them as records of the same names; the player finds them by
// these names. The payload names were fixed when games were Windows programs: keep them.
#pragma once

#define RECORD_ENGINE "R3IEngine.dll" // the 3D engine library
#define RECORD_ZLIB   "zlib1.dll"     // zlib, for the player's pack reader
#define RECORD_MAP    "Map.MVTC"      // the level: the project, saved under this name
#define RECORD_DATA   "Data.dat"      // the asset archive (models, textures, shaders)
#define RECORD_MUSIC  "Music.ogg"     // the user's music as chosen (Ogg or WAV); only when set
#define RECORD_LOGO   "Logo.png"      // the user's logo as chosen (PNG, BMP or JPEG); only when set

#define GAME_PLAYER_NAME "Morvellantic.exe" // the player payload a game is built from

#define GAME_REQUIRED_RECORD_COUNT 4

// The records every game carries, in the order the export appends them (music and logo follow).
inline constexpr const char *GAME_REQUIRED_RECORDS[GAME_REQUIRED_RECORD_COUNT] = {
    RECORD_ENGINE, RECORD_ZLIB, RECORD_MAP, RECORD_DATA};
