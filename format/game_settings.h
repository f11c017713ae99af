// The game options' values for a new map and the list of screen shaders the shader index picks.
#pragma once
#include <cstdint>

#include "format/level_records.h"

// The shader list in the order of the index stored in GameSettings.shader.
extern const char *const SHADER_ITEMS[SHADER_COUNT]; // "None" .. "Water effect "

// The values a new map has (map_new); logoPath is left as it is.
void game_settings_reset(GameSettings *settings);
// A whole record with the new-map values and an empty logoPath: what a reader keeps for the
// bytes a short settings entry does not hold.
void game_settings_default(GameSettings *settings);
// The shader's item text, "unknown" for an index outside 0..7.
const char *game_shader_name(int32_t shader);
