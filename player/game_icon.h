// The window icon: the game's own icon group (language 0, added by the export) when present,
// else the player's built-in one (language 1033), read from the executable's resource section.
#pragma once
#include <cstdint>
#include <vector>

#include "src/include/EXE_Includer/icon_resources.h"

#define ICON_GROUP_ID 1 // the group every icon of ours is stored under

struct IconCandidate {
    int32_t icon_id;   // RT_ICON name id
    int width, height; // pixels (256 for a stored 0)
    int bits;          // bits per pixel as the group says
};

// Images of group 1 in `language`, best first for a window icon (sizes 32..128 largest first,
// then larger ones, then smaller; more bits first). Empty when the group is missing or damaged.
std::vector<IconCandidate> icon_candidates(const ResourceTable *table, int32_t language);

// Number of images of group 1 in `language`, 0 when there is none.
int icon_count(const ResourceTable *table, int32_t language);

// The language the window icon comes from: RESOURCE_LANGUAGE_NEUTRAL when the game has its
// own icon, else RESOURCE_LANGUAGE_DEFAULT; -1 when neither exists.
int32_t icon_language(const ResourceTable *table);
