// Game settings: the new-map values and the shader list.
#include "format/game_settings.h"

#include <cstring>

#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

const char *const SHADER_ITEMS[SHADER_COUNT] = {
    "None",          "Radialblur", "Extreme Blur", "Black and White",
    "Sharp",         "Oldscool",   "block waves",
    "Water effect ", // NOTE: the trailing blank is part of the item
};

// ---- Defaults -----------------------------------------------------------------------------------

void game_settings_reset(GameSettings *s) {
    // The text fields go through text_field_set with each field's own size, so they follow the
    // fixed-field rule of GameSettings. logoPath is never written here, so it keeps whatever the
    // record held before.
    text_field_set(s->title, sizeof s->title, "Noname");
    text_field_set(s->iconPath, sizeof s->iconPath, "");
    text_field_set(s->musicPath, sizeof s->musicPath, "");
    text_field_set(s->startMessage, sizeof s->startMessage, "");
    text_field_set(s->winMessage, sizeof s->winMessage, "You win");
    text_field_set(s->loseMessage, sizeof s->loseMessage, "You lose");
    s->blood = 1;
    s->lowPolygon = 0;
    s->cheats = 1;
    s->showCredits = 0;
    s->shader = 0;
    s->winKillAll = 0;
    s->winKillCount = 0;
    s->winLifeSeconds = 0;
    s->winTreasureCount = 0;
    // Of the six win fields, only winReachEnd starts on; the kill, life and treasure conditions
    // are 0, which means off.
    s->winReachEnd = 1;
    s->specialWindow = 0;
    s->useMenu = 1;
}

void game_settings_default(GameSettings *s) {
    // Zeroing first is what empties logoPath, since reset leaves that field as it was; reset then
    // overwrites every other field.
    std::memset(s, 0, sizeof *s);
    game_settings_reset(s);
}

// ---- Shaders ------------------------------------------------------------------------------------

const char *game_shader_name(int32_t shader) {
    // The range check comes before indexing. For example, 8 or -1 gives "unknown", and 7 gives
    // "Water effect " with its trailing blank.
    return shader >= 0 && shader < SHADER_COUNT ? SHADER_ITEMS[shader] : "unknown";
}
