// Build tool: makes the game's asset archives.
//   make_assets <Data.dat> <Data_low.dat> <font folder> <shader folder>
// Both archives hold the same 191 stored entries in the same order; the low-polygon one has
// lighter models and half-size textures. Every byte follows from this program and the font
// files, so two runs give identical archives.
#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "assets/gen_font.h"
#include "assets/gen_image.h"
#include "assets/glyphs.h"
#include "assets/hud_pictures.h"
#include "assets/models.h"
#include "assets/textures.h"
#include "assets/zip_writer.h"

// ---- constants --------------------------------------------------------------------------------

constexpr int TEXTURE_QUALITY = 85; // JPEG quality of the textures

// ---- types ------------------------------------------------------------------------------------

struct EntryData {
    std::vector<uint8_t> standard; // bytes in Data.dat
    std::vector<uint8_t> low;      // bytes in Data_low.dat
};

// ---- helpers ----------------------------------------------------------------------------------

static int ends_with(const std::string &s, const char *tail) {
    std::string t = tail;
    // Returns 1 only when `tail` is the last part of `s`; a name shorter than the tail gives 0
    // before compare runs, so no out-of-range position is formed.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Reads the file in 64 KiB chunks and appends each to `out` after clearing it. Returns -1 when the
// file cannot be opened or a read error is flagged, and 0 otherwise, even for an empty file.
static int read_whole_file(const std::string &path, std::vector<uint8_t> *out) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    out->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    // fread returns 0 both at end of file and on a read error, so ferror tells the two apart
    // before the stream is closed.
    int failed = std::ferror(f);
    std::fclose(f);
    return failed ? -1 : 0;
}

// Takes the painter's return code as `ok`, so a failed paint and a failed encode end the same way.
// The PNG bytes are shared unchanged by both archives.
static int make_png_entry(const GenImage &image, int ok, EntryData *out) {
    if (ok != 0 || gen_png_encode(image, &out->standard) != 0) return -1;
    out->low = out->standard;
    return 0;
}

static int make_texture_entry(const std::string &file, EntryData *out) {
    GenImage image;
    if (texture_render(file, &image) != 0) return -1;
    // Every texture is encoded once at full size with the fixed quality, so repeated runs give the
    // same bytes.
    if (gen_jpeg_encode(image, TEXTURE_QUALITY, &out->standard) != 0) return -1;
    // Only textures that texture_halved_in_low marks get a second, half-size JPEG for the low
    // archive; the rest reuse the standard bytes.
    if (!texture_halved_in_low(file)) {
        out->low = out->standard;
        return 0;
    }
    return gen_jpeg_encode(gen_image_half(image), TEXTURE_QUALITY, &out->low);
}

// Builds the model twice, with low = 0 for the standard archive and low = 1 for the low one, and
// copies each text into bytes. If either build fails, the entry fails.
static int make_model_entry(const std::string &file, EntryData *out) {
    std::string standard, low;
    if (model_build(file, 0, &standard) != 0 || model_build(file, 1, &low) != 0) return -1;
    out->standard.assign(standard.begin(), standard.end());
    out->low.assign(low.begin(), low.end());
    return 0;
}

// Makes one entry by the kind its name says; -1 with a tagged line when nothing makes it.
static int make_entry(const std::string &name, const std::string &font_dir,
                      const std::string &shader_dir, EntryData *out) {
    // Names under this folder are glyph pictures numbered by their file part, which std::stoi
    // turns into the glyph number.
    const std::string glyph_folder = "data/metallic03/";
    // The file part is what follows the last '/'. With no slash, find_last_of gives npos, and npos
    // + 1 wraps to 0, so the whole name is kept; "a/b.png" gives "b.png".
    std::string file = name.substr(name.find_last_of('/') + 1);
    int result = -1;
    GenImage image;
    // Names ending in '/' are folder entries with no bytes: both vectors stay empty. Because this
    // test comes first, the glyph folder itself is not taken as a glyph.
    if (ends_with(name, "/")) {
        result = 0;
    } else if (name.compare(0, glyph_folder.size(), glyph_folder) == 0) {
        result = make_png_entry(image, glyph_render(std::stoi(file), font_dir, &image), out);
    } else if (ends_with(name, ".png") || ends_with(name, ".PNG")) {
        result = make_png_entry(image, hud_render(file, font_dir, &image), out);
    } else if (ends_with(name, ".jpg")) {
        result = make_texture_entry(file, out);
    } else if (ends_with(name, ".x")) {
        result = make_model_entry(file, out);
    } else if (ends_with(name, ".hlsl")) {
        result = read_whole_file(shader_dir + file, &out->standard);
        out->low = out->standard;
    }
    // A name that matched no branch keeps result -1 and is reported here, as is a failed maker.
    if (result != 0) std::fprintf(stderr, "MAKEASSETS: [%s] cannot make entry\n", name.c_str());
    return result;
}

// ---- main -------------------------------------------------------------------------------------

int main(int argc, char **argv) {
    // Exit code 2 marks a usage error; 1 marks a failed entry or a failed write.
    if (argc != 5) {
        std::fprintf(
            stderr, "usage: make_assets <Data.dat> <Data_low.dat> <font folder> <shader folder>\n");
        return 2;
    }
    std::string font_dir = gen_folder_slash(argv[3]), shader_dir = gen_folder_slash(argv[4]);
    ZipBuilder standard, low;
    // Entries are made one at a time in asset_entry_names order and added to both builders under
    // the same name, so both archives list the same names in the same order. The first failure
    // exits with 1 before any archive is written.
    for (const std::string &name : asset_entry_names()) {
        EntryData data;
        if (make_entry(name, font_dir, shader_dir, &data) != 0) return 1;
        zip_add(&standard, name, data.standard);
        zip_add(&low, name, data.low);
    }
    // Fonts opened by the painters are closed after the last entry and before the archives are
    // written.
    gen_font_close_all();
    if (gen_file_write(argv[1], zip_finish(&standard)) != 0) return 1;
    if (gen_file_write(argv[2], zip_finish(&low)) != 0) return 1;
    return 0;
}
