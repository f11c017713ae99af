// The HUD over the 3D view: the hero's life as a heart and a bar, the keys held, the win
// conditions with their progress, the sign in reach and the world's notice. Drawn after the
// screen effect, so it stays sharp.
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
#define HUD_GOAL_SIZE  20.0f // the conditions' lines
#define HUD_SIGN_SIZE  20.0f
#define HUD_SIGN_WIDTH 560.0f // the sign's box at most
#define HUD_KEY_SIZE   26.0f
#define HUD_SHADE      R3I_RGBA(0, 0, 0, 110)
#define HUD_LIFE       R3I_RGBA(214, 40, 40, 255)
#define HUD_TEXT       R3I_RGBA(255, 246, 220, 255)
#define HUD_GOAL_OPEN  R3I_RGBA(255, 246, 220, 255)
#define HUD_GOAL_MET   R3I_RGBA(140, 235, 120, 255)
#define HUD_GOAL_NEVER R3I_RGBA(255, 120, 100, 255)
#define HUD_GOAL_NONE  R3I_RGBA(200, 200, 210, 255)
#define HUD_KEY        R3I_RGBA(240, 200, 80, 255)
#define HUD_PAPER      R3I_RGBA(244, 232, 196, 240) // the sign's box without its picture
#define HUD_INK        R3I_RGBA(52, 36, 20, 255)

// ---- Module state -------------------------------------------------------------------------------

static struct {
    int heart, frame, fill; // textures, 0 when missing (plain rectangles instead)
    int paper;              // the sign's box, 0 when missing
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
    g_hud.paper = hud_picture(game, "data/ToolTip.PNG");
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

// A key drawn from rectangles: a ring, a shaft and two teeth, `size` high.
static void hud_key_icon(float x, float y, float size) {
    float u = size / 8;
    g_engine.R3I_DrawRect(x, y + u, 4 * u, u, HUD_KEY); // the ring
    g_engine.R3I_DrawRect(x, y + 4 * u, 4 * u, u, HUD_KEY);
    g_engine.R3I_DrawRect(x, y + u, u, 4 * u, HUD_KEY);
    g_engine.R3I_DrawRect(x + 3 * u, y + u, u, 4 * u, HUD_KEY);
    g_engine.R3I_DrawRect(x + 4 * u, y + 2.5f * u, 4 * u, u, HUD_KEY); // the shaft
    g_engine.R3I_DrawRect(x + 6 * u, y + 3.5f * u, u, 1.5f * u, HUD_KEY);
    g_engine.R3I_DrawRect(x + 7.2f * u, y + 3.5f * u, u * 0.8f, 2 * u, HUD_KEY);
}

// The keys held, under the life bar.
static void hud_keys(const World *world) {
    if (world->keys <= 0) return;
    float x = HUD_MARGIN, y = HUD_MARGIN + HUD_HEART + 8;
    g_engine.R3I_DrawRect(x - 4, y - 4, 110, HUD_KEY_SIZE + 8, HUD_SHADE);
    hud_key_icon(x + 4, y, HUD_KEY_SIZE);
    std::string count = "x " + std::to_string(world->keys);
    g_engine.R3I_DrawText(R3I_FONT_GLYPHS, x + HUD_KEY_SIZE + 14, y + 2, HUD_KEY_SIZE - 4,
                          R3I_ALIGN_LEFT, HUD_TEXT, count.c_str());
}

// The conditions that are on, top right, one a line: met ones green, impossible ones red.
static void hud_goals(const World *world, int width) {
    GoalStatus goals[GOAL_KIND_COUNT];
    int32_t count = world_goals(world, goals);
    std::string lines[GOAL_KIND_COUNT];
    uint32_t colours[GOAL_KIND_COUNT];
    float widest = 0;
    int n = count > 0 ? std::min<int32_t>(count, GOAL_KIND_COUNT) : 1;
    for (int i = 0; i < n; i++) {
        const GoalStatus *g = &goals[i];
        lines[i] = count > 0 ? goal_text(g) : "No goal";
        colours[i] = count <= 0     ? HUD_GOAL_NONE
                     : !g->possible ? HUD_GOAL_NEVER
                     : g->holds     ? HUD_GOAL_MET
                                    : HUD_GOAL_OPEN;
        widest = std::max(widest,
                          g_engine.R3I_TextWidth(R3I_FONT_BOLD, HUD_GOAL_SIZE, lines[i].c_str()));
    }
    float line = HUD_GOAL_SIZE * 1.35f, right = width - HUD_MARGIN;
    g_engine.R3I_DrawRect(right - widest - 12, HUD_MARGIN - 6, widest + 24, n * line + 10,
                          HUD_SHADE);
    for (int i = 0; i < n; i++)
        g_engine.R3I_DrawText(R3I_FONT_BOLD, right, HUD_MARGIN + i * line, HUD_GOAL_SIZE,
                              R3I_ALIGN_RIGHT, colours[i], lines[i].c_str());
}

static float measure_sign(const std::string &line, const void *) {
    return g_engine.R3I_TextWidth(R3I_FONT_REGULAR, HUD_SIGN_SIZE, line.c_str());
}

// The sign in reach on paper at the bottom; returns the top of its box (height when none).
static float hud_sign(const World *world, int width, int height) {
    if (world->sign < 0 || world->sign >= (int32_t)world->texts.size()) return (float)height;
    float box_w = std::min(HUD_SIGN_WIDTH, width - 2 * HUD_MARGIN), pad = 22;
    std::string lines =
        text_wrap(world->texts[world->sign], box_w - 2 * pad, measure_sign, nullptr);
    int count = 1 + (int)std::count(lines.begin(), lines.end(), '\n');
    float box_h = count * HUD_SIGN_SIZE * 1.25f + 2 * pad * 0.8f;
    float x = (width - box_w) / 2, y = height - HUD_MARGIN * 2 - box_h;
    if (g_hud.paper)
        g_engine.R3I_DrawImage(g_hud.paper, x, y, box_w, box_h, R3I_RGBA(255, 255, 255, 255));
    else
        g_engine.R3I_DrawRect(x, y, box_w, box_h, HUD_PAPER);
    g_engine.R3I_DrawText(R3I_FONT_REGULAR, width / 2.0f, y + pad * 0.8f, HUD_SIGN_SIZE,
                          R3I_ALIGN_CENTRE, HUD_INK, lines.c_str());
    return y;
}

// The world's notice ("No start cell: …") in a shaded band at the bottom while it lasts, above
// the sign when one shows.
static void hud_notice(const World *world, int width, float bottom) {
    if (world->notice.empty() || world->tick > world->notice_until) return;
    float w = g_engine.R3I_TextWidth(R3I_FONT_GLYPHS, HUD_TEXT_SIZE, world->notice.c_str());
    float y = bottom - HUD_MARGIN * 2 - HUD_TEXT_SIZE;
    g_engine.R3I_DrawRect((width - w) / 2 - 12, y - 8, w + 24, HUD_TEXT_SIZE + 16, HUD_SHADE);
    g_engine.R3I_DrawText(R3I_FONT_GLYPHS, width / 2.0f, y, HUD_TEXT_SIZE, R3I_ALIGN_CENTRE,
                          HUD_TEXT, world->notice.c_str());
}

void hud_draw(const World *world, int width, int height) {
    hud_life(world);
    hud_keys(world);
    hud_goals(world, width);
    float sign_top = hud_sign(world, width, height);
    hud_notice(world, width, sign_top < height ? sign_top + HUD_MARGIN : (float)height);
}
