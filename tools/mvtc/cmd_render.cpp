// mvtc render PROJECT OUT.png [--cell N] [--size S]: the whole map drawn with the editor's tiles,
// N pixels a cell (4 unless given; 16 is the map view's look). --size S is for thumbnailers: the
// picture is made to fit S x S, at most 16 pixels a cell, shrunk by averaging when even one pixel
// a cell is too large. The PNG is written through a temporary file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/map_model.h"
#include "src/map_picture.h"
#include "src/project_file.h"
#include "tools/mvtc/mvtc.h"

#define RENDER_CELL_DEFAULT 4
#define RENDER_SIZE_MAX     4096 // a thumbnail larger than this is no thumbnail

struct RenderOptions {
    const char *project; // the project file
    const char *out;     // the PNG to write
    int32_t cell;        // --cell, pixels a cell
    int32_t size;        // --size, 0 when not given
};

// A whole decimal number in lo..hi, else 0.
static int32_t render_number(const char *text, int32_t lo, int32_t hi) {
    char *end = nullptr;
    long value = text && *text ? std::strtol(text, &end, 10) : 0;
    if (!end || *end || value < lo || value > hi) return 0;
    return (int32_t)value;
}

// 0 on success, else the usage error's status.
static int render_parse(int argc, char **argv, RenderOptions *o) {
    int cell_given = 0;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if ((!std::strcmp(a, "--cell") || !std::strcmp(a, "--size")) && i + 1 < argc) {
            int is_cell = a[2] == 'c';
            int32_t n = is_cell ? render_number(argv[++i], 1, MAP_PICTURE_CELL_MAX)
                                : render_number(argv[++i], 1, RENDER_SIZE_MAX);
            if (!n && is_cell)
                return mvtc_usage_error(argv[0], "--cell needs a whole number of pixels in 1..64");
            if (!n) return mvtc_usage_error(argv[0], "--size needs a whole number in 1..4096");
            (is_cell ? o->cell : o->size) = n;
            cell_given |= is_cell;
        } else if (a[0] == '-' && a[1]) {
            return mvtc_usage_error(argv[0], (std::string("unknown option ") + a).c_str());
        } else if (!o->project) {
            o->project = a;
        } else if (!o->out) {
            o->out = a;
        } else {
            return mvtc_usage_error(argv[0], "expects a project file and a picture file");
        }
    }
    if (!o->out) return mvtc_usage_error(argv[0], "expects a project file and a picture file");
    if (cell_given && o->size) return mvtc_usage_error(argv[0], "give --cell or --size, not both");
    return 0;
}

// --size: the most pixels a cell (up to the map view's 16) that keep the picture within S.
static int32_t render_cell_for_size(int32_t size) {
    int32_t side = g_map.map_width > g_map.map_height ? g_map.map_width : g_map.map_height;
    int32_t cell = side > 0 ? size / side : 1;
    return cell < 1 ? 1 : cell > MAP_PICTURE_TILE ? MAP_PICTURE_TILE : cell;
}

int mvtc_render(int argc, char **argv) {
    RenderOptions o = {nullptr, nullptr, RENDER_CELL_DEFAULT, 0};
    if (int bad = render_parse(argc, argv, &o)) return bad;
    if (!mvtc_file_readable(argv[0], o.project) || !mvtc_folder_writable(argv[0], o.out)) return 1;
    if (!mvtc_session_start(argv[0])) return 1;
    int ok = project_read(o.project);
    mvtc_session_stop();
    if (!ok) return 1;
    if (o.size) o.cell = render_cell_for_size(o.size);
    MapPicture picture;
    std::string why;
    ok = map_picture_draw(&g_map, o.cell, &picture, &why);
    if (ok && o.size) map_picture_fit(&picture, o.size);
    ok = ok && map_picture_write(&picture, o.out, &why);
    if (!ok) {
        std::fprintf(stderr, "mvtc %s: %s\n", argv[0], why.c_str());
        return 1;
    }
    return 0;
}
