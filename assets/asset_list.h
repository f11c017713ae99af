// The entries of the asset archives, in archive order.
#pragma once

#include <string>
#include <vector>

// The 191 entry names: "data/", 36 files, "data/metallic03/" and its 106 glyph images in name
// order, then 47 more files.
std::vector<std::string> asset_entry_names();

// Character codes that have a glyph image: 32..126 and a few Latin-1 letters and signs.
std::vector<int> asset_glyph_codes();
