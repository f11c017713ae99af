// Pixel maps of the 29 object icons. Each map is 16 rows of 16 palette letters; '.' lets the
// grass ground show through. A few icons are built from others (turned gates, the blue portal)
// so that related objects keep the same drawing.
#include "payloads/icon_art.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// ---- palette ----------------------------------------------------------------------------------

struct PaletteEntry {
    // Matched by palette_find. The letters '.' and ' ' never reach the palette because draw_map
    // skips them before looking anything up.
    char letter;    // letter used in the pixel maps
    // Blended into the icon at full coverage, so only its own alpha can let the ground beneath
    // show through. The half-transparent 'a' lamp glow, with alpha 150, is the one entry where
    // this happens.
    GenColor color; // colour painted over the ground
};

// Searched front to back by palette_find, and the first matching letter wins. If a map uses a
// letter missing here, draw_map fails and icon_art_render returns an empty image. Letters must
// therefore be added here before they are used in any map or remap string.
static const PaletteEntry k_palette[] = {
    {'k', {24, 20, 18, 255}},    // outline, near black
    {'w', {250, 250, 244, 255}}, // white
    {'g', {22, 82, 24, 255}},    // foliage, dark
    {'G', {44, 134, 38, 255}},   // foliage
    {'l', {126, 200, 78, 255}},  // foliage, lit
    {'h', {40, 104, 34, 255}},   // shadow on the grass
    {'b', {122, 76, 36, 255}},   // bark
    {'B', {70, 42, 20, 255}},    // dark wood
    {'o', {204, 152, 86, 255}},  // light wood
    {'O', {156, 104, 52, 255}},  // wood
    {'s', {200, 200, 206, 255}}, // light stone / steel
    {'S', {140, 142, 150, 255}}, // stone
    {'d', {82, 82, 92, 255}},    // dark stone, mortar
    {'r', {222, 32, 30, 255}},   // red
    {'R', {130, 12, 14, 255}},   // dark red
    {'m', {255, 132, 120, 255}}, // pale red glow
    {'y', {255, 226, 70, 255}},  // yellow
    {'Y', {196, 146, 28, 255}},  // gold shade
    {'f', {255, 140, 20, 255}},  // flame orange
    {'c', {46, 104, 236, 255}},  // blue
    {'n', {18, 36, 128, 255}},   // dark blue
    {'C', {150, 210, 255, 255}}, // pale blue glow
    {'p', {236, 188, 150, 255}}, // skin
    {'x', {156, 150, 142, 255}}, // fur
    {'X', {90, 86, 82, 255}},    // dark fur
    {'e', {218, 194, 146, 255}}, // sandstone
    {'E', {164, 138, 98, 255}},  // sandstone shade
    {'u', {122, 60, 170, 255}},  // purple cloth
    {'a', {255, 248, 170, 150}}, // lamp glow, half transparent
    {'t', {150, 112, 66, 255}},  // trodden earth
};

// ---- pixel maps -------------------------------------------------------------------------------

using Art = const char *const[16];

// clang-format off
static Art k_weed = {
    "................",
    "..l.........l...",
    ".lh........lh...",
    "..h..l......h...",
    "....lh..........",
    "....h.......l...",
    "...........lh...",
    ".l..........h...",
    "lh.....l........",
    ".h....lh.....l..",
    "......h.....lh..",
    "..l..........h..",
    ".lh......l......",
    "..h.....lh....l.",
    "........h....lh.",
    "..............h.",
};

// The bottom row of 'h' lays a darker shadow strip onto the grass, as most maps below do.
static Art k_tree = {
    "................",
    ".....gggggg.....",
    "...ggGGGGGGgg...",
    "..gGGlGGGGlGGg..",
    "..gGlllGGGGGGg..",
    ".gGGGlGGGGGlGGg.",
    ".gGGGGGGGlllGGg.",
    ".gGlGGGGGGlGGGg.",
    ".gllGGGlGGGGGGg.",
    "..gGGGGGGGGGGg..",
    "..ggGGGGGlGGgg..",
    "....ggGGGGgg....",
    "......gbBg......",
    ".......bB.......",
    "......bbbB......",
    "....hhhhhhhh....",
};

static Art k_wall = {
    "................",
    "................",
    "wwwwwwwwwwwwwwww",
    "ssssdsssssssdsss",
    "SSSSdSSSSSSSdSSS",
    "dddddddddddddddd",
    "sssssssdssssssss",
    "SSSSSSSdSSSSSSSS",
    "dddddddddddddddd",
    "ssssdsssssssdsss",
    "SSSSdSSSSSSSdSSS",
    "dddddddddddddddd",
    "sssssssdssssssss",
    "SSSSSSSdSSSSSSSS",
    "dddddddddddddddd",
    "hhhhhhhhhhhhhhhh",
};

static Art k_wall_battlement = {
    "................",
    ".dddd.dddd.dddd.",
    ".deEd.deEd.deEd.",
    ".dEEd.dEEd.dEEd.",
    "dddddddddddddddd",
    "deeeeeEdeeeeeeEd",
    "deEEEEEdeEEEEEEd",
    "dddddddddddddddd",
    "deeEdeeeeeeEdeEd",
    "dEEEdeEEEEEEdEEd",
    "dddddddddddddddd",
    "deeeeeEdeeeeeeEd",
    "deEEEEEdeEEEEEEd",
    "dddddddddddddddd",
    "hhhhhhhhhhhhhhhh",
    "................",
};

static Art k_start = {
    "................",
    "....kkkkkkkk....",
    "...kwwwwwwwwk...",
    "..kwwkkkkkkwwk..",
    "..kwwk....kkk...",
    "..kwwk..........",
    "..kwwwkkkkk.....",
    "...kwwwwwwwwk...",
    ".....kkkkkwwwk..",
    "..........kwwk..",
    "...kkk....kwwk..",
    "..kwwkkkkkkwwk..",
    "...kwwwwwwwwk...",
    "....kkkkkkkk....",
    "................",
    "................",
};

static Art k_lifepack = {
    "................",
    ".....wwwwww.....",
    ".....wrrrrw.....",
    ".....wrrrrw.....",
    ".....wrrrrw.....",
    ".wwwwwrrrrwwwww.",
    ".wrrrrrrrrrrrrw.",
    ".wrrrrrrrrrrrrw.",
    ".wrrrrrrrrrrrrw.",
    ".wrrrrrrrrrrrrw.",
    ".wwwwwrrrrwwwww.",
    ".....wrrrrw.....",
    ".....wrrrrw.....",
    ".....wrrrrw.....",
    ".....wwwwww.....",
    "................",
};

static Art k_spikes = {
    "................",
    "..w....w....w...",
    "..w....w....w...",
    ".wsd..wsd..wsd..",
    ".wsd..wsd..wsd..",
    "wssddwssddwssdd.",
    "SSSddSSSddSSSdd.",
    "hhhhhhhhhhhhhhh.",
    "...w....w....w..",
    "...w....w....w..",
    "..wsd..wsd..wsd.",
    "..wsd..wsd..wsd.",
    ".wssddwssddwssdd",
    ".SSSddSSSddSSSdd",
    ".hhhhhhhhhhhhhhh",
    "................",
};

static Art k_bomb = {
    "...........y....",
    "..........yfy...",
    "...........y....",
    "..........B.....",
    ".........B......",
    "......kkBkk.....",
    "....kkkkkkkkk...",
    "...kkkdkkkkkkk..",
    "..kkkdwdkkkkkkk.",
    "..kkkkdkkkkkkkk.",
    "..kkkkkkkkkkkkk.",
    "..kkkkkkkkkkkkk.",
    "...kkkkkkkkkkk..",
    "....kkkkkkkkk...",
    "......kkkkk.....",
    "....hhhhhhhh....",
};

static Art k_wolf = {
    "................",
    "................",
    "...X.X..........",
    "...XxX..........",
    "..XxxxX.........",
    ".XxkxxxXXXXXXX..",
    "kxxxxxxxxxxxxxX.",
    ".XXxwxxxxxxxxxxX",
    "...XwxxxxxxxxxXx",
    "....xxxxxxxxxX.X",
    "....XxX...XxX...",
    "....Xx.....Xx...",
    "....Xx.....Xx...",
    "...XX.....XX....",
    "...hhhhhhhhhh...",
    "................",
};

static Art k_bush = {
    "................",
    "................",
    "................",
    "......ggg.......",
    "....ggGGGgggg...",
    "...gGGlGGgGGGg..",
    "..gGlllGrGGlGGg.",
    ".gGGlGGGGGlllGg.",
    ".gGrGGGlGGGlGGGg",
    ".gGGGGlllGrGGGGg",
    ".gGlGGGlGGGGlGGg",
    "..gGGrGGGGGlllg.",
    "..ggGGGGrGGGGgg.",
    "....gggggggggg..",
    "...hhhhhhhhhhhh.",
    "................",
};

static Art k_knight = {
    "..............w.",
    "......kkkk....s.",
    ".....kssssk...s.",
    ".....kdkkdk...s.",
    ".....kssssk...s.",
    "......kSSk....s.",
    "...kkkssssskkYYY",
    "..krrrksSSSSkkBk",
    "..krwrksSSSSk.k.",
    "..kwwwksSSSSk...",
    "..krwrkkkkkkk...",
    "...krk.kSkSk....",
    "....k..kSkSk....",
    "......kkS.kSk...",
    "......kkk.kkk...",
    "................",
};

static Art k_dark_knight = {
    ".w..............",
    "wsw..Y....Y.....",
    ".s...YkkkkY.....",
    ".s...kddddk.....",
    ".s...kyddyk.....",
    ".s...kddddk.....",
    ".s....kddk......",
    ".pkkkddddddkkk..",
    ".Bkdkduyyudkccck",
    ".Bk.kduYYudkcCck",
    ".Bk.kduuuudkccck",
    ".B..kdddddkkcck.",
    ".B...kd.dk..kk..",
    ".B...kd.dk......",
    ".B..kkk.kkk.....",
    "................",
};

static Art k_palm = {
    "................",
    "...ggg....ggg...",
    "..gGGGg..gGGGg..",
    ".gGlGGGggGGGlGg.",
    "gGl..lGGGGl..lGg",
    "gG..gGlBBlGg..Gg",
    "g..gGG.BB.GGg..g",
    "..gG...Ob...Gg..",
    ".gG....oO....Gg.",
    ".......Oo.......",
    "........oO......",
    "........Oo......",
    "........oO......",
    ".......oO.......",
    "......oOOb......",
    ".....hhhhhh.....",
};

// Drawn by two recipes: as-is for the end icon (13), and recoloured through the remap string for
// the beamer (14). Changing this map changes both icons.
static Art k_portal = {
    "................",
    ".....RRRRRR.....",
    "...RRrrrrrrRR...",
    "..RrrmmmmmmrrR..",
    "..RrmRRRRRRmrR..",
    ".RrmRrrrrrrRmrR.",
    ".RrmRrmmmmrRmrR.",
    ".RrmRrmwwmrRmrR.",
    ".RrmRrmwwmrRmrR.",
    ".RrmRrmmmmrRmrR.",
    ".RrmRrrrrrrRmrR.",
    "..RrmRRRRRRmrR..",
    "..RrrmmmmmmrrR..",
    "...RRrrrrrrRR...",
    ".....RRRRRR.....",
    "................",
};

static Art k_chest = {
    "................",
    "................",
    "...kkkkkkkkkk...",
    "..kooYooooYook..",
    ".koOOYOOOOYOOok.",
    ".kOOOYOOOOYOOOk.",
    ".kkkkYkkkkYkkkk.",
    ".kYYYYYyyYYYYYk.",
    ".kOOOYOkkOYOOOk.",
    ".kOOOYOykOYOOOk.",
    ".kOOOYOOOOYOOOk.",
    ".kBBBYBBBBYBBBk.",
    ".kkkkkkkkkkkkkk.",
    "..hhhhhhhhhhhh..",
    "................",
    "................",
};

static Art k_sign = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kooooooooooook.",
    ".koBBBBoBBBBook.",
    ".kooooooooooook.",
    ".koBBoBBBBBoBok.",
    ".kooooooooooook.",
    ".koBBBBBoBBBook.",
    ".kooooooooooook.",
    ".kOOOOOOOOOOOOk.",
    ".kkkkkkbbkkkkkk.",
    ".......bB.......",
    ".......bB.......",
    ".......bB.......",
    "......bbbB......",
    ".....hhhhhh.....",
};

static Art k_lamp = {
    "......kkkk......",
    ".....kkkkkk.....",
    "....akyyyyka....",
    "...aakyyyykaa...",
    "....akyyyyka....",
    ".....kkkkkk.....",
    ".......kd.......",
    ".......kd.......",
    ".......kd.......",
    ".......kd.......",
    ".......kd.......",
    ".......kd.......",
    ".......kd.......",
    "......kkdd......",
    ".....kkkddd.....",
    "....hhhhhhhh....",
};

static Art k_torch = {
    ".......r........",
    "......rfr.......",
    ".....rffr.r.....",
    ".....rfyfrf.....",
    "....rfyyyfr.....",
    "....rfywyfr.....",
    ".....rfyfr......",
    ".....kYYYk......",
    "......kbk.......",
    "......obB.......",
    "......obB.......",
    "......obB.......",
    "......obB.......",
    "....ddobBdd.....",
    "...dSsSSSsSd....",
    "....hhhhhhhh....",
};

static Art k_key = {
    "................",
    "................",
    "................",
    "..kkkk..........",
    ".kyyyyk.........",
    "kyykkyyk........",
    "kyk..kykkkkkkkk.",
    "kyk..kyyyyyyyyyk",
    "kyykkyyYYYYYYYYk",
    ".kyyyykkkkYkkYk.",
    "..kkkk....YkkYk.",
    "..........kk.kk.",
    "................",
    "................",
    "................",
    "................",
};

// Closed gate between two stone posts, leaves of planks held by iron bands.
static Art k_gate_closed = {
    "................",
    ".d............d.",
    "dsd..........dsd",
    "dSdkkkkkkkkkkdSd",
    "dSdoOoOkkOoOodSd",
    "dSdddddkkdddddSd",
    "dSdoOoOkkOoOodSd",
    "dSdoOoOkkOoOodSd",
    "dSdoOoOkkOoOodSd",
    "dSdoOoOkkOoOodSd",
    "dSdddddkkdddddSd",
    "dSdoOoOkkOoOodSd",
    "dSdoOoOkkOoOodSd",
    "dSdkkkkkkkkkkdSd",
    "dddhhhhhhhhhhddd",
    "................",
};

// The same gate with its leaves swung back against the posts and the way open.
static Art k_gate_open = {
    "................",
    ".d............d.",
    "dsd..........dsd",
    "dSdk........kdSd",
    "dSdOk.tttt.kOdSd",
    "dSdOk.tEtt.kOdSd",
    "dSddk.tttt.kddSd",
    "dSdOk.ttEt.kOdSd",
    "dSdOk.tttt.kOdSd",
    "dSdOk.tttE.kOdSd",
    "dSdOk.tttt.kOdSd",
    "dSddk.tEtt.kddSd",
    "dSdOk.tttt.kOdSd",
    "dSdk..tttt..kdSd",
    "dddh..tttt..hddd",
    "................",
};

// An overlay, not a base: it is 8 wide and 9 tall. It ends with nullptr because draw_map reads
// rows until a null entry and takes each row's width from its own length. Overlays are never
// turned, so recipes 20 and 21 each give their own corner for it.
static const char *const k_padlock[] = {
    "..ssss..",
    ".sk..ks.",
    ".s....s.",
    "kkkkkkkk",
    "kyyyyyYk",
    "kyyykyYk",
    "kyyykYYk",
    "kYYYYYYk",
    "kkkkkkkk",
    nullptr,
};

static Art k_fence = {
    "................",
    ".kk....kk....kk.",
    ".ob....ob....ob.",
    ".ob....ob....ob.",
    "oooooooooooooooo",
    "OOOOOOOOOOOOOOOO",
    "BBBBBBBBBBBBBBBB",
    ".ob....ob....ob.",
    ".ob....ob....ob.",
    "oooooooooooooooo",
    "OOOOOOOOOOOOOOOO",
    "BBBBBBBBBBBBBBBB",
    ".ob....ob....ob.",
    ".ob....ob....ob.",
    ".hh....hh....hh.",
    "................",
};

// A plank wall running north to south: boards across, dark beams along both edges.
static Art k_wood_wall = {
    "...kkkkkkkkkk...",
    "...kBooooooBk...",
    "...kBOOOOOOBk...",
    "...kBbbbbbbBk...",
    "...kBooooooBk...",
    "...kBOOOOOOBk...",
    "...kBbbbbbbBk...",
    "...kBooooooBk...",
    "...kBOOOOOOBk...",
    "...kBbbbbbbBk...",
    "...kBooooooBk...",
    "...kBOOOOOOBk...",
    "...kBbbbbbbBk...",
    "...kBooooooBk...",
    "...kkkkkkkkkkh..",
    "....hhhhhhhhhh..",
};

static Art k_pole = {
    "................",
    "......kkkk......",
    ".....keooek.....",
    ".....kOeeOk.....",
    ".....kbOObk.....",
    ".....kobbBk.....",
    ".....kobbBk.....",
    ".....kBBBBk.....",
    ".....kobbBk.....",
    ".....kobbBk.....",
    ".....kobbBk.....",
    ".....kBBBBk.....",
    ".....kobbBk.....",
    ".....kobbBk.....",
    ".....kkkkkkh....",
    "......hhhhhh....",
};

static Art k_crate = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".koooooooooooOk.",
    ".koBBBBBBBBooOk.",
    ".koBOOOOOOooBOk.",
    ".koBOOOOOooOBOk.",
    ".koBOOOOooOBBOk.",
    ".koBOOOooOOBBOk.",
    ".koBOOooOOOBBOk.",
    ".koBOooOOOOBBOk.",
    ".koBooOOOOOBBOk.",
    ".koooooooooooOk.",
    ".kOOOOOOOOOOOOk.",
    ".kkkkkkkkkkkkkk.",
    "..hhhhhhhhhhhhhh",
    "................",
};

static Art k_stone_block = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwsk.",
    ".kwssssssssssdk.",
    ".kwsssssSssssdk.",
    ".kwssssSsssssdk.",
    ".kwsssSSsssssdk.",
    ".kwssssSssssSdk.",
    ".kwsssssssssSdk.",
    ".kwssssssssSsdk.",
    ".kwsssssssSssdk.",
    ".kwssssssssssdk.",
    ".kSdddddddddddk.",
    ".kkkkkkkkkkkkkk.",
    "..hhhhhhhhhhhhhh",
    "................",
};
// clang-format on

// ---- recipes ----------------------------------------------------------------------------------

struct IconRecipe {
    // Must have at least 16 entries of exactly 16 letters each, which base_is_square checks before
    // drawing. The Art type supplies exactly 16, with no terminator.
    const char *const *base;    // 16 x 16 pixel map
    // Applies only to the base. The overlay is always drawn unturned at overlay_x and overlay_y.
    int turned;                 // 1 = base turned a quarter clockwise (north-south variants)
    // Row list ending in nullptr. Its rows may be narrower than 16, and its size is not checked.
    const char *const *overlay; // smaller map drawn over the base, or null
    // Pixel offset in the finished icon. It is read only when overlay is non-null. For recipe 20
    // the 8 x 9 padlock covers columns 4 to 11 and rows 5 to 13.
    int overlay_x, overlay_y;   // its top-left corner
    // Letters are taken two at a time, from then to. With "RnrcmC", dark red becomes dark blue,
    // red becomes blue, and the pale red glow becomes the pale blue glow. A trailing odd letter is
    // ignored.
    const char *remap;          // pairs "fromto..." of palette letters, or null
};

// Indexed directly by icon number, so entry order must match the numbers in the trailing comments
// that other code passes in. Two recipes can share one map and differ only in being turned,
// overlaid or remapped, which keeps related objects drawn alike.
static const IconRecipe k_recipes[ICON_COUNT] = {
    {k_weed, 0, nullptr, 0, 0, nullptr},            // 0 weed
    {k_tree, 0, nullptr, 0, 0, nullptr},            // 1 tree
    {k_wall, 0, nullptr, 0, 0, nullptr},            // 2 wall
    {k_wall_battlement, 0, nullptr, 0, 0, nullptr}, // 3 wall II
    {k_start, 0, nullptr, 0, 0, nullptr},           // 4 start
    {k_lifepack, 0, nullptr, 0, 0, nullptr},        // 5 lifepack
    {k_spikes, 0, nullptr, 0, 0, nullptr},          // 6 prick
    {k_bomb, 0, nullptr, 0, 0, nullptr},            // 7 bomb
    {k_wolf, 0, nullptr, 0, 0, nullptr},            // 8 wolf
    {k_bush, 0, nullptr, 0, 0, nullptr},            // 9 bush
    {k_knight, 0, nullptr, 0, 0, nullptr},          // 10 knight
    {k_dark_knight, 0, nullptr, 0, 0, nullptr},     // 11 knight II
    {k_palm, 0, nullptr, 0, 0, nullptr},            // 12 palm
    {k_portal, 0, nullptr, 0, 0, nullptr},          // 13 end
    {k_portal, 0, nullptr, 0, 0, "RnrcmC"},         // 14 beamer
    {k_chest, 0, nullptr, 0, 0, nullptr},           // 15 treasure
    {k_sign, 0, nullptr, 0, 0, nullptr},            // 16 message
    {k_lamp, 0, nullptr, 0, 0, nullptr},            // 17 lamp
    {k_torch, 0, nullptr, 0, 0, nullptr},           // 18 flare
    {k_key, 0, nullptr, 0, 0, nullptr},             // 19 key
    {k_gate_closed, 0, k_padlock, 4, 5, nullptr},   // 20 locked gate w/e
    {k_gate_closed, 1, k_padlock, 4, 4, nullptr},   // 21 locked gate n/s
    {k_gate_open, 0, nullptr, 0, 0, nullptr},       // 22 gate w/e
    {k_gate_open, 1, nullptr, 0, 0, nullptr},       // 23 gate n/s
    {k_fence, 0, nullptr, 0, 0, nullptr},           // 24 wood wall w/e
    {k_wood_wall, 0, nullptr, 0, 0, nullptr},       // 25 wood wall n/s
    {k_pole, 0, nullptr, 0, 0, nullptr},            // 26 wood pole
    {k_crate, 0, nullptr, 0, 0, nullptr},           // 27 wood box
    {k_stone_block, 0, nullptr, 0, 0, nullptr},     // 28 stone box
};

// ---- drawing ----------------------------------------------------------------------------------

static const GenColor *palette_find(char letter) {
    // Linear scan over the palette, returning a pointer into the static table. The pointer stays
    // valid for the whole program, and nullptr means the letter has no colour.
    for (const PaletteEntry &entry : k_palette)
        if (entry.letter == letter) return &entry.color;
    return nullptr;
}

// Returns the first pair whose from-letter matches, without chaining. For example, 'r' under
// "RnrcmC" skips the pair "Rn", matches "rc" and returns 'c'. It never goes on to remap 'c' again.
static char remap_letter(const char *remap, char letter) {
    // A null remap makes the loop condition false at once, so the letter comes back unchanged. The
    // p[1] test stops before a lone trailing letter.
    for (const char *p = remap; p && p[0] && p[1]; p += 2)
        if (p[0] == letter) return p[1];
    // No pair matched, so the letter stands as written.
    return letter;
}

// Small deterministic hash for the grass speckles, so every build draws the same ground.
static uint32_t speckle_hash(uint32_t x, uint32_t y, uint32_t seed) {
    // All arithmetic is unsigned 32-bit and wraps, so the result depends only on the three inputs.
    // The same seed and position always give the same speckle.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    // Two xor-shift and multiply rounds mix the high bits into the low ones. The low bits matter
    // most, because the caller keeps only the value modulo 16.
    h = (h ^ (h >> 13)) * 1274126177u;
    // Final xor-shift folds the top half into the bottom half before the caller takes the value
    // modulo 16.
    return h ^ (h >> 16);
}

// Overwrites every pixel of the rectangle with no blending. The coordinates fed to the hash are
// absolute image positions, so the same seed placed at a different offset gives a different
// pattern. icon_art_render seeds with the icon number, and the app icon uses its own seed.
void icon_grass_fill(GenImage *image, int left, int top, int width, int height, uint32_t seed) {
    // Three close greens. Speckles vary only the shade of the grass, never its hue.
    const GenColor base = {80, 156, 56, 255}, dark = {66, 138, 46, 255}, light = {98, 172, 66, 255};
    // Loop bounds are exclusive, so a width or height of zero or below draws nothing.
    for (int y = top; y < top + height; y++) {
        for (int x = left; x < left + width; x++) {
            // Negative coordinates wrap when cast to unsigned, which still gives a fixed value.
            uint32_t h = speckle_hash(uint32_t(x), uint32_t(y), seed) % 16;
            // Hash values 0 to 2 give dark, 3 to 4 give light and 5 to 15 give base. That is about
            // 3, 2 and 11 pixels in every 16.
            gen_image_set(image, x, y, h < 3 ? dark : (h < 5 ? light : base));
        }
    }
}

// Paints one pixel map; a letter without a palette colour is a mistake in the map.
static int draw_map(GenImage *image, const char *const *rows, int left, int top, int turned,
                    const char *remap) {
    // Draws until the first null row, so callers must end the row list with nullptr.
    for (int y = 0; rows[y]; y++) {
        // Each row is measured on its own, which lets overlays be narrower than 16 and rows differ
        // in length.
        int width = int(std::strlen(rows[y]));
        for (int x = 0; x < width; x++) {
            // The remap is applied before the transparency test. A pair that mapped '.' to a
            // colour would therefore paint the ground too.
            char letter = remap_letter(remap, rows[y][x]);
            // '.' and ' ' leave the pixel underneath untouched, which is usually grass and
            // sometimes the base under an overlay.
            if (letter == '.' || letter == ' ') continue;
            const GenColor *color = palette_find(letter);
            // On an unknown letter the image is left half painted. The caller checks for -1 and
            // throws the image away.
            if (!color) {
                // The message names the letter after remapping, with the row index counted from
                // the top of this map.
                std::fprintf(stderr, "ICONART: unknown letter '%c' in row %d\n", letter, y);
                // Stops at the first bad letter, so later mistakes in the same map are reported
                // only once this one is corrected.
                return -1;
            }
            // A quarter turn clockwise maps (x, y) to (15 - y, x).
            int px = turned ? ICON_SIZE - 1 - (top + y) : left + x;
            // When turned, left and x give the row, which matches a quarter turn only for a
            // 16-wide map drawn at the origin. icon_art_render passes turned only for the base,
            // with left and top both 0.
            int py = turned ? left + x : top + y;
            // Full coverage. Later maps simply paint over earlier ones, except where the colour's
            // own alpha, such as 'a', lets them show through.
            gen_image_blend(image, px, py, *color, 255);
        }
    }
    // 0 means every letter of the map was found and drawn.
    return 0;
}

// Reads exactly ICON_SIZE entries and never looks for a terminator. This is why it suits the
// fixed-size Art arrays and not the overlays.
static int base_is_square(const char *const *rows) {
    // A null row or any length other than 16 rejects the whole map, before anything is drawn.
    for (int y = 0; y < ICON_SIZE; y++)
        if (!rows[y] || std::strlen(rows[y]) != size_t(ICON_SIZE)) return 0;
    // 1 means all 16 rows hold exactly 16 letters.
    return 1;
}

// Returns an empty image on a bad number, a malformed base or an unknown letter. The app icon
// detects this by checking width against ICON_SIZE.
GenImage icon_art_render(int number) {
    // Numbers outside 0 to ICON_COUNT - 1 return an empty image with no message.
    if (number < 0 || number >= ICON_COUNT) return GenImage();
    const IconRecipe &recipe = k_recipes[number];
    // Checked first so that draw_map never reads past the end of a short row list.
    if (!base_is_square(recipe.base)) {
        // The message names the icon number, not the map, so a map shared by two recipes is
        // reported by whichever number is rendered first.
        std::fprintf(stderr, "ICONART: icon %d is not 16 x 16\n", number);
        return GenImage();
    }
    // Opaque black start. The grass fill on the next line overwrites every pixel of it.
    GenImage image = gen_image_make(ICON_SIZE, ICON_SIZE, {0, 0, 0, 255});
    // Seeded with the icon number, so icons 13 and 14 share a drawing but still get different
    // speckles on their ground.
    icon_grass_fill(&image, 0, 0, ICON_SIZE, ICON_SIZE, uint32_t(number));
    // Copies the 16 row pointers into a list one longer, ending in nullptr, because draw_map stops
    // only at a null row.
    const char *rows[ICON_SIZE + 1];
    for (int y = 0; y < ICON_SIZE; y++) rows[y] = recipe.base[y];
    // The terminator makes draw_map stop after the 16 rows that base_is_square has already
    // checked.
    rows[ICON_SIZE] = nullptr;
    // The base is remapped and possibly turned. An unknown letter discards the whole icon.
    if (draw_map(&image, rows, 0, 0, recipe.turned, recipe.remap) != 0) return GenImage();
    // The overlay is drawn after the base so it covers it, always unturned and never remapped.
    if (recipe.overlay &&
        draw_map(&image, recipe.overlay, recipe.overlay_x, recipe.overlay_y, 0, nullptr) != 0)
        return GenImage();
    // A 16 x 16 opaque icon with the ground showing wherever a map left '.'.
    return image;
}
