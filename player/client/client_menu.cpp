// The menus, messages and credits drawn over the level: what each menu holds, how the keys, the
// pointer and a controller move through it (menu_step, free of the engine so that it is tested
// alone), and how it looks.
#include <algorithm>
#include <cmath>

#include "player/client/client.h"
#include "player/engine_api.h"

// ---- Constants ----------------------------------------------------------------------------------

#define MENU_ITEM_HEIGHT  46.0f  // at 800 × 600
// Each size here is for an 800 × 600 window and is multiplied by menu_layout's scale; at 1600 ×
// 1200 the scale is 2, so an item row is 92 high and its text 56.
#define MENU_TEXT_SIZE    28.0f  //
#define MENU_HEADING_SIZE 40.0f  //
#define MENU_HINT_SIZE    15.0f  //
#define MENU_WIDTH        340.0f // the items' column
#define MENU_WIDE         560.0f // the options' column, with their values
#define MENU_PAD          18.0f
// menu_item_at also uses this point to split a row: with a 560-wide column at scale 1, a click in
// the left 280 gives side 0, from 280 to 448 gives -1 and past 448 gives +1.
#define MENU_VALUE_MIDDLE 0.8f // of the column: where an option's value is centred
#define MESSAGE_SIZE      36.0f
// Worked through at 600 high and scale 1: the first line's top is 600 − 120·s, and all six lines
// take (52+50+22+40+50+24)·1.4 = 333.2, so credits_over turns true once s passes about 7.8.
#define CREDITS_SPEED     0.2f // of the window's height a second: about 8 s in all

#define COLOUR_DIM        R3I_RGBA(0, 0, 0, 150)
// message_draw uses this lighter dim too, so the level stays visible behind a message.
#define COLOUR_DIM_LIGHT  R3I_RGBA(0, 0, 0, 70) // the end: the hero shows through
#define COLOUR_PANEL      R3I_RGBA(12, 14, 24, 205)
#define COLOUR_FRAME      R3I_RGBA(200, 160, 70, 255)
#define COLOUR_LIT        R3I_RGBA(200, 160, 70, 90)
#define COLOUR_HEADING    R3I_RGBA(250, 236, 200, 255)
#define COLOUR_ITEM       R3I_RGBA(205, 205, 215, 255)
#define COLOUR_ITEM_LIT   R3I_RGBA(255, 244, 210, 255)
#define COLOUR_HINT       R3I_RGBA(170, 175, 190, 255)
#define COLOUR_CREDITS_BG R3I_RGBA(6, 8, 14, 240)

// ---- Types --------------------------------------------------------------------------------------

struct MenuItem {
    // Shown centred when menu_item_value gives nothing, or at the row's left when it gives a
    // value.
    const char *label; // as shown
    MenuChoice choice; // what choosing it does
};

// One menu: its heading, its items, and what Escape does in it.
struct MenuTable {
    // menu_draw only uses this heading when the caller passes an empty one.
    const char *heading;   // "" when the caller gives one (the title, the result message)
    const MenuItem *items; //
    int count;             //
    // menu_step returns this choice on MENU_KEY_BACK; with CHOICE_NONE it only moves the selection
    // to the last row.
    MenuChoice back;       // Escape's choice; CHOICE_NONE lights the last item ("Quit") instead
};

// A font at a size, for measuring while wrapping.
struct FontSize {
    // Passed to text_wrap as its opaque context, so measure_font knows which font and size to
    // measure with.
    int font;
    float size;
};

// ---- Tables -------------------------------------------------------------------------------------

static const MenuItem k_main[] = {
    {"Start", CHOICE_START}, {"Options", CHOICE_OPTIONS}, {"Quit", CHOICE_QUIT}};
static const MenuItem k_pause[] = {{"Resume", CHOICE_RESUME},
                                   {"Restart", CHOICE_RESTART},
                                   {"Options", CHOICE_OPTIONS},
                                   {"Quit", CHOICE_QUIT}};
// menu_open selects row 1 here, so the confirm menu opens on "No".
static const MenuItem k_confirm[] = {{"Yes", CHOICE_QUIT}, {"No", CHOICE_BACK}};
// The option rows are indexed into k_steps by their position, so these six must stay in k_steps'
// order and ahead of "Back".
static const MenuItem k_options[] = {{"Music volume", CHOICE_CHANGED},
                                     {"Effects volume", CHOICE_CHANGED},
                                     {"Mouse sensitivity", CHOICE_CHANGED},
                                     {"View distance", CHOICE_CHANGED},
                                     {"Fullscreen", CHOICE_CHANGED},
                                     {"Mouse always turns", CHOICE_CHANGED},
                                     {"Back", CHOICE_BACK}};
static const MenuItem k_end[] = {{"Play again", CHOICE_PLAY_AGAIN}, {"Quit", CHOICE_QUIT}};

// The count comes from sizeof on the array itself, so `items` must be a real array and not a
// pointer, or the count would be wrong.
#define TABLE(heading, items, back)                                                                \
    { heading, items, (int)(sizeof items / sizeof *items), back }
// Rows are looked up by MenuKind value, so their order must follow that enum; the empty first row
// gives a menu with no items, which menu_step and menu_draw both skip.
static const MenuTable k_menus[MENU_KIND_COUNT] = {
    {"", nullptr, 0, CHOICE_NONE},
    TABLE("", k_main, CHOICE_NONE),
    TABLE("Paused", k_pause, CHOICE_RESUME),
    TABLE("Quit the game?", k_confirm, CHOICE_BACK),
    TABLE("Options", k_options, CHOICE_BACK),
    TABLE("", k_end, CHOICE_NONE),
};
#undef TABLE

// Steps and ranges of the options' values, by OptionItem; toggles have step 0.
struct OptionStep {
    // A pointer to member lets one table read and write any of the options' int32_t fields through
    // `options->*at`.
    int32_t PlayerOptions::*at;
    int32_t step, low, high;
};

// For example, music at 95 plus one step of 10 is clamped to 100, and sensitivity moves 25 at a
// time between 25 and 400.
static const OptionStep k_steps[] = {
    {&PlayerOptions::music_volume, 10, 0, 100},
    {&PlayerOptions::effects_volume, 10, 0, 100},
    {&PlayerOptions::mouse_sensitivity, 25, 25, 400},
    {&PlayerOptions::view_distance, 5, 15, 60},
    {&PlayerOptions::fullscreen, 0, 0, 1},
    {&PlayerOptions::mouse_always, 0, 0, 1},
};

// ---- What a menu holds --------------------------------------------------------------------------

static const MenuTable *menu_table(MenuKind kind) {
    // A kind at or past MENU_KIND_COUNT falls back to MENU_NONE's row rather than reading past the
    // table.
    return &k_menus[kind < MENU_KIND_COUNT ? kind : MENU_NONE];
}

int menu_item_count(MenuKind kind) {
    return menu_table(kind)->count;
}

const char *menu_item_label(MenuKind kind, int item) {
    const MenuTable *t = menu_table(kind);
    // An item outside the row range gets an empty label instead of an out-of-range read.
    return item >= 0 && item < t->count ? t->items[item].label : "";
}

const char *menu_heading(MenuKind kind) {
    return menu_table(kind)->heading;
}

std::string menu_item_value(MenuKind kind, int item, const PlayerOptions *options) {
    // Only option rows have a value; the empty string tells item_draw to draw the label alone,
    // centred.
    if (kind != MENU_OPTIONS || item < 0 || item >= OPTION_BACK) return "";
    int32_t value = options->*k_steps[item].at;
    switch (item) {
    case OPTION_FULLSCREEN:
    case OPTION_MOUSE_ALWAYS:
        return value ? "On" : "Off";
    case OPTION_VIEW_DISTANCE:
        return std::to_string(value) + " cells";
    default:
        return std::to_string(value) + " %";
    }
}

int options_adjust(PlayerOptions *options, int item, int direction) {
    if (item < 0 || item >= OPTION_BACK) return 0;
    const OptionStep *s = &k_steps[item];
    // The old value is kept so the caller learns whether anything actually moved.
    int32_t *value = &(options->*s->at), old = *value;
    // Toggles ignore the direction and flip between 0 and 1; sliders take any negative direction
    // as one step down and anything else, zero included, as one step up.
    if (!s->step)
        *value = !*value;
    else
        *value = std::max(s->low, std::min(s->high, *value + (direction < 0 ? -1 : 1) * s->step));
    // At a limit the clamp leaves the value as it was, so this returns 0; view distance at 60
    // pressed right stays 60 and reports no change.
    return *value != old;
}

// ---- Moving through a menu ----------------------------------------------------------------------

void menu_open(MenuState *menu, MenuKind kind) {
    menu->kind = kind;
    menu->selected = kind == MENU_CONFIRM ? 1 : 0; // "No": an Enter too many quits nothing
}

// The lit item chosen: an option changes (a toggle flips), anything else says what it does.
static MenuChoice menu_choose(MenuState *menu, int side, PlayerOptions *options) {
    const MenuTable *t = menu_table(menu->kind);
    int item = menu->selected;
    // When the choice is CHOICE_CHANGED the row index doubles as the k_steps index, which relies
    // on the option rows coming first.
    if (t->items[item].choice != CHOICE_CHANGED) return t->items[item].choice;
    int toggle = !k_steps[item].step;
    // Side 0 is Enter or a click on the label half; a click on the value half gives -1 or +1 and
    // moves the slider that way.
    if (!toggle && !side) return CHOICE_NONE; // Enter on a slider: the arrows change it
    return options_adjust(options, item, side) ? CHOICE_CHANGED : CHOICE_NONE;
}

MenuChoice menu_step(MenuState *menu, const MenuInput *input, PlayerOptions *options) {
    int count = menu_item_count(menu->kind);
    if (!count) return CHOICE_NONE;
    // The selection is clamped first because it may be left over from a menu with more rows.
    menu->selected = std::max(0, std::min(menu->selected, count - 1));
    // Hovering moves the selection; a click then wins over any key in the same input and returns
    // at once.
    if (input->pointed >= 0 && input->pointed < count) menu->selected = input->pointed;
    if (input->clicked >= 0 && input->clicked < count) {
        menu->selected = input->clicked;
        return menu_choose(menu, input->click_side, options);
    }
    switch (input->key) {
    case MENU_KEY_UP:
        // Adding count before subtracting keeps the modulo from going negative: from row 0 of 3
        // this gives (0 + 3 − 1) % 3 = 2, the last row.
        menu->selected = (menu->selected + count - 1) % count;
        break;
    case MENU_KEY_DOWN:
        menu->selected = (menu->selected + 1) % count;
        break;
    case MENU_KEY_LEFT:
    case MENU_KEY_RIGHT:
        // Left and right do nothing outside the options menu.
        if (menu->kind != MENU_OPTIONS) break;
        return options_adjust(options, menu->selected, input->key == MENU_KEY_LEFT ? -1 : 1)
                   ? CHOICE_CHANGED
                   : CHOICE_NONE;
    case MENU_KEY_ACCEPT:
        // Enter passes side 0, so on a slider it changes nothing, while on a toggle it flips the
        // value.
        return menu_choose(menu, 0, options);
    case MENU_KEY_BACK:
        if (menu_table(menu->kind)->back != CHOICE_NONE) return menu_table(menu->kind)->back;
        menu->selected = count - 1;
        break;
    default:
        break;
    }
    return CHOICE_NONE;
}

// ---- Layout -------------------------------------------------------------------------------------

MenuLayout menu_layout(MenuKind kind, int width, int height) {
    MenuLayout l;
    // The scale is the smaller of width/800 and height/600, held between 0.75 and 2; 1920 × 1080
    // gives min(2.4, 1.8) = 1.8, and 640 × 480 gives 0.8.
    l.scale = std::max(0.75f, std::min(2.0f, std::min(width / 800.0f, height / 600.0f)));
    l.item_height = MENU_ITEM_HEIGHT * l.scale;
    l.text_size = MENU_TEXT_SIZE * l.scale;
    // The column is capped at the window width minus 40, which leaves 20 on each side of a narrow
    // window.
    l.width = std::min((kind == MENU_OPTIONS ? MENU_WIDE : MENU_WIDTH) * l.scale, width - 40.0f);
    l.left = (width - l.width) / 2;
    float items = menu_item_count(kind) * l.item_height;
    // The end menu keeps to the upper half: the hero below shows his hands-up or his fall.
    l.top = kind == MENU_END ? height * 0.30f : (height - items) / 2 + 40 * l.scale;
    return l;
}

int menu_item_at(MenuKind kind, int width, int height, int x, int y, int *side) {
    MenuLayout l = menu_layout(kind, width, height);
    // Points left of or right of the column, or above its top, hit nothing.
    if (x < l.left || x >= l.left + l.width || y < l.top) return -1;
    int item = (int)((y - l.top) / l.item_height);
    // Points below the last row also give -1.
    if (item >= menu_item_count(kind)) return -1;
    float value_middle = l.left + l.width * MENU_VALUE_MIDDLE;
    // `side` is only written when the caller asks for it; the hover lookup passes nullptr.
    if (side) *side = x < l.left + l.width / 2 ? 0 : x < value_middle ? -1 : 1;
    return item;
}

// ---- Text ---------------------------------------------------------------------------------------

// Removes carriage returns, so "\r\n" breaks like "\n".
static std::string without_returns(const std::string &text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// The longest start of `word` (at least one byte) that fits `width`.
static size_t fitting_prefix(const std::string &word, float width,
                             float (*measure)(const std::string &, const void *),
                             const void *context) {
    // The prefix shrinks one byte per measure and stops at one byte, so a single character wider
    // than the line still moves the wrap forward.
    size_t n = word.size();
    while (n > 1 && measure(word.substr(0, n), context) > width) n--;
    return n;
}

std::string text_wrap(const std::string &source, float width,
                      float (*measure)(const std::string &line, const void *context),
                      const void *context) {
    std::string text = without_returns(source), out, line;
    size_t i = 0;
    // Spaces are only separators: a run of them collapses to one and spaces at a line's start are
    // dropped, while each '\n' ends a line even if it is empty.
    while (i < text.size()) {
        if (text[i] == '\n') {
            out += line + "\n", line.clear(), i++;
            continue;
        }
        if (text[i] == ' ') {
            i++;
            continue;
        }
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(candidate, context) <= width) {
            line = candidate, i = end;
        } else if (!line.empty()) {
            // The index stays put here, so the same word is tried again on the now empty line.
            out += line + "\n", line.clear(); // the word starts the next line
        } else {
            size_t n = fitting_prefix(word, width, measure, context); // too wide alone: cut
            // Only the part that fits is consumed; the rest of the word is handled on the next
            // pass.
            out += word.substr(0, n) + "\n", i += n;
        }
    }
    // The last line gets no newline after it, and an empty source gives an empty string.
    return out + line;
}

static float measure_font(const std::string &line, const void *context) {
    // The context must point to a FontSize, as wrap_in_font passes.
    const FontSize *f = (const FontSize *)context;
    return g_engine.R3I_TextWidth(f->font, f->size, line.c_str());
}

static std::string wrap_in_font(const std::string &text, int font, float size, float width) {
    FontSize f = {font, size};
    return text_wrap(text, width, measure_font, &f);
}

static int line_count(const std::string &text) {
    // An empty text counts as no lines, so an empty heading takes no height.
    return text.empty() ? 0 : 1 + (int)std::count(text.begin(), text.end(), '\n');
}

// ---- Drawing ------------------------------------------------------------------------------------

static void panel_draw(float x, float y, float w, float h) {
    // The 2-wide frame lies inside the given rectangle, over the edges of the fill.
    g_engine.R3I_DrawRect(x, y, w, h, COLOUR_PANEL);
    g_engine.R3I_DrawRect(x, y, w, 2, COLOUR_FRAME);
    g_engine.R3I_DrawRect(x, y + h - 2, w, 2, COLOUR_FRAME);
    g_engine.R3I_DrawRect(x, y, 2, h, COLOUR_FRAME);
    g_engine.R3I_DrawRect(x + w - 2, y, 2, h, COLOUR_FRAME);
}

static void item_draw(const MenuState *menu, const PlayerOptions *options, const MenuLayout *l,
                      int item) {
    float y = l->top + item * l->item_height;
    int lit = item == menu->selected;
    // The highlight is inset 3 at the top and bottom, so neighbouring lit rows would not touch.
    if (lit) g_engine.R3I_DrawRect(l->left, y + 3, l->width, l->item_height - 6, COLOUR_LIT);
    uint32_t colour = lit ? COLOUR_ITEM_LIT : COLOUR_ITEM;
    float text_y = y + (l->item_height - l->text_size) / 2;
    std::string value = menu_item_value(menu->kind, item, options);
    const char *label = menu_item_label(menu->kind, item);
    if (value.empty()) {
        g_engine.R3I_DrawText(R3I_FONT_GLYPHS, l->left + l->width / 2, text_y, l->text_size,
                              R3I_ALIGN_CENTRE, colour, label);
        return;
    }
    float pad = MENU_PAD * l->scale, value_size = l->text_size * 0.8f;
    g_engine.R3I_DrawText(R3I_FONT_GLYPHS, l->left + pad, text_y, l->text_size, R3I_ALIGN_LEFT,
                          colour, label);
    // The arrows show only on the selected row, hinting that left and right change it.
    if (lit) value = "<  " + value + "  >";
    g_engine.R3I_DrawText(R3I_FONT_BOLD, l->left + l->width * MENU_VALUE_MIDDLE,
                          y + (l->item_height - value_size) / 2, value_size, R3I_ALIGN_CENTRE,
                          colour, value.c_str());
}

void menu_draw(const MenuState *menu, const PlayerOptions *options, const std::string &heading,
               int width, int height) {
    int count = menu_item_count(menu->kind);
    if (!count) return;
    g_engine.R3I_DrawRect(0, 0, (float)width, (float)height,
                          menu->kind == MENU_END ? COLOUR_DIM_LIGHT : COLOUR_DIM);
    MenuLayout l = menu_layout(menu->kind, width, height);
    float pad = MENU_PAD * l.scale, size = MENU_HEADING_SIZE * l.scale;
    // The heading gets at least the column's width, otherwise 80% of the window up to 640·scale.
    float heading_width = std::max(l.width, std::min(width * 0.8f, 640 * l.scale));
    std::string text = heading.empty() ? menu_heading(menu->kind) : heading;
    std::string lines = wrap_in_font(text, R3I_FONT_GLYPHS, size, heading_width - 2 * pad);
    // The heading shrinks and rewraps only once; at the smaller size it is drawn however many
    // lines it then takes.
    if (line_count(lines) > 2) // a long result message in a smaller size
        size *= 0.7f, lines = wrap_in_font(text, R3I_FONT_GLYPHS, size, heading_width - 2 * pad);
    float heading_height = line_count(lines) * size * 1.2f;
    float panel_w = std::max(l.width, heading_width) + 2 * pad;
    // The panel grows upward from the rows' top by the heading height and two pads, so the heading
    // always sits above the rows.
    float panel_top = l.top - heading_height - 2 * pad;
    float panel_h = l.top + count * l.item_height + pad - panel_top;
    panel_draw((width - panel_w) / 2, panel_top, panel_w, panel_h);
    g_engine.R3I_DrawText(R3I_FONT_GLYPHS, width / 2.0f, panel_top + pad, size, R3I_ALIGN_CENTRE,
                          COLOUR_HEADING, lines.c_str());
    for (int i = 0; i < count; i++) item_draw(menu, options, &l, i);
    const char *hint = menu->kind == MENU_OPTIONS ? "Up and down choose, left and right change"
                                                  : "Arrows and Enter choose";
    g_engine.R3I_DrawText(R3I_FONT_REGULAR, width / 2.0f, panel_top + panel_h + 10,
                          MENU_HINT_SIZE * l.scale, R3I_ALIGN_CENTRE, COLOUR_HINT, hint);
}

void message_draw(const std::string &text, const char *hint, int width, int height) {
    // MENU_NONE's layout is used only for its scale; the message has no rows.
    MenuLayout l = menu_layout(MENU_NONE, width, height);
    float pad = MENU_PAD * l.scale, size = MESSAGE_SIZE * l.scale;
    float box_w = std::min(width * 0.85f, 660 * l.scale);
    std::string lines = wrap_in_font(text, R3I_FONT_GLYPHS, size, box_w - 2 * pad);
    // A message of more than three lines is rewrapped once at 0.65 of the size.
    if (line_count(lines) > 3) // the longest messages in a smaller size
        size *= 0.65f, lines = wrap_in_font(text, R3I_FONT_GLYPHS, size, box_w - 2 * pad);
    float box_h = line_count(lines) * size * 1.2f + 2 * pad;
    // The box is centred at 36% of the height, but its top stays at least 20 from the window's
    // top.
    float top = std::max(20.0f, height * 0.36f - box_h / 2);
    g_engine.R3I_DrawRect(0, 0, (float)width, (float)height, COLOUR_DIM_LIGHT);
    panel_draw((width - box_w) / 2, top, box_w, box_h);
    g_engine.R3I_DrawText(R3I_FONT_GLYPHS, width / 2.0f, top + pad, size, R3I_ALIGN_CENTRE,
                          COLOUR_HEADING, lines.c_str());
    g_engine.R3I_DrawText(R3I_FONT_REGULAR, width / 2.0f, top + box_h + 10,
                          MENU_HINT_SIZE * l.scale, R3I_ALIGN_CENTRE, COLOUR_HINT, hint);
}

// ---- Credits ------------------------------------------------------------------------------------

struct CreditLine {
    // The caller's title is drawn in place of a null text.
    const char *text; // nullptr: the game's title
    int font;         //
    float size;       // at 800 × 600; the line takes 1.4 times this
};

static const CreditLine k_credits[] = {
    {nullptr, R3I_FONT_GLYPHS, 52},      {"", R3I_FONT_REGULAR, 50},
    {"Made with", R3I_FONT_REGULAR, 22}, {"Morvellantic", R3I_FONT_GLYPHS, 40},
    {"", R3I_FONT_REGULAR, 50},          {"Thanks for playing", R3I_FONT_BOLD, 24},
};

// Where the first line's top is `seconds` after the start, and how tall all lines are.
static float credits_top(float seconds, int height) {
    // At 0 seconds the first line starts at the window's bottom edge and rises 0.2 of the height
    // each second.
    return height - seconds * CREDITS_SPEED * height;
}

static float credits_height(float scale) {
    float total = 0;
    for (const CreditLine &line : k_credits) total += line.size * scale * 1.4f;
    return total;
}

int credits_over(float seconds, int width, int height) {
    float scale = menu_layout(MENU_NONE, width, height).scale;
    // True once the bottom of the last line has gone above the window's top.
    return credits_top(seconds, height) + credits_height(scale) < 0;
}

void credits_draw(const std::string &title, float seconds, int width, int height) {
    float scale = menu_layout(MENU_NONE, width, height).scale;
    g_engine.R3I_DrawRect(0, 0, (float)width, (float)height, COLOUR_CREDITS_BG);
    float y = credits_top(seconds, height);
    for (const CreditLine &line : k_credits) {
        const char *text = line.text ? line.text : title.c_str();
        float size = line.size * scale;
        // A long title shrinks to the window's width rather than being cut.
        float wide = g_engine.R3I_TextWidth(line.font, size, text);
        // For example, a title 900 wide in an 800 window is drawn at 760/900 of its size.
        if (wide > width - 40.0f) size *= (width - 40.0f) / wide;
        g_engine.R3I_DrawText(line.font, width / 2.0f, y, size, R3I_ALIGN_CENTRE, COLOUR_HEADING,
                              text);
        // The step uses the unshrunk size, so a shrunk title keeps the same spacing and
        // credits_over stays in step with what is drawn.
        y += line.size * scale * 1.4f;
    }
}
