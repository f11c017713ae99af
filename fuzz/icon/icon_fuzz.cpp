// Fuzz target: the input is taken as each kind of icon data the programs read from outside:
//   - an .ico file, as the export reads the user's icon and turns it into an icon group;
//   - a resource section and a group icon directory, as the player picks its window icon;
//   - an executable (when it starts like an ELF file), read and given icon resources the way the
//     export applies an icon, then read back.
// Beyond crashes it checks what the export and the player rely on: a group made from an .ico
// round-trips through the section format, and a rewritten executable reads back with the icon.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "player/game_icon.h"
#include "src/include/EXE_Includer/icon_resources.h"

// ---- Module state -------------------------------------------------------------------------------

// Lives for the fuzzing process.
static struct {
    std::string folder; // private scratch folder, removed at exit
    std::string exe;    // the file ELF inputs are written to
} g_fuzz;

static void fuzz_fail(const char *why) {
    std::fprintf(stderr, "icon fuzz: %s (%s)\n", why, resources_last_error());
    std::abort();
}

static void fuzz_cleanup() {
    unlink(g_fuzz.exe.c_str());
    rmdir(g_fuzz.folder.c_str());
}

static int fuzz_start() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mv_icon_fuzz_XXXXXX";
    std::string buffer = pattern;
    if (!mkdtemp(&buffer[0])) return 0;
    g_fuzz.folder = buffer;
    g_fuzz.exe = buffer + "/game";
    std::atexit(fuzz_cleanup);
    return 1;
}

// ---- The readers --------------------------------------------------------------------------------

// The user's .ico as the export takes it: every image becomes one icon of group 1.
static void fuzz_ico(const uint8_t *data, size_t size) {
    IcoFile ico;
    if (!ico_parse(data, (int64_t)size, &ico) || ico.images.empty()) return;
    ResourceTable table;
    int added = resources_add_icon_group(&table, &ico, ICON_GROUP_ID, RESOURCE_LANGUAGE_NEUTRAL);
    std::vector<unsigned char> section = resources_serialize(&table);
    ResourceTable back;
    if (!resources_parse(section.data(), (int64_t)section.size(), &back))
        fuzz_fail("a section made from an icon file does not read back");
    if (icon_count(&back, RESOURCE_LANGUAGE_NEUTRAL) != added)
        fuzz_fail("an icon group lost images on the way through its section");
}

// The section and group readers the player uses to choose its window icon.
static void fuzz_section(const uint8_t *data, size_t size) {
    ResourceTable table;
    if (resources_parse(data, (int64_t)size, &table)) {
        int32_t language = icon_language(&table);
        if (language >= 0 && icon_candidates(&table, language).empty())
            fuzz_fail("a chosen icon language has no candidates");
    }
    std::vector<GroupIconEntry> entries;
    group_icon_parse(data, (int64_t)size, &entries);
}

// An executable: read its section, give it an icon as the export does, and read that back.
static void fuzz_executable(const uint8_t *data, size_t size) {
    static const uint8_t elf_magic[4] = {0x7f, 'E', 'L', 'F'};
    if (size < 4 || std::memcmp(data, elf_magic, 4) != 0) return;
    if (g_fuzz.folder.empty() && !fuzz_start()) return;
    FILE *f = std::fopen(g_fuzz.exe.c_str(), "wb");
    if (!f) return;
    size_t written = std::fwrite(data, 1, size, f);
    if (std::fclose(f) != 0 || written != size) return;
    ResourceTable table;
    resources_read(g_fuzz.exe.c_str(), &table);
    static const unsigned char image[] = {'f', 'u', 'z', 'z'};
    ResourceTable additions;
    resources_set(&additions, RT_ICON, 1, RESOURCE_LANGUAGE_NEUTRAL, image, sizeof image);
    if (!resources_update(g_fuzz.exe.c_str(), &additions)) return;
    ResourceTable back;
    if (!resources_read(g_fuzz.exe.c_str(), &back))
        fuzz_fail("an executable given icon resources does not read back");
    const ResourceEntry *e = resources_find(&back, RT_ICON, 1, RESOURCE_LANGUAGE_NEUTRAL);
    if (!e || e->data.size() != sizeof image || std::memcmp(e->data.data(), image, sizeof image))
        fuzz_fail("an executable given icon resources lost them");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_ico(data, size);
    fuzz_section(data, size);
    fuzz_executable(data, size);
    return 0;
}
