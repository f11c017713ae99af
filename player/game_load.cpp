// Loading a game: unpack the appended files, then read and check each of them in turn.
#include "player/engine_api.h"
#include "player/game_icon.h"
#include "player/player.h"

static int game_required_present() {
    for (const char *name : GAME_REQUIRED_RECORDS)
        if (!player_record(name))
            return player_fail(std::string("the game is incomplete: '") + name + "' is missing");
    return 1;
}

// The asset archive: its directory, and every stored entry's checksum.
static int game_read_archive(GameContent *game) {
    const GameRecord *record = player_record(RECORD_DATA);
    if (!player_read_file(record->path, &game->data))
        return player_fail(RECORD_DATA ": cannot be read");
    if (!zip_open(&game->archive, game->data.data(), (int64_t)game->data.size()))
        return player_fail(RECORD_DATA ": " + game->archive.error);
    game->stored_entries = 0;
    for (size_t i = 0; i < game->archive.entries.size(); i++) {
        int64_t size = 0;
        if (!zip_entry_data(&game->archive, (int)i, &size))
            return player_fail(RECORD_DATA ": " + game->archive.error);
        game->stored_entries++;
    }
    return 1;
}

// Music and logo keep the user's own format; a kind we cannot use is a warning, not a failure:
// the game runs without it.
static void game_read_media(GameContent *game) {
    const GameRecord *music = player_record(RECORD_MUSIC);
    if (music && player_read_file(music->path, &game->music)) {
        game->music_kind = media_detect(game->music.data(), (int64_t)game->music.size());
        if (!media_is_audio(game->music_kind))
            game->warnings.push_back(RECORD_MUSIC ": neither Ogg nor WAV audio");
    }
    const GameRecord *logo = player_record(RECORD_LOGO);
    if (logo && player_read_file(logo->path, &game->logo)) {
        game->logo_kind = media_detect(game->logo.data(), (int64_t)game->logo.size());
        if (!media_is_image(game->logo_kind))
            game->warnings.push_back(RECORD_LOGO ": neither PNG, BMP nor JPEG");
        else if (!g_engine.R3I_ImageInfo(game->logo.data(), (int64_t)game->logo.size(),
                                         &game->logo_width, &game->logo_height))
            game->warnings.push_back(std::string(RECORD_LOGO ": ") + g_engine.R3I_GetLastError());
    }
}

// The window icon: the best image that decodes, from the game's own group first, else from the
// player's. A game icon that cannot be decoded is noted, not fatal: the window keeps ours.
static void game_pick_icon(GameContent *game) {
    for (int32_t language : {RESOURCE_LANGUAGE_NEUTRAL, RESOURCE_LANGUAGE_DEFAULT}) {
        std::vector<IconCandidate> candidates = icon_candidates(&game->resources, language);
        for (const IconCandidate &c : candidates) {
            const ResourceEntry *e = resources_find(&game->resources, RT_ICON, c.icon_id, language);
            int w = 0, h = 0;
            uint8_t *rgba =
                g_engine.R3I_DecodeIconImage(e->data.data(), (int64_t)e->data.size(), &w, &h);
            if (!rgba) continue;
            game->icon.assign(rgba, rgba + (size_t)w * h * 4);
            game->icon_width = w, game->icon_height = h;
            game->icon_language = language;
            g_engine.R3I_FreeImage(rgba);
            return;
        }
        if (language == RESOURCE_LANGUAGE_NEUTRAL && !candidates.empty())
            game->own_icon_unusable = 1;
    }
}

int game_load(const char *exe, GameContent *game) {
    game->music_kind = game->logo_kind = MEDIA_UNKNOWN;
    game->logo_width = game->logo_height = 0;
    game->icon_language = -1;
    game->icon_width = game->icon_height = game->own_icon_unusable = 0;
    if (!player_folder_create() || !player_extract(exe) || !game_required_present()) return 0;
    if (!level_zlib_load(player_record(RECORD_ZLIB)->path)) return 0;
    if (!level_read(player_record(RECORD_MAP)->path.c_str(), &game->level)) return 0;
    if (!game_read_archive(game)) return 0;
    if (!engine_load(player_record(RECORD_ENGINE)->path)) return 0;
    game_read_media(game);
    // The icons are only looks: a damaged section leaves the window without one.
    if (!resources_read(exe, &game->resources))
        game->warnings.push_back(std::string("icons: ") + resources_last_error());
    game_pick_icon(game);
    return 1;
}

void game_unload() {
    engine_unload();
    level_zlib_unload();
}
