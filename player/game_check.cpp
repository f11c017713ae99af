// "--check": what a game holds, one "field: value" line each, for people and for scripts.
#include <cstddef>

#include "format/game_settings.h"
#include "format/objects.h"
#include "player/engine_api.h"
#include "player/game_icon.h"
#include "player/player.h"
#include "toolkit/text.h"

// Lists the records in the order player_extract appended them to g_player.records; with none, only
// "records: 0" is printed.
static void report_records(FILE *out) {
    fprintf(out, "records: %zu\n", g_player.records.size());
    for (const GameRecord &r : g_player.records)
        fprintf(out, "record: %s stored %d unpacked %d %s\n", r.name.c_str(), r.stored_size,
                r.unpacked_size, r.packed ? "packed" : "plain");
}

// Objects of the map that the game gives meaning to, counted inside the map's size.
static void report_objects(const GameLevel *level, FILE *out) {
    // Only coordinates below the map's width and height are visited, so cells past the map never
    // count; each comparison adds a bool as 0 or 1.
    int starts = 0, ends = 0, creatures = 0, messages = 0;
    for (int x = 0; x < level->width; x++)
        for (int y = 0; y < level->height; y++) {
            int32_t id = game_level_cell(level, x, y).object_id;
            starts += id == OBJ_START;
            ends += id == OBJ_END;
            creatures += object_is_creature(id);
            messages += id == OBJ_MSG;
        }
    int texts = 0;
    // Every entry of the strings vector is checked, not only those of cells inside the map; an
    // entry counts as a text when its first character is not the terminator.
    for (const CellString &s : level->strings) texts += s.text[0] != 0;
    fprintf(out, "objects: start %d, end %d, creatures %d, message cells %d, cell texts %d\n",
            starts, ends, creatures, messages, texts);
}

static void report_settings(const GameSettings *s, FILE *out) {
    // The shader is read once, so the number and the name printed beside it come from the same
    // value.
    int32_t shader = s->shader;
    fprintf(out, "title: %s\n", text_field_get(s->title, sizeof s->title).c_str());
    fprintf(out,
            "settings: blood %d, low polygon %d, cheats %d, show credits %d, shader %d (%s), "
            "special window %d, use menu %d\n",
            s->blood, s->lowPolygon, s->cheats, s->showCredits, shader, game_shader_name(shader),
            s->specialWindow, s->useMenu);
    fprintf(out,
            "win conditions: kill all %d, kill count %d, life seconds %d, treasure %d, "
            "reach end %d\n",
            s->winKillAll, s->winKillCount, s->winLifeSeconds, s->winTreasureCount, s->winReachEnd);
    fprintf(out, "start message: %s\n",
            text_field_get(s->startMessage, sizeof s->startMessage).c_str());
    fprintf(out, "win message: %s\n", text_field_get(s->winMessage, sizeof s->winMessage).c_str());
    fprintf(out, "lose message: %s\n",
            text_field_get(s->loseMessage, sizeof s->loseMessage).c_str());
}

static void report_media(const GameContent *game, FILE *out) {
    if (game->music.empty())
        fprintf(out, "music: none\n");
    else
        fprintf(out, "music: %s, %zu bytes\n", media_kind_name(game->music_kind),
                game->music.size());
    if (game->logo.empty())
        fprintf(out, "logo: none\n");
    else
        fprintf(out, "logo: %s %d x %d, %zu bytes\n", media_kind_name(game->logo_kind),
                game->logo_width, game->logo_height, game->logo.size());
}

void game_report(const GameContent *game, FILE *out) {
    report_records(out);
    // When the engine's version function pointer is null, interface 0 is printed instead of
    // calling it.
    fprintf(out, "engine: interface %d\n", g_engine.R3I_Version ? g_engine.R3I_Version() : 0);
    fprintf(out, "map: %d x %d\n", game->level.width, game->level.height);
    report_objects(&game->level, out);
    report_settings(&game->level.settings, out);
    // stored_entries is counted by game_read_archive, one per entry that zip_entry_data accepted
    // (stored, not encrypted, sizes equal, CRC matching); it stops at the first that fails, so a
    // figure below the directory's count marks where checking ended.
    fprintf(out, "data entries: %zu (%d stored and intact)\n", game->archive.entries.size(),
            game->stored_entries);
    report_media(game, out);
    // The icon line is written in three parts: both group sizes here, then the chosen icon or its
    // absence, then an optional note and the newline.
    fprintf(out, "icons: %d (language 0), %d (language 1033), ",
            icon_count(&game->resources, RESOURCE_LANGUAGE_NEUTRAL),
            icon_count(&game->resources, RESOURCE_LANGUAGE_DEFAULT));
    // icon_language stays -1, as game_load set it, unless game_pick_icon decoded an image from
    // either language.
    if (game->icon_language < 0)
        fprintf(out, "no window icon");
    else
        fprintf(out, "window icon %d x %d from language %d", game->icon_width, game->icon_height,
                game->icon_language);
    // Informational: the export copies the user's .ico as it is, and the window then keeps ours.
    fprintf(out, "%s\n", game->own_icon_unusable ? ", the game's own icon cannot be decoded" : "");
    for (const std::string &w : game->warnings) fprintf(out, "warning: %s\n", w.c_str());
}
