// The HUD over the 3D view: the hero's life as a heart and a bar, and the world's notice, in the
// game's picture font. Drawn after the screen effect, so it stays sharp.
#include <algorithm>

#include "player/client/client.h"
#include "player/engine_api.h"
#include "player/player.h"

// ---- Constants ----------------------------------------------------------------------------------

#define HUD_MARGIN     16.0f
#define HUD_HEART      40.0f // heart picture's side
#define HUD_BAR_WIDTH  220.0f
#define HUD_BAR_HEIGHT 22.0f
#define HUD_TEXT_SIZE  24.0f
#define HUD_SHADE      R3I_RGBA(0, 0, 0, 110)
#define HUD_LIFE       R3I_RGBA(214, 40, 40, 255)
#define HUD_TEXT       R3I_RGBA(255, 246, 220, 255)

// ---- Module state -------------------------------------------------------------------------------

static struct {
    int heart, frame, fill; // textures, 0 when missing (plain rectangles instead)
} g_hud;

// ---- Loading ------------------------------------------------------------------------------------

static int hud_picture(GameContent *game, const char *name) {
    int index = zip_find(&game->archive, name);
    int64_t size = 0;
    const uint8_t *data = index < 0 ? nullptr : zip_entry_data(&game->archive, index, &size);
    return data ? g_engine.R3I_LoadTexture(data, size) : 0;
}

void hud_load(GameContent *game) {
    g_hud.heart = hud_picture(game, "data/life.png");
    g_hud.frame = hud_picture(game, "data/LifeBar.png");
    g_hud.fill = hud_picture(game, "data/LifeBar2.png");
}

// ---- Drawing ------------------------------------------------------------------------------------

static void hud_life(const World *world) {
    float share =
        std::max(0, std::min(world->entities[0].life, GAME_HERO_LIFE)) / (float)GAME_HERO_LIFE;
    float x = HUD_MARGIN + HUD_HEART + 8, y = HUD_MARGIN + (HUD_HEART - HUD_BAR_HEIGHT) / 2;
    if (g_hud.heart)
        g_engine.R3I_DrawImage(g_hud.heart, HUD_MARGIN, HUD_MARGIN, HUD_HEART, HUD_HEART,
                               R3I_RGBA(255, 255, 255, 255));
    // The frame picture is the bar's dark bed; the fill goes over it, as long as the life left.
    if (g_hud.frame)
        g_engine.R3I_DrawImage(g_hud.frame, x, y, HUD_BAR_WIDTH, HUD_BAR_HEIGHT,
                               R3I_RGBA(255, 255, 255, 255));
    else
        g_engine.R3I_DrawRect(x, y, HUD_BAR_WIDTH, HUD_BAR_HEIGHT, HUD_SHADE);
    if (g_hud.fill)
        g_engine.R3I_DrawImage(g_hud.fill, x, y, HUD_BAR_WIDTH * share, HUD_BAR_HEIGHT,
                               R3I_RGBA(255, 255, 255, 255));
    else
        g_engine.R3I_DrawRect(x, y, HUD_BAR_WIDTH * share, HUD_BAR_HEIGHT, HUD_LIFE);
}

// The world's notice ("No start cell: …") in a shaded band at the bottom while it lasts.
static void hud_notice(const World *world, int width, int height) {
    if (world->notice.empty() || world->tick > world->notice_until) return;
    float w = g_engine.R3I_TextWidth(R3I_FONT_GLYPHS, HUD_TEXT_SIZE, world->notice.c_str());
    float y = height - HUD_MARGIN * 2 - HUD_TEXT_SIZE;
    g_engine.R3I_DrawRect((width - w) / 2 - 12, y - 8, w + 24, HUD_TEXT_SIZE + 16, HUD_SHADE);
    g_engine.R3I_DrawText(R3I_FONT_GLYPHS, width / 2.0f, y, HUD_TEXT_SIZE, R3I_ALIGN_CENTRE,
                          HUD_TEXT, world->notice.c_str());
}

void hud_draw(const World *world, int width, int height) {
    hud_life(world);
    hud_notice(world, width, height);
}
