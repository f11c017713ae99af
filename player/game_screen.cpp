// The game's window: the title card (title and logo on a quiet background) until the player goes
// on with a key, a click or a controller button, then the game with its menus (client_play).
// Escape or the close box leave the card. The player's options are read first, so the card
// already has their volume and window. Scripted runs (--frames, --replay) go straight to the
// level.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "player/client/client.h"
#include "player/engine_api.h"
#include "player/game_icon.h"
#include "player/player.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

#define SCREEN_WIDTH      800
#define SCREEN_HEIGHT     600
#define TITLE_SIZE        44.0f // bold font: the height of the text
#define TITLE_GLYPH_SIZE  64.0f // glyph images: their letters fill about two thirds of the cell
#define TITLE_TOP         24.0f
#define TITLE_BOX         66.0f // room the title takes from the top, whatever its font
#define HINT_SIZE         15.0f
#define GLYPH_FOLDER      "data/metallic03/"
#define SPLASH_ENTRY      "data/Morvellantic.png" // shown when the game has no logo of its own
#define COLOUR_TOP        R3I_RGBA(18, 24, 40, 255)
#define COLOUR_BOTTOM     R3I_RGBA(44, 58, 88, 255)
#define COLOUR_TITLE      R3I_RGBA(250, 236, 200, 255)
#define COLOUR_HINT       R3I_RGBA(160, 170, 190, 255)
#define COLOUR_LOGO_FRAME R3I_RGBA(0, 0, 0, 90)

// What one frame draws; set up once after the window opens.
struct ScreenScene {
    std::string title; // the game title
    int title_font;    // R3I_FONT_GLYPHS when the archive has glyph images, else bold
    float title_size;  // the font's size before fitting to the window
    int logo;          // texture id, 0 when none
    int logo_width;    // pixels
    int logo_height;   // pixels
};

// ---- Setting up ---------------------------------------------------------------------------------

// Glyph images "data/metallic03/<code>.png" become the title's font.
static int screen_load_glyphs(GameContent *game) {
    int loaded = 0;
    size_t prefix = strlen(GLYPH_FOLDER);
    for (size_t i = 0; i < game->archive.entries.size(); i++) {
        const std::string &name = game->archive.entries[i].name;
        if (name.size() <= prefix || name.compare(0, prefix, GLYPH_FOLDER) != 0) continue;
        char *end = nullptr;
        long code = strtol(name.c_str() + prefix, &end, 10);
        if (code < 0 || code > 255 || strcmp(end, ".png") != 0) continue;
        int64_t size = 0;
        const uint8_t *data = zip_entry_data(&game->archive, (int)i, &size);
        if (data && g_engine.R3I_SetGlyph((int)code, data, size)) loaded++;
    }
    return loaded;
}

static int screen_load_logo(GameContent *game, ScreenScene *scene) {
    const void *data = game->logo.data();
    int64_t size = (int64_t)game->logo.size();
    int index = zip_find(&game->archive, SPLASH_ENTRY);
    if (game->logo.empty() && index >= 0) data = zip_entry_data(&game->archive, index, &size);
    if (!data || size <= 0) return 0;
    scene->logo = g_engine.R3I_LoadTexture(data, size);
    if (!scene->logo) {
        fprintf(stderr, "player: logo not shown: %s\n", g_engine.R3I_GetLastError());
        return 0;
    }
    g_engine.R3I_TextureSize(scene->logo, &scene->logo_width, &scene->logo_height);
    return 1;
}

static void screen_start_music(const GameContent *game) {
    if (game->music.empty()) return;
    if (!g_engine.R3I_PlayMusic(game->music.data(), (int64_t)game->music.size()))
        fprintf(stderr, "player: no music: %s\n", g_engine.R3I_GetLastError());
}

// ---- Drawing ------------------------------------------------------------------------------------

static void screen_background(int width, int height) {
    const int bands = 48;
    for (int i = 0; i < bands; i++) {
        uint32_t c = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int a = (COLOUR_TOP >> shift) & 255, b = (COLOUR_BOTTOM >> shift) & 255;
            c |= (uint32_t)(a + (b - a) * i / (bands - 1)) << shift;
        }
        float top = (float)height * i / bands;
        g_engine.R3I_DrawRect(0, top, (float)width, (float)height / bands + 1, c | 0xFF000000u);
    }
}

// The logo fitted into the box under the title, never enlarged more than twice.
static void screen_logo(const ScreenScene *scene, float left, float top, float width,
                        float height) {
    if (!scene->logo || height < 16) return;
    float scale = std::min(width / scene->logo_width, height / scene->logo_height);
    if (scale > 2) scale = 2;
    float w = scene->logo_width * scale, h = scene->logo_height * scale;
    float x = left + (width - w) / 2, y = top + (height - h) / 2;
    g_engine.R3I_DrawRect(x + 6, y + 6, w, h, COLOUR_LOGO_FRAME);
    g_engine.R3I_DrawImage(scene->logo, x, y, w, h, R3I_RGBA(255, 255, 255, 255));
}

static void screen_draw(const ScreenScene *scene) {
    int width = SCREEN_WIDTH, height = SCREEN_HEIGHT;
    g_engine.R3I_WindowSize(&width, &height);
    screen_background(width, height);
    float centre = width / 2.0f;
    // A long title (up to 50 characters) shrinks to fit the window rather than being cut.
    float size = scene->title_size;
    float wide = g_engine.R3I_TextWidth(scene->title_font, size, scene->title.c_str());
    if (wide > width - 40.0f) size *= (width - 40.0f) / wide;
    g_engine.R3I_DrawText(scene->title_font, centre, TITLE_TOP + (scene->title_size - size) / 2,
                          size, R3I_ALIGN_CENTRE, COLOUR_TITLE, scene->title.c_str());
    float logo_top = TITLE_TOP + TITLE_BOX;
    screen_logo(scene, 40, logo_top, width - 80.0f, height - 60.0f - logo_top);
    g_engine.R3I_DrawText(R3I_FONT_REGULAR, centre, height - 30.0f, HINT_SIZE, R3I_ALIGN_CENTRE,
                          COLOUR_HINT, "Press Space to go on, Escape to leave");
}

// ---- The window ---------------------------------------------------------------------------------

// Shows the card until the player goes on (0) or leaves (1).
static int screen_card(const ScreenScene *scene) {
    ClientInput devices = {};
    client_note_devices(&devices); // a button already held when the card opens does not count
    for (;;) {
        int events = g_engine.R3I_PollEvents();
        if (events & (R3I_EVENT_QUIT | R3I_EVENT_ESCAPE)) return 1;
        if (client_any_press(&devices)) return 0;
        g_engine.R3I_Clear(COLOUR_TOP);
        screen_draw(scene);
        g_engine.R3I_Present();
        client_note_devices(&devices);
    }
}

// The player's options for this game; scripted runs keep the defaults, so that their pictures
// do not depend on the machine's user.
static void screen_options(const GameSettings *s, int scripted) {
    if (!scripted)
        options_load(options_path(text_field_get(s->title, sizeof s->title), program_path()));
    options_apply(&g_options);
    // The designer's "special window" is fullscreen whatever the player chose last time.
    if (s->specialWindow) {
        g_options.fullscreen = 1;
        options_apply_item(&g_options, OPTION_FULLSCREEN);
    }
}

int game_show(GameContent *game, const ScreenOptions *options) {
    const GameSettings *s = &game->level.settings;
    ScreenScene scene = {};
    scene.title = text_field_get(s->title, sizeof s->title);
    if (!g_engine.R3I_Init() ||
        !g_engine.R3I_OpenWindow(scene.title.c_str(), SCREEN_WIDTH, SCREEN_HEIGHT)) {
        player_fail(g_engine.R3I_GetLastError());
        return 1;
    }
    if (!game->icon.empty())
        g_engine.R3I_SetIcon(game->icon.data(), game->icon_width, game->icon_height);
    scene.title_font = screen_load_glyphs(game) ? R3I_FONT_GLYPHS : R3I_FONT_BOLD;
    scene.title_size = scene.title_font == R3I_FONT_GLYPHS ? TITLE_GLYPH_SIZE : TITLE_SIZE;
    int scripted = options->frames > 0 || !options->replay.empty();
    screen_options(s, scripted);
    screen_load_logo(game, &scene);
    screen_start_music(game);
    int result = 0;
    if (scripted || !screen_card(&scene)) result = client_play(game, options);
    g_engine.R3I_Shutdown();
    return result;
}
