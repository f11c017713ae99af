// The game's flow without a window: the player's options file (reading, writing, damage, ranges,
// where it lives), the menus' navigation and the wrapping of texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "player/client/client.h"
#include "tests/support/temp_folder.h"
#include "toolkit/files.h"

namespace {

// ---- The options file ---------------------------------------------------------------------------

const char *const k_header = "# Morvellantic player options\n";

// The braces fill PlayerOptions in its member order, so the six arguments must come as music,
// effects, mouse sensitivity, view distance, fullscreen, mouse_always.
PlayerOptions options_of(int music, int effects, int mouse, int view, int full, int always) {
    return PlayerOptions{music, effects, mouse, view, full, always};
}

// Each of the six fields is checked on its own, so a failure names the field that differs and
// carries the case's `why`.
void expect_options(const PlayerOptions &got, const PlayerOptions &want, const std::string &why) {
    EXPECT_EQ(got.music_volume, want.music_volume) << why;
    EXPECT_EQ(got.effects_volume, want.effects_volume) << why;
    EXPECT_EQ(got.mouse_sensitivity, want.mouse_sensitivity) << why;
    EXPECT_EQ(got.view_distance, want.view_distance) << why;
    EXPECT_EQ(got.fullscreen, want.fullscreen) << why;
    EXPECT_EQ(got.mouse_always, want.mouse_always) << why;
}

// Each case gives a text, the expected return (1 when the file is accepted, 0 when refused) and
// the options after parsing. A refused text always leaves the defaults, even when good keys come
// before the bad line. Out of range values are clamped, not refused: 250 becomes 100, -4 becomes
// 0, a sensitivity of 1 becomes 25, 999 becomes 60, and any nonzero switch, even 7 or -1, becomes
// 1. The NUL case passes an explicit length of 18 so the byte after "1" survives into the string.
TEST(PlayerOptionsFile, ReadsOursClampsValuesAndRefusesTheRest) {
    const PlayerOptions d = options_defaults();
    struct Case {
        const char *why;
        std::string text;
        int ours;
        PlayerOptions want;
    } cases[] = {
        {"every key",
         std::string(k_header) + "music_volume = 10\neffects_volume = 20\nmouse_sensitivity = 150\n"
                                 "view_distance = 45\nfullscreen = 1\nmouse_always = 1\n",
         1, options_of(10, 20, 150, 45, 1, 1)},
        {"missing keys keep their defaults", std::string(k_header) + "music_volume = 0\n", 1,
         options_of(0, d.effects_volume, d.mouse_sensitivity, d.view_distance, 0, 0)},
        {"out of range: brought into it",
         std::string(k_header) + "music_volume = 250\neffects_volume = -4\n"
                                 "mouse_sensitivity = 1\nview_distance = 999\n"
                                 "fullscreen = 7\nmouse_always = -1\n",
         1, options_of(100, 0, 25, 60, 1, 1)},
        {"comments, blanks, CRLF and no spaces",
         "# Morvellantic player options\r\n\r\n# mine\r\nview_distance=20\r\n  fullscreen =1", 1,
         options_of(d.music_volume, d.effects_volume, d.mouse_sensitivity, 20, 1, 0)},
        {"a key of a later version is skipped", std::string(k_header) + "shadows = 2\n", 1, d},
        {"empty", "", 0, d},
        {"no header: someone else's file", "music_volume = 10\n", 0, d},
        {"another program's header", "[General]\nmusic_volume=10\n", 0, d},
        {"a value that is no number",
         std::string(k_header) + "music_volume = 10\nfullscreen = yes\n", 0, d},
        {"a line without '='", std::string(k_header) + "music_volume 10\n", 0, d},
        {"a key without a value", std::string(k_header) + "music_volume =\n", 0, d},
        {"a value with trailing junk", std::string(k_header) + "music_volume = 10x\n", 0, d},
        {"a number too long to be ours", std::string(k_header) + "music_volume = 99999999999\n", 0,
         d},
        {"a NUL byte", std::string(k_header) + std::string("music_volume = 1\0\n", 18), 0, d},
        {"larger than any file of ours",
         std::string(k_header) + "music_volume = 10\n" + std::string(OPTIONS_FILE_MAX, '#'), 0, d},
    };
    // Every case starts from the same nonsense values, so the checks show options_parse writes
    // every field on both outcomes.
    for (const Case &c : cases) {
        // Values 1 to 6 match no expected result, so a field the parser left alone would show up.
        PlayerOptions got = options_of(1, 2, 3, 4, 5, 6);
        // The return value is checked apart from the fields, because a refused file and an
        // accepted one can both end with the defaults.
        EXPECT_EQ(options_parse(c.text, &got), c.ours) << c.why;
        expect_options(got, c.want, c.why);
    }
}

// Whatever options_format produces must be accepted again and give the same six values.
TEST(PlayerOptionsFile, WhatIsWrittenReadsBackTheSame) {
    PlayerOptions written = options_of(30, 0, 375, 55, 1, 1);
    // Zeroed first, so a match can only come from the parsed text.
    PlayerOptions read = {};
    // ASSERT stops here, since comparing fields after a refused text would only repeat the
    // failure.
    ASSERT_EQ(options_parse(options_format(&written), &read), 1);
    expect_options(read, written, "round trip");
}

// Runs of blanks and other unusable bytes become one underscore, and leading or trailing ones are
// dropped. Path pieces vanish, so "../../etc/passwd" gives "etc_passwd". With no usable title, the
// executable's base name without extension or leading dot is used. With neither, the name is
// "game". The name is cut to 48 characters before ".cfg". The Kn case is split into two literals
// so the hex escape does not swallow the following "c".
TEST(PlayerOptionsFile, TheNameComesFromTheTitleOrTheExecutable) {
    struct Case {
        const char *title, *exe, *want;
    } cases[] = {
        {"Crypt of Flow", "/games/x.exe", "Crypt_of_Flow.cfg"},
        {"  Spaces  around ", "/x", "Spaces_around.cfg"},
        {"../../etc/passwd", "/x", "etc_passwd.cfg"},
        {"Kn\xe4"
         "ckebr\xf6t!",
         "/x", "Kn_ckebr_t.cfg"},
        {"", "/home/me/My Game.exe", "My_Game.cfg"},
        {"***", "/home/me/dungeon", "dungeon.cfg"},
        {"", "/home/me/.hidden", "hidden.cfg"},
        {"", "", "game.cfg"},
        {"???", "/", "game.cfg"},
        {"A123456789B123456789C123456789D123456789E123456789F123456789", "/x",
         "A123456789B123456789C123456789D123456789E1234567.cfg"},
    };
    // The message prints both inputs, since either one may decide the result.
    for (const Case &c : cases)
        EXPECT_EQ(options_file_name(c.title, c.exe), c.want) << c.title << " / " << c.exe;
}

// Sets or clears an environment variable for one test and restores it afterwards.
struct EnvironmentValue {
    // `old` keeps the prior value so the destructor can put it back.
    std::string name, old;
    // Kept apart from `old`, so a variable that was unset is unset again rather than left set to
    // "".
    int had;
    // A null `value` removes the variable for the test's duration.
    EnvironmentValue(const char *n, const char *value) : name(n) {
        const char *v = getenv(n);
        had = v != nullptr, old = v ? v : "";
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    // Undoes the constructor, so later cases and tests see the environment as it was.
    ~EnvironmentValue() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// XDG_CONFIG_HOME is used only when it is an absolute path. An unset, empty or relative one falls
// back to HOME/.config. If no absolute folder is found, the path is "", and no file is placed
// anywhere.
TEST(PlayerOptionsFile, LivesInTheUsersConfigFolder) {
    struct Case {
        const char *config, *home, *want;
    } cases[] = {
        {"/cfg", "/home/me", "/cfg/morvellantic/Quest.cfg"},
        {nullptr, "/home/me", "/home/me/.config/morvellantic/Quest.cfg"},
        {"", "/home/me", "/home/me/.config/morvellantic/Quest.cfg"},
        {"relative/cfg", "/home/me", "/home/me/.config/morvellantic/Quest.cfg"},
        {nullptr, nullptr, ""},
        {"relative", "also-relative", ""},
    };
    for (const Case &c : cases) {
        // Both guards live only for one iteration, so each case starts from the original
        // environment.
        EnvironmentValue config("XDG_CONFIG_HOME", c.config), home("HOME", c.home);
        EXPECT_EQ(options_path("Quest", "/x"), c.want)
            << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// The fixture supplies `dir`, a temporary folder for each test.
class PlayerOptionsOnDisk : public TempFolderTest {};

// Neither "config" nor "morvellantic" exists yet, so options_save must create the folders, and
// this test checks their permissions.
TEST_F(PlayerOptionsOnDisk, SavedIntoNewFoldersAndLoadedBack) {
    std::string path = dir + "/config/morvellantic/Quest.cfg";
    // options_save and options_load work on the global g_options, not on a passed record.
    g_options = options_of(40, 50, 200, 25, 0, 1);
    ASSERT_TRUE(options_save(path));
    struct stat folder = {};
    ASSERT_EQ(stat((dir + "/config/morvellantic").c_str(), &folder), 0);
    // Masking with 0777 keeps only the permission bits, which must allow only the owner.
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the options' folder is the user's own";
    // Reset first, so the later match proves the values came from the file.
    g_options = options_defaults();
    options_load(path);
    expect_options(g_options, options_of(40, 50, 200, 25, 0, 1), "loaded back");
    // A damaged file gives the defaults, and saving again mends it.
    ASSERT_TRUE(file_write_atomic(path.c_str(), "\x89PNG\r\n\x1a\n", 8));
    // The eight binary bytes lack the header, so the load is refused and the defaults are taken.
    options_load(path);
    expect_options(g_options, options_defaults(), "damaged");
    // Saving over the refused file must replace it with a readable one.
    g_options.music_volume = 90;
    ASSERT_TRUE(options_save(path));
    g_options = options_defaults();
    options_load(path);
    EXPECT_EQ(g_options.music_volume, 90);
    // No file yet: the defaults, and nothing is written by reading.
    g_options.music_volume = 5;
    options_load(dir + "/none/Quest.cfg");
    expect_options(g_options, options_defaults(), "missing");
    // -1 means the folder does not exist: options_load created nothing.
    EXPECT_EQ(path_size((dir + "/none").c_str()), -1);
    // The music key's offset equals the header's length, so the file begins with the header line
    // and the first key follows at once.
    EXPECT_EQ(read_all(path).find("music_volume = 90"), std::string(k_header).size())
        << "a plain text file, one key a line";
}

// `blocker` is a regular file, so no folder can be made under it and the save must fail.
TEST_F(PlayerOptionsOnDisk, AnUnwritableFolderFailsWithoutHarm) {
    std::string blocker = dir + "/file";
    ASSERT_TRUE(file_write_atomic(blocker.c_str(), "x", 1));
    g_options = options_defaults();
    EXPECT_FALSE(options_save(blocker + "/morvellantic/Quest.cfg"));
    // An empty path, as options_path gives when no folder is found, is refused too.
    EXPECT_FALSE(options_save(""));
    std::string kept;
    // The file that stood in the way must still hold its single byte.
    ASSERT_TRUE(file_read_whole(blocker.c_str(), 10, &kept));
    EXPECT_EQ(kept, "x");
}

// ---- Menus --------------------------------------------------------------------------------------

MenuInput key(MenuKey k) {
    // The fields are key, pointed item, clicked item and side, and -1 means no item, so this input
    // is only a key.
    return MenuInput{k, -1, -1, 0};
}

// A side of 0 is a click on the label, and -1 lowers a slider in the options test below.
MenuInput click(int item, int side) {
    return MenuInput{MENU_KEY_NONE, -1, item, side};
}

// Hovering: it lights the item but chooses nothing.
MenuInput point(int item) {
    return MenuInput{MENU_KEY_NONE, item, -1, 0};
}

// A menu opened and driven by `inputs`: the last choice and where the light ends.
struct Drive {
    // Only the choice from the last input is kept, since each step overwrites it.
    MenuChoice choice;
    int selected;
    // Starts at the defaults, and menu_step changes it for slider and switch items.
    PlayerOptions options;
};

// Each drive opens a fresh menu, so no selection carries over from another case.
Drive drive(MenuKind kind, std::initializer_list<MenuInput> inputs) {
    Drive d = {CHOICE_NONE, 0, options_defaults()};
    MenuState menu;
    menu_open(&menu, kind);
    for (const MenuInput &in : inputs) d.choice = menu_step(&menu, &in, &d.options);
    // Read after the last input: the item left lit.
    d.selected = menu.selected;
    return d;
}

// The expected indices show the items in order. Main is Start, Options, Quit. Pause is Resume,
// Restart, Options, Quit. Confirm is Yes, No. End is Play again, Quit. Up and down wrap in both
// directions. Back chooses on pause, confirm and options, but only lights the last item on main
// and end. A pointer outside the item range keeps the selection.
TEST(GameMenus, KeysPointerAndClicksMoveAndChoose) {
    struct Case {
        const char *why;
        MenuKind kind;
        std::initializer_list<MenuInput> inputs;
        MenuChoice choice;
        int selected;
    } cases[] = {
        {"Enter starts", MENU_MAIN, {key(MENU_KEY_ACCEPT)}, CHOICE_START, 0},
        {"down to Options",
         MENU_MAIN,
         {key(MENU_KEY_DOWN), key(MENU_KEY_ACCEPT)},
         CHOICE_OPTIONS,
         1},
        {"up wraps to Quit", MENU_MAIN, {key(MENU_KEY_UP), key(MENU_KEY_ACCEPT)}, CHOICE_QUIT, 2},
        {"down wraps to Start",
         MENU_MAIN,
         {key(MENU_KEY_DOWN), key(MENU_KEY_DOWN), key(MENU_KEY_DOWN)},
         CHOICE_NONE,
         0},
        {"Escape on the main menu only lights Quit",
         MENU_MAIN,
         {key(MENU_KEY_BACK)},
         CHOICE_NONE,
         2},
        {"left and right do nothing outside the options",
         MENU_MAIN,
         {key(MENU_KEY_RIGHT)},
         CHOICE_NONE,
         0},
        {"Escape resumes", MENU_PAUSE, {key(MENU_KEY_DOWN), key(MENU_KEY_BACK)}, CHOICE_RESUME, 1},
        {"Restart", MENU_PAUSE, {key(MENU_KEY_DOWN), key(MENU_KEY_ACCEPT)}, CHOICE_RESTART, 1},
        {"the pointer lights, Enter chooses",
         MENU_PAUSE,
         {point(3), key(MENU_KEY_ACCEPT)},
         CHOICE_QUIT,
         3},
        {"a pointer beyond the items changes nothing",
         MENU_PAUSE,
         {point(4), point(-1)},
         CHOICE_NONE,
         0},
        {"a click chooses at once", MENU_PAUSE, {click(2, 0)}, CHOICE_OPTIONS, 2},
        {"the quit question opens on No", MENU_CONFIRM, {key(MENU_KEY_ACCEPT)}, CHOICE_BACK, 1},
        {"Yes quits", MENU_CONFIRM, {key(MENU_KEY_UP), key(MENU_KEY_ACCEPT)}, CHOICE_QUIT, 0},
        {"Escape answers No", MENU_CONFIRM, {key(MENU_KEY_UP), key(MENU_KEY_BACK)}, CHOICE_BACK, 0},
        {"Play again", MENU_END, {key(MENU_KEY_ACCEPT)}, CHOICE_PLAY_AGAIN, 0},
        {"Escape at the end lights Quit", MENU_END, {key(MENU_KEY_BACK)}, CHOICE_NONE, 1},
        {"Escape leaves the options", MENU_OPTIONS, {key(MENU_KEY_BACK)}, CHOICE_BACK, 0},
        {"Back leaves the options",
         MENU_OPTIONS,
         {key(MENU_KEY_UP), key(MENU_KEY_ACCEPT)},
         CHOICE_BACK,
         OPTION_BACK},
        {"Enter on a slider changes nothing", MENU_OPTIONS, {key(MENU_KEY_ACCEPT)}, CHOICE_NONE, 0},
        {"right raises", MENU_OPTIONS, {key(MENU_KEY_RIGHT)}, CHOICE_CHANGED, 0},
        {"a click on a label only lights a slider", MENU_OPTIONS, {click(2, 0)}, CHOICE_NONE, 2},
    };
    // Choice and selection are checked apart, since one input may move the light without choosing.
    for (const Case &c : cases) {
        Drive d = drive(c.kind, c.inputs);
        EXPECT_EQ(d.choice, c.choice) << c.why;
        EXPECT_EQ(d.selected, c.selected) << c.why;
    }
}

// A key or a click on the value's left side moves a slider by one step of 10 for the volumes. A
// click on a switch, Enter or left flips it, and each change reports CHOICE_CHANGED.
TEST(GameMenus, TheOptionsChangeStepByStepWithinTheirRanges) {
    const PlayerOptions d = options_defaults();
    Drive up = drive(MENU_OPTIONS, {key(MENU_KEY_RIGHT)});
    EXPECT_EQ(up.options.music_volume, d.music_volume + 10);
    Drive down = drive(MENU_OPTIONS, {key(MENU_KEY_DOWN), click(1, -1)});
    EXPECT_EQ(down.choice, CHOICE_CHANGED);
    EXPECT_EQ(down.options.effects_volume, d.effects_volume - 10);
    Drive toggled = drive(MENU_OPTIONS, {click(OPTION_FULLSCREEN, 0)});
    EXPECT_EQ(toggled.choice, CHOICE_CHANGED);
    EXPECT_EQ(toggled.options.fullscreen, 1);
    Drive twice =
        drive(MENU_OPTIONS, {point(OPTION_MOUSE_ALWAYS), key(MENU_KEY_ACCEPT), key(MENU_KEY_LEFT)});
    EXPECT_EQ(twice.options.mouse_always, 0) << "Enter and left both flip a switch";

    struct Case {
        int item, direction, steps, want;
        // options_adjust returns nonzero only when the value changed, so a step past a bound must
        // return 0.
        int at_end; // 1: one more step changes nothing
        // A member pointer lets one loop check a different field per case.
        int32_t PlayerOptions::*field;
    } cases[] = {
        {OPTION_MUSIC_VOLUME, +1, 20, 100, 1, &PlayerOptions::music_volume},
        {OPTION_MUSIC_VOLUME, -1, 20, 0, 1, &PlayerOptions::music_volume},
        {OPTION_EFFECTS_VOLUME, -1, 3, 50, 0, &PlayerOptions::effects_volume},
        {OPTION_MOUSE_SENSITIVITY, +1, 40, 400, 1, &PlayerOptions::mouse_sensitivity},
        {OPTION_MOUSE_SENSITIVITY, -1, 40, 25, 1, &PlayerOptions::mouse_sensitivity},
        {OPTION_VIEW_DISTANCE, +1, 2, 40, 0, &PlayerOptions::view_distance},
        {OPTION_VIEW_DISTANCE, -1, 40, 15, 1, &PlayerOptions::view_distance},
    };
    for (const Case &c : cases) {
        PlayerOptions o = options_defaults();
        // Enough steps are taken to reach the bound from the defaults where at_end is 1. The
        // ranges are 0 to 100 for the volumes, 25 to 400 for sensitivity and a floor of 15 for
        // view distance.
        for (int i = 0; i < c.steps; i++) options_adjust(&o, c.item, c.direction);
        EXPECT_EQ(o.*c.field, c.want) << "item " << c.item;
        // At a bound the extra step must report no change, and inside the range it must report
        // one.
        EXPECT_EQ(options_adjust(&o, c.item, c.direction), !c.at_end) << "item " << c.item;
    }
    PlayerOptions o = options_defaults();
    // The Back item holds no value, so adjusting it changes nothing.
    EXPECT_EQ(options_adjust(&o, OPTION_BACK, 1), 0);
}

// Percent for volumes and sensitivity, "cells" for view distance, On or Off for switches, and ""
// for items without a value.
TEST(GameMenus, ValuesAreShownWithTheirUnits) {
    PlayerOptions o = options_of(70, 0, 125, 30, 1, 0);
    EXPECT_EQ(menu_item_value(MENU_OPTIONS, OPTION_MUSIC_VOLUME, &o), "70 %");
    EXPECT_EQ(menu_item_value(MENU_OPTIONS, OPTION_EFFECTS_VOLUME, &o), "0 %");
    EXPECT_EQ(menu_item_value(MENU_OPTIONS, OPTION_MOUSE_SENSITIVITY, &o), "125 %");
    EXPECT_EQ(menu_item_value(MENU_OPTIONS, OPTION_VIEW_DISTANCE, &o), "30 cells");
    EXPECT_EQ(menu_item_value(MENU_OPTIONS, OPTION_FULLSCREEN, &o), "On");
    EXPECT_EQ(menu_item_value(MENU_OPTIONS, OPTION_MOUSE_ALWAYS, &o), "Off");
    EXPECT_EQ(menu_item_value(MENU_OPTIONS, OPTION_BACK, &o), "");
    EXPECT_EQ(menu_item_value(MENU_PAUSE, 0, &o), "");
    EXPECT_STREQ(menu_item_label(MENU_PAUSE, 1), "Restart");
    // An index past the menu's items gives an empty label rather than a null pointer.
    EXPECT_STREQ(menu_item_label(MENU_PAUSE, 9), "");
    EXPECT_STREQ(menu_heading(MENU_CONFIRM), "Quit the game?");
}

// Checked at two window sizes, so the layout used for hit testing must match the one for drawing
// at both.
TEST(GameMenus, ThePointerFindsTheItemDrawnUnderIt) {
    for (MenuKind kind : {MENU_MAIN, MENU_PAUSE, MENU_OPTIONS, MENU_END})
        for (int size : {0, 1}) {
            // 800 × 600 and 1920 × 1080.
            int w = size ? 1920 : 800, h = size ? 1080 : 600;
            MenuLayout l = menu_layout(kind, w, h);
            for (int i = 0; i < menu_item_count(kind); i++) {
                // The middle of row i: for example, with top 200 and item_height 40, row 1 is
                // probed at y = 260. `side` starts at 7 so the checks prove menu_item_at writes
                // it.
                int y = (int)(l.top + (i + 0.5f) * l.item_height), side = 7;
                // 5 pixels inside the left edge counts as the label, side 0.
                EXPECT_EQ(menu_item_at(kind, w, h, (int)(l.left + 5), y, &side), i);
                EXPECT_EQ(side, 0) << "the label";
                // 5 pixels inside the right edge counts as the right of the value, side 1.
                EXPECT_EQ(menu_item_at(kind, w, h, (int)(l.left + l.width - 5), y, &side), i);
                EXPECT_EQ(side, 1) << "right of the value";
            }
            // 2 pixels below the last row must hit no item.
            int below = (int)(l.top + menu_item_count(kind) * l.item_height + 2);
            // A null side pointer is accepted when only the item is wanted.
            EXPECT_EQ(menu_item_at(kind, w, h, w / 2, below, nullptr), -1);
            EXPECT_EQ(menu_item_at(kind, w, h, w / 2, (int)l.top - 2, nullptr), -1);
            // Just left of the layout is outside every item, even at a row's height.
            EXPECT_EQ(menu_item_at(kind, w, h, (int)l.left - 2, (int)l.top + 5, nullptr), -1);
            EXPECT_GE(l.top, 0);
            // With `below` inside the window, every row is drawn on screen.
            EXPECT_LE(below, h) << "every item inside the window";
        }
}

// ---- Texts --------------------------------------------------------------------------------------

float one_per_byte(const std::string &line, const void *) {
    // Every byte counts one unit, so the test widths are character counts. The context pointer is
    // not used.
    return (float)line.size();
}

// Runs of blanks collapse to one and leading blanks are dropped. CRLF becomes LF, and existing
// line breaks stay. A line may fill the width exactly: "one two" fits in 7. A word longer than the
// width is cut every `width` characters, so "abcdefghij" at 4 gives "abcd", "efgh", "ij".
TEST(GameTexts, WrappedAtBlanksAndCutWhenAWordIsTooLong) {
    struct Case {
        const char *text;
        float width;
        const char *want;
    } cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"one two three", 7, "one two\nthree"},
        {"one two three", 13, "one two three"},
        {"one  two   three", 8, "one two\nthree"},
        {"first\nsecond line", 20, "first\nsecond line"},
        {"crlf\r\nline", 20, "crlf\nline"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"a abcdefgh", 4, "a\nabcd\nefgh"},
        {"  lead", 10, "lead"},
    };
    // No context is needed by one_per_byte, so null is passed.
    for (const Case &c : cases)
        EXPECT_EQ(text_wrap(c.text, c.width, one_per_byte, nullptr), c.want) << c.text;
}

} // namespace
