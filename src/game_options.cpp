// The Game Options dialog: three tabs of fields, check boxes and a shader list over the
// GameSettings record. The record is loaded into the gadgets when the dialog opens and written
// back only by "Save"; "Cancle" and a close request discard every change.
#include "src/game_options.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "src/constants.h"
#include "src/map_history.h"
#include "src/map_model.h"
#include "toolkit/gadget.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

// ---- Constants ----------------------------------------------------------------------------------

#define DIALOG_TITLE "Morvellantic"

enum OptionKind { OPT_BUTTON, OPT_STRING, OPT_TEXT, OPT_CHECK, OPT_COMBO, OPT_PANEL, OPT_TAB };

struct OptionGadget {
    OptionKind kind;        // what to create
    int32_t number;         // gadget number (OPT_TAB: the panel)
    const LayoutRect *rect; // place inside the window or the current tab (none for OPT_TAB)
    const char *text;       // creation text, tab name
    int flags;              // creation flags
};

// Creation order: the buttons, the panel, then each tab with its gadgets.
static const OptionGadget OPTION_GADGETS[] = {
    {OPT_BUTTON, GO_SAVE, &LAYOUT_GO_SAVE, "Save", 0},
    {OPT_BUTTON, GO_CANCEL, &LAYOUT_GO_CANCEL, "Cancle", 0},
    {OPT_PANEL, GO_PANEL, &LAYOUT_GO_PANEL, nullptr, 0},
    {OPT_TAB, GO_PANEL, nullptr, "Settings", 0},
    {OPT_STRING, GO_TITLE, &LAYOUT_GO_TITLE, "NoName", 0},
    {OPT_TEXT, GO_TITLE_TEXT, &LAYOUT_GO_TITLE_TEXT, "Gametitle:", 0},
    {OPT_STRING, GO_ICON, &LAYOUT_GO_ICON, "", 0},
    {OPT_BUTTON, GO_ICON_BROWSE, &LAYOUT_GO_ICON_BROWSE, "...", 0},
    {OPT_TEXT, GO_ICON_TEXT, &LAYOUT_GO_ICON_TEXT, "Ico:", 0},
    {OPT_CHECK, GO_BLOOD, &LAYOUT_GO_BLOOD, "Blood", 0},
    {OPT_CHECK, GO_LOW_POLYGON, &LAYOUT_GO_LOW_POLYGON, "use low polygon", 0},
    {OPT_COMBO, GO_SHADER, &LAYOUT_GO_SHADER, nullptr, 0},
    {OPT_TEXT, GO_SHADER_TEXT, &LAYOUT_GO_SHADER_TEXT, "Shader:", 0},
    {OPT_CHECK, GO_CHEATS, &LAYOUT_GO_CHEATS, "Cheats", 0},
    {OPT_CHECK, GO_CREDITS, &LAYOUT_GO_CREDITS, "Show MVTC Credits", 0},
    {OPT_STRING, GO_MUSIC, &LAYOUT_GO_MUSIC, "", 0},
    {OPT_TEXT, GO_MUSIC_TEXT, &LAYOUT_GO_MUSIC_TEXT, "Music: (.ogg/.wav)", 0},
    {OPT_BUTTON, GO_MUSIC_BROWSE, &LAYOUT_GO_MUSIC_BROWSE, "...", 0},
    {OPT_CHECK, GO_SPECIAL_WINDOW, &LAYOUT_GO_SPECIAL_WINDOW, "use spezial window", 0},
    {OPT_CHECK, GO_USE_MENU, &LAYOUT_GO_USE_MENU, "use menu", 0},
    {OPT_STRING, GO_LOGO, &LAYOUT_GO_LOGO, "", 0},
    {OPT_BUTTON, GO_LOGO_BROWSE, &LAYOUT_GO_LOGO_BROWSE, "...", 0},
    {OPT_TEXT, GO_LOGO_TEXT, &LAYOUT_GO_LOGO_TEXT, "Logo: (.bmp/.png/.jpg)", 0},
    {OPT_TAB, GO_PANEL, nullptr, "win options", 0},
    {OPT_CHECK, GO_KILL_ALL, &LAYOUT_GO_KILL_ALL, "kill all creatures", 0},
    {OPT_CHECK, GO_LIFE_CHECK, &LAYOUT_GO_LIFE_CHECK, "life ** sec", 0},
    {OPT_STRING, GO_LIFE_FIELD, &LAYOUT_GO_LIFE_FIELD, "60", GADGET_NUMERIC},
    {OPT_CHECK, GO_KILL_CHECK, &LAYOUT_GO_KILL_CHECK, "kill ** creatures", 0},
    {OPT_STRING, GO_KILL_FIELD, &LAYOUT_GO_KILL_FIELD, "30", GADGET_NUMERIC},
    {OPT_CHECK, GO_TREASURE_CHECK, &LAYOUT_GO_TREASURE_CHECK, "pick ** treasure chest", 0},
    {OPT_STRING, GO_TREASURE_FIELD, &LAYOUT_GO_TREASURE_FIELD, "5", GADGET_NUMERIC},
    {OPT_CHECK, GO_REACH_END, &LAYOUT_GO_REACH_END, "walk to End", 0},
    {OPT_TAB, GO_PANEL, nullptr, "MSGs", 0},
    {OPT_TEXT, GO_START_MSG_TEXT, &LAYOUT_GO_START_MSG_TEXT, "Start mesage:", 0},
    {OPT_STRING, GO_START_MSG, &LAYOUT_GO_START_MSG, "", 0},
    {OPT_TEXT, GO_LOSE_MSG_TEXT, &LAYOUT_GO_LOSE_MSG_TEXT, "Lose mesage:", 0},
    {OPT_STRING, GO_LOSE_MSG, &LAYOUT_GO_LOSE_MSG, "You lost", 0},
    {OPT_TEXT, GO_WIN_MSG_TEXT, &LAYOUT_GO_WIN_MSG_TEXT, "Win mesage:", 0},
    {OPT_STRING, GO_WIN_MSG, &LAYOUT_GO_WIN_MSG, "You win", 0},
};

// A text field of the record and the string gadget that edits it.
struct TextBinding {
    int32_t gadget; // string gadget
    size_t offset;  // field offset in GameSettings
    size_t size;    // field size in bytes
};

static const TextBinding TEXT_BINDINGS[] = {
    {GO_TITLE, offsetof(GameSettings, title), sizeof(GameSettings::title)},
    {GO_ICON, offsetof(GameSettings, iconPath), sizeof(GameSettings::iconPath)},
    {GO_MUSIC, offsetof(GameSettings, musicPath), sizeof(GameSettings::musicPath)},
    {GO_LOGO, offsetof(GameSettings, logoPath), sizeof(GameSettings::logoPath)},
    {GO_LOSE_MSG, offsetof(GameSettings, loseMessage), sizeof(GameSettings::loseMessage)},
    {GO_START_MSG, offsetof(GameSettings, startMessage), sizeof(GameSettings::startMessage)},
    {GO_WIN_MSG, offsetof(GameSettings, winMessage), sizeof(GameSettings::winMessage)},
};

// An integer of the record shown as a gadget state (check boxes; the shader list).
struct StateBinding {
    int32_t gadget; // check box or combo box
    size_t offset;  // int32 offset in GameSettings
};

static const StateBinding STATE_BINDINGS[] = {
    {GO_BLOOD, offsetof(GameSettings, blood)},
    {GO_LOW_POLYGON, offsetof(GameSettings, lowPolygon)},
    {GO_CHEATS, offsetof(GameSettings, cheats)},
    {GO_SHADER, offsetof(GameSettings, shader)},
    {GO_KILL_ALL, offsetof(GameSettings, winKillAll)},
    {GO_REACH_END, offsetof(GameSettings, winReachEnd)},
    {GO_CREDITS, offsetof(GameSettings, showCredits)},
    {GO_USE_MENU, offsetof(GameSettings, useMenu)},
    {GO_SPECIAL_WINDOW, offsetof(GameSettings, specialWindow)},
};

// A counted win condition: a check box switches it on, a numeric field holds the number; 0 in
// the record means off.
struct CountBinding {
    int32_t check; // check box
    int32_t field; // numeric string
    size_t offset; // int32 offset in GameSettings
};

static const CountBinding COUNT_BINDINGS[] = {
    {GO_KILL_CHECK, GO_KILL_FIELD, offsetof(GameSettings, winKillCount)},
    {GO_LIFE_CHECK, GO_LIFE_FIELD, offsetof(GameSettings, winLifeSeconds)},
    {GO_TREASURE_CHECK, GO_TREASURE_FIELD, offsetof(GameSettings, winTreasureCount)},
};

// A "..." button and the path field its file requester fills.
struct BrowseBinding {
    int32_t button;      // push button "..."
    int32_t field;       // path field
    const char *title;   // requester title
    const char *pattern; // requester pattern
};

static const BrowseBinding BROWSE_BINDINGS[] = {
    {GO_ICON_BROWSE, GO_ICON, "ICO", "ICO (*.ico)|*.ico|Alle Dateien (*.*)|*.*"},
    {GO_MUSIC_BROWSE, GO_MUSIC, "Music",
     "WAV/OGG (*.wav;*.ogg)|*.wav;*.ogg|Alle Dateien (*.*)|*.*"},
    {GO_LOGO_BROWSE, GO_LOGO, "Logo",
     "bmp/png/jpg |*.bmp;*.png;*.jpg;*jpeg|Alle Dateien (*.*)|*.*"},
};

// ---- Dialog state (lives while the dialog is open) ----------------------------------------------

struct GameOptionsState {
    int32_t result; // GO_RESULT_OPEN, GO_RESULT_CANCEL or GO_RESULT_SAVE
};

static GameOptionsState g_options;

// ---- Record access ------------------------------------------------------------------------------

// NOTE: the record is byte-packed; its integers are copied, never addressed as int32_t *.
static int32_t settings_int(size_t offset) {
    int32_t value;
    std::memcpy(&value, (const char *)&g_map.settings + offset, sizeof value);
    return value;
}

static void settings_set_int(size_t offset, int32_t value) {
    std::memcpy((char *)&g_map.settings + offset, &value, sizeof value);
}

static char *settings_text(size_t offset) {
    return (char *)&g_map.settings + offset;
}

// ---- Building and loading -----------------------------------------------------------------------

static void options_create(const OptionGadget &g) {
    const LayoutRect *r = g.rect;
    switch (g.kind) {
    case OPT_BUTTON:
        gadget_button(g.number, r->x, r->y, r->w, r->h, g.text, g.flags);
        break;
    case OPT_STRING:
        gadget_string(g.number, r->x, r->y, r->w, r->h, g.text, g.flags);
        break;
    case OPT_TEXT:
        gadget_text(g.number, r->x, r->y, r->w, r->h, g.text, g.flags);
        break;
    case OPT_CHECK:
        gadget_checkbox(g.number, r->x, r->y, r->w, r->h, g.text, g.flags);
        break;
    case OPT_PANEL:
        gadget_panel(g.number, r->x, r->y, r->w, r->h);
        break;
    case OPT_TAB:
        gadget_add_item(g.number, -1, g.text);
        break;
    case OPT_COMBO:
        gadget_combobox(g.number, r->x, r->y, r->w, r->h, g.flags);
        for (const char *item : SHADER_ITEMS) gadget_add_item(g.number, -1, item);
        break;
    }
}

// A numeric field can be edited only while its condition is switched on.
static void options_update_field(const CountBinding &c) {
    gadget_disable(c.field, 1 - gadget_get_state(c.check));
}

static void options_load() {
    for (const TextBinding &t : TEXT_BINDINGS)
        gadget_set_text(t.gadget, text_field_get(settings_text(t.offset), t.size).c_str());
    for (const StateBinding &s : STATE_BINDINGS) gadget_set_state(s.gadget, settings_int(s.offset));
    for (const CountBinding &c : COUNT_BINDINGS) {
        int32_t count = settings_int(c.offset);
        gadget_set_state(c.check, count != 0);
        if (count != 0) gadget_set_text(c.field, int_to_text(count).c_str());
    }
    for (const CountBinding &c : COUNT_BINDINGS) options_update_field(c);
}

void game_options_open() {
    g_options.result = GO_RESULT_OPEN;
    window_open(WINDOW_GAME_OPTIONS, 0, 0, GAME_OPTIONS_W, GAME_OPTIONS_H, DIALOG_TITLE,
                WINDOW_FLAGS_DIALOG);
    for (const OptionGadget &g : OPTION_GADGETS) options_create(g);
    options_load();
}

// ---- Events -------------------------------------------------------------------------------------

static void options_browse(const BrowseBinding &b) {
    std::string path = open_file_requester(b.title, "", b.pattern, 0);
    if (!path.empty()) gadget_set_text(b.field, path.c_str());
}

static void options_gadget(objnum gadget) {
    if (gadget == GO_SAVE) g_options.result = GO_RESULT_SAVE;
    if (gadget == GO_CANCEL) g_options.result = GO_RESULT_CANCEL;
    for (const CountBinding &c : COUNT_BINDINGS)
        if (gadget == c.check) options_update_field(c);
    for (const BrowseBinding &b : BROWSE_BINDINGS)
        if (gadget == b.button) options_browse(b);
}

int game_options_handle(int32_t event) {
    if (event == EVENT_GADGET) options_gadget(event_source());
    // A close request of any window (the main window's too) ends the dialog as a cancel.
    if (event == EVENT_CLOSE_WINDOW && g_options.result == GO_RESULT_OPEN)
        g_options.result = GO_RESULT_CANCEL;
    return g_options.result;
}

// ---- Saving and closing -------------------------------------------------------------------------

void game_options_save() {
    for (const TextBinding &t : TEXT_BINDINGS)
        text_field_set(settings_text(t.offset), t.size, gadget_get_text(t.gadget).c_str());
    for (const StateBinding &s : STATE_BINDINGS) {
        int32_t state = gadget_get_state(s.gadget);
        // A shader value from a file that the list cannot show leaves no selection: keep it.
        if (s.gadget == GO_SHADER && state < 0) continue;
        settings_set_int(s.offset, state);
    }
    for (const CountBinding &c : COUNT_BINDINGS) {
        int64_t count = 0;
        if (gadget_get_state(c.check)) count = text_to_int(gadget_get_text(c.field).c_str());
        settings_set_int(c.offset, (int32_t)count); // low 32 bits
    }
}

void game_options_close() {
    window_close(WINDOW_GAME_OPTIONS);
    gadget_list_use(WINDOW_MAIN);
}

int ShowGameOptions() {
    game_options_open();
    while (game_options_handle(event_wait()) == GO_RESULT_OPEN) {
    }
    history_begin(); // "Save" is one undo step; a dialog that changed nothing leaves none
    if (g_options.result == GO_RESULT_SAVE) game_options_save();
    history_end();
    game_options_close();
    return 0;
}
