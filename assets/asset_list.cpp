// Entry names of Data.dat. The order is the one the game's archives have always had: the
// files were added folder by folder, which explains "metallic03/" in the middle of the list.
#include "assets/asset_list.h"

#include <algorithm>

// ---- tables -----------------------------------------------------------------------------------

static const char *const k_before_glyphs[] = {
    "Morvellantic.png",
    "anim_wolf_1.x",
    "Blood.png",
    "Blur.hlsl",
    "bomb.jpg",
    "bomb.x",
    "Box.x",
    "Burg.jpg",
    "Burg.x",
    "Burn.jpg",
    "bush.x",
    "Bush1.jpg",
    "Bush2.jpg",
    "BW.hlsl",
    "Cube.x",
    "evil-swordman-attack-Optimized.x",
    "evil-swordman-die-Optimized.x",
    "evil-swordman-Optimized.x",
    "evil-swordman_grp.jpg",
    "Fire0.jpg",
    "FireStones.jpg",
    "FireStones.x",
    "flare.jpg",
    "flare.x",
    "fog.png",
    "ground-tex.jpg",
    "ground-tex2.jpg",
    "info2.png",
    "key.jpg",
    "key.x",
    "Lager.jpg",
    "Lamp.jpg",
    "Lamp.x",
    "life.png",
    "LifeBar.png",
    "LifeBar2.png",
};

// Entries that follow the glyph folder; asset_entry_names copies them in exactly this order with
// the "data/" prefix and never sorts them, so this order is the archive order.
static const char *const k_after_glyphs[] = {
    "Palm.x",
    "Palm_01.jpg",
    "plane.x",
    "Post_RadialBlur.hlsl",
    "POST_WATER_EFFECT.hlsl",
    "PSPs_oldscool.hlsl",
    "PSPs_sharp.hlsl",
    "PS_block_waves.hlsl",
    "OB.x",
    "Ostrabinde.png",
    "Schatztrue-Anim-Optimized.x",
    "Schatztrue-Optimized.x",
    "Schatztrue_grp.jpg",
    "shield.jpg",
    "shield.x",
    "Spikes.jpg",
    "Spikes.x",
    "Stonebox.jpg",
    "swordman-die-Optimized.x",
    "swordman-fight-Optimized.x",
    "swordman-fight2-Optimized.x",
    "swordman-hands-up-Optimized.x",
    "swordman-hit-Optimized.x",
    "swordman-Optimized.x",
    "swordman_grp.jpg",
    "text.jpg",
    "Tex_Wolf.jpg",
    "TEX_wolf2.jpg",
    "ToolTip.PNG",
    "Tor.jpg",
    "Tor.x",
    "Tree-Complex-Bird-Optimized.x",
    "Tree-Complex-Bird.jpg",
    "Tree-Complex-Dead-Optimized.x",
    "Tree-Complex-Dead.jpg",
    "Tree-Complex-Optimized.x",
    "Tree-Complex.jpg",
    "tree02.x",
    "tree51.x",
    "TreeTexture2.jpg",
    "wall2.jpg",
    "wappen.jpg",
    "wappen.x",
    "woodbox.jpg",
    "Woodwall.jpg",
    "Woodwall.x",
    "Woodwall2.x",
};

// Glyph codes above the printable ASCII range, appended after 32..126. All are below 0x800, so
// gen_utf8 turns each into a two-byte UTF-8 sequence when its image is rendered.
static const int k_extra_glyphs[] = {167, 172, 178, 179, 196, 214, 220, 223, 228, 246, 252};

// ---- lists ------------------------------------------------------------------------------------

std::vector<int> asset_glyph_codes() {
    std::vector<int> codes;
    // Printable ASCII, 32 (space) through 126: 95 codes, which together with the 11 extra codes
    // make the 106 glyph images.
    for (int c = 32; c <= 126; c++) codes.push_back(c);
    codes.insert(codes.end(), std::begin(k_extra_glyphs), std::end(k_extra_glyphs));
    return codes;
}

std::vector<std::string> asset_entry_names() {
    // The folder entry itself comes first, ahead of every file under it.
    std::vector<std::string> names = {"data/"};
    for (const char *name : k_before_glyphs) names.push_back(std::string("data/") + name);
    // The subfolder entry sits between the last file of k_before_glyphs and its own glyph images,
    // which follow it directly.
    names.push_back("data/metallic03/");
    // Name order, as a folder listing gives it: "100.png" sorts before "32.png".
    std::vector<std::string> glyphs;
    for (int code : asset_glyph_codes())
        glyphs.push_back("data/metallic03/" + std::to_string(code) + ".png");
    // All paths share the same prefix, so only the digits decide, compared as text: codes 126, 167
    // and 172 come out before 32, and "99.png" ends the run.
    std::sort(glyphs.begin(), glyphs.end());
    names.insert(names.end(), glyphs.begin(), glyphs.end());
    // The remaining files keep their table order and end the list.
    for (const char *name : k_after_glyphs) names.push_back(std::string("data/") + name);
    return names;
}
