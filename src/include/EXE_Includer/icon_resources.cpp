// Icon resources: the .ico reader, the resource table of our ".mvrsrc" ELF section, and the ELF64
// editing that reads and rewrites that section without touching what the loader uses.
#include "src/include/EXE_Includer/icon_resources.h"

#include <cstring>

#include "toolkit/byte_order.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

static const char RESOURCE_MAGIC[4] = {'M', 'V', 'R', 'S'};
#define RESOURCE_VERSION     1
#define RESOURCE_HEADER_SIZE 12
#define RESOURCE_ENTRY_SIZE  20
#define ICO_FILE_LIMIT       (64 << 20)  // larger .ico files are refused
#define SECTION_READ_LIMIT   (64 << 20)  // larger name tables or resource sections are refused
#define EXE_FILE_LIMIT       (1LL << 30) // executables rewritten in memory

#define ELF_HEADER_SIZE     64
#define ELF_PHDR_SIZE       56
#define ELF_SHDR_SIZE       64
#define SHT_NULL_TYPE       0
#define SHT_PROGBITS_TYPE   1
#define SHT_STRTAB_TYPE     3
#define SHT_NOBITS_TYPE     8
#define SHN_LORESERVE_INDEX 0xFF00

// One section header, kept whole so that unknown fields survive a rewrite.
struct ElfSection {
    unsigned char raw[ELF_SHDR_SIZE]; // the header as stored
    uint32_t name;                    // offset in the section-name table
    uint32_t type;                    // SHT_*
    uint64_t offset;                  // file offset of the contents
    uint64_t size;                    // bytes of the contents
};

// What an ELF64 file looks like from the outside, as far as the rewrite needs it.
struct ElfLayout {
    int64_t file_length;              // bytes of the file
    int shstrndx;                     // index of the section-name table (0 when none yet)
    std::vector<ElfSection> sections; // section headers in index order
    std::vector<unsigned char> names; // contents of the section-name table
    int resources;                    // index of ".mvrsrc", -1 when absent
    int64_t image_end;                // end of every part that stays where it is
    int64_t known_end;                // end of every part the ELF headers describe
};

// Reads `length` bytes at `offset` of some source; 1 when all arrived.
struct ByteSource {
    objnum file;                // a file, or 0
    const unsigned char *bytes; // memory, when file is 0
    int64_t length;             // bytes of the source
};

// ---- Module state -------------------------------------------------------------------------------

static struct {
    std::string error; // reason of the last failure
} g_resources;

static int fail(const std::string &reason) {
    g_resources.error = reason;
    return 0;
}

const char *resources_last_error() {
    return g_resources.error.c_str();
}

// ---- Little-endian fields -----------------------------------------------------------------------

static void append32(std::vector<unsigned char> *out, uint32_t v) {
    unsigned char b[4];
    le_put32(b, v);
    out->insert(out->end(), b, b + 4);
}

// A range [offset, offset + size) inside `length` bytes, without overflow.
static int range_inside(uint64_t offset, uint64_t size, int64_t length) {
    return length >= 0 && offset <= (uint64_t)length && size <= (uint64_t)length - offset;
}

static int source_read(const ByteSource *s, uint64_t offset, void *out, uint64_t size) {
    if (!range_inside(offset, size, s->length)) return 0;
    if (size == 0) return 1;
    if (!s->file) {
        std::memcpy(out, s->bytes + offset, (size_t)size);
        return 1;
    }
    return file_seek(s->file, (int64_t)offset) && size <= 0x7FFFFFFF &&
           file_read(s->file, out, (int32_t)size) == (int32_t)size;
}

// ---- .ico files ---------------------------------------------------------------------------------

// The first 12 bytes of an .ico directory entry and of a group icon entry are laid out alike:
// width, height, colours, reserved, planes, bits per pixel, bytes in resource.
template <class Entry> static void icon_entry_prefix_read(const unsigned char *e, Entry *out) {
    out->width = e[0];
    out->height = e[1];
    out->colours = e[2];
    out->reserved = e[3];
    out->planes = (uint16_t)le_get16(e + 4);
    out->bits = (uint16_t)le_get16(e + 6);
    out->bytes = le_get32(e + 8);
}

int ico_parse(const void *data, int64_t size, IcoFile *ico) {
    const unsigned char *p = (const unsigned char *)data;
    ico->images.clear();
    if (!p || size < ICO_HEADER_SIZE) return fail("too short for an icon file");
    if (le_get16(p) != 0 || le_get16(p + 2) != 1) return fail("not an icon file");
    int count = (int16_t)le_get16(p + 4);
    if (count <= 0) return 1;
    if (ICO_HEADER_SIZE + (int64_t)ICO_ENTRY_SIZE * count > size)
        return fail("icon directory of " + int_to_text(count) + " images runs past the file's end");
    for (int i = 0; i < count; i++) {
        const unsigned char *e = p + ICO_HEADER_SIZE + ICO_ENTRY_SIZE * i;
        IcoImage image;
        icon_entry_prefix_read(e, &image);
        image.offset = le_get32(e + 12);
        if (image.bytes == 0 || !range_inside(image.offset, image.bytes, size)) {
            ico->images.clear();
            return fail("icon image " + int_to_text(i + 1) + " lies outside the file");
        }
        image.data.assign(p + image.offset, p + image.offset + image.bytes);
        ico->images.push_back(std::move(image));
    }
    return 1;
}

// A whole file of 1 to `limit` bytes; `what` names it in the reason for a short or refused one.
static int file_load(const char *path, int64_t limit, const char *what,
                     std::vector<unsigned char> *bytes) {
    objnum file = file_read_open(DYNAMIC_NUMBER, path);
    if (!file) return fail(std::string("cannot open ") + (path ? path : ""));
    int64_t length = file_length(file);
    int ok = length > 0 && length <= limit;
    if (ok) {
        bytes->resize((size_t)length);
        ok = file_read(file, bytes->data(), (int32_t)length) == (int32_t)length;
    }
    file_close(file);
    return ok || fail(std::string("cannot read ") + what + path);
}

int ico_load(const char *path, IcoFile *ico) {
    ico->images.clear();
    std::vector<unsigned char> bytes;
    if (!file_load(path, ICO_FILE_LIMIT, "the icon file ", &bytes)) return 0;
    if (!ico_parse(bytes.data(), (int64_t)bytes.size(), ico))
        return fail(std::string(path) + ": " + g_resources.error);
    return 1;
}

// ---- Resource tables ----------------------------------------------------------------------------

int resources_parse(const void *section, int64_t size, ResourceTable *table) {
    const unsigned char *p = (const unsigned char *)section;
    table->entries.clear();
    if (!p || size < RESOURCE_HEADER_SIZE || std::memcmp(p, RESOURCE_MAGIC, 4) != 0)
        return fail("resource section has no valid header");
    if (le_get32(p + 4) != RESOURCE_VERSION) return fail("resource section of an unknown version");
    int64_t count = le_get32(p + 8);
    if (RESOURCE_HEADER_SIZE + RESOURCE_ENTRY_SIZE * count > size)
        return fail("resource directory runs past the section's end");
    for (int64_t i = 0; i < count; i++) {
        const unsigned char *e = p + RESOURCE_HEADER_SIZE + RESOURCE_ENTRY_SIZE * i;
        uint32_t offset = le_get32(e + 12), length = le_get32(e + 16);
        if (!range_inside(offset, length, size)) {
            table->entries.clear();
            return fail("resource " + int_to_text(i + 1) + " lies outside the section");
        }
        ResourceEntry entry;
        entry.type = (int32_t)le_get32(e);
        entry.name = (int32_t)le_get32(e + 4);
        entry.language = (int32_t)le_get32(e + 8);
        entry.data.assign(p + offset, p + offset + length);
        table->entries.push_back(std::move(entry));
    }
    return 1;
}

std::vector<unsigned char> resources_serialize(const ResourceTable *table) {
    std::vector<unsigned char> out(RESOURCE_MAGIC, RESOURCE_MAGIC + sizeof RESOURCE_MAGIC);
    append32(&out, RESOURCE_VERSION);
    append32(&out, (uint32_t)table->entries.size());
    uint32_t offset = RESOURCE_HEADER_SIZE + RESOURCE_ENTRY_SIZE * (uint32_t)table->entries.size();
    for (const ResourceEntry &e : table->entries) {
        append32(&out, (uint32_t)e.type);
        append32(&out, (uint32_t)e.name);
        append32(&out, (uint32_t)e.language);
        append32(&out, offset);
        append32(&out, (uint32_t)e.data.size());
        offset += ((uint32_t)e.data.size() + 3) & ~3u;
    }
    for (const ResourceEntry &e : table->entries) {
        out.insert(out.end(), e.data.begin(), e.data.end());
        out.resize((out.size() + 3) & ~(size_t)3, 0);
    }
    return out;
}

const ResourceEntry *resources_find(const ResourceTable *table, int32_t type, int32_t name,
                                    int32_t language) {
    for (const ResourceEntry &e : table->entries)
        if (e.type == type && e.name == name && e.language == language) return &e;
    return nullptr;
}

void resources_set(ResourceTable *table, int32_t type, int32_t name, int32_t language,
                   const void *data, int64_t size) {
    const unsigned char *p = (const unsigned char *)data;
    std::vector<unsigned char> bytes;
    if (p && size > 0) bytes.assign(p, p + size);
    for (ResourceEntry &e : table->entries) {
        if (e.type == type && e.name == name && e.language == language) {
            e.data = std::move(bytes);
            return;
        }
    }
    table->entries.push_back(ResourceEntry{type, name, language, std::move(bytes)});
}

int resources_add_icon_group(ResourceTable *table, const IcoFile *ico, int32_t group_id,
                             int32_t language) {
    int count = (int)ico->images.size();
    std::vector<unsigned char> group(GROUP_ICON_HEADER_SIZE + GROUP_ICON_ENTRY_SIZE * count, 0);
    le_put16(&group[2], 1); // type: icon
    le_put16(&group[4], (uint32_t)count);
    for (int i = 0; i < count; i++) {
        const IcoImage &image = ico->images[i];
        unsigned char *e = &group[GROUP_ICON_HEADER_SIZE + GROUP_ICON_ENTRY_SIZE * i];
        e[0] = image.width;
        e[1] = image.height;
        e[2] = image.colours;
        e[3] = image.reserved;
        le_put16(e + 4, image.planes);
        le_put16(e + 6, image.bits);
        le_put32(e + 8, image.bytes);
        le_put16(e + 12, (uint32_t)(i + 1)); // the RT_ICON id of this image
        resources_set(table, RT_ICON, i + 1, language, image.data.data(),
                      (int64_t)image.data.size());
    }
    resources_set(table, RT_GROUP_ICON, group_id, language, group.data(), (int64_t)group.size());
    return count;
}

int group_icon_parse(const void *data, int64_t size, std::vector<GroupIconEntry> *entries) {
    const unsigned char *p = (const unsigned char *)data;
    entries->clear();
    if (!p || size < GROUP_ICON_HEADER_SIZE) return fail("group icon too short");
    if (le_get16(p) != 0 || le_get16(p + 2) != 1) return fail("not a group icon");
    int64_t count = le_get16(p + 4);
    if (GROUP_ICON_HEADER_SIZE + GROUP_ICON_ENTRY_SIZE * count > size)
        return fail("group icon directory runs past its end");
    for (int64_t i = 0; i < count; i++) {
        const unsigned char *e = p + GROUP_ICON_HEADER_SIZE + GROUP_ICON_ENTRY_SIZE * i;
        GroupIconEntry g;
        icon_entry_prefix_read(e, &g);
        g.icon_id = (uint16_t)le_get16(e + 12);
        entries->push_back(g);
    }
    return 1;
}

// ---- ELF64 layout -------------------------------------------------------------------------------

static int64_t max64(int64_t a, uint64_t b) {
    return (uint64_t)a > b ? a : (int64_t)b;
}

// The ELF header's checks and the program headers' extent.
static int elf_read_header(const ByteSource *s, unsigned char *h, ElfLayout *elf) {
    if (!source_read(s, 0, h, ELF_HEADER_SIZE) || std::memcmp(h,
                                                              "\x7f"
                                                              "ELF",
                                                              4) != 0)
        return fail("not an ELF executable");
    if (h[4] != 2 || h[5] != 1 || h[6] != 1) return fail("not a little-endian 64-bit ELF file");
    uint64_t phoff = le_get64(h + 32);
    uint32_t phentsize = le_get16(h + 54), phnum = le_get16(h + 56);
    elf->image_end = ELF_HEADER_SIZE;
    if (phnum == 0) return 1;
    if (phentsize < ELF_PHDR_SIZE || !range_inside(phoff, (uint64_t)phentsize * phnum, s->length))
        return fail("program headers lie outside the file");
    elf->image_end = max64(elf->image_end, phoff + (uint64_t)phentsize * phnum);
    for (uint32_t i = 0; i < phnum; i++) {
        unsigned char ph[ELF_PHDR_SIZE];
        if (!source_read(s, phoff + (uint64_t)phentsize * i, ph, ELF_PHDR_SIZE))
            return fail("cannot read the program headers");
        uint64_t offset = le_get64(ph + 8), filesz = le_get64(ph + 32);
        if (!range_inside(offset, filesz, s->length))
            return fail("a segment lies outside the file");
        elf->image_end = max64(elf->image_end, offset + filesz);
    }
    return 1;
}

// Section headers, the name table and the place of ".mvrsrc".
static int elf_read_sections(const ByteSource *s, const unsigned char *h, ElfLayout *elf) {
    uint64_t shoff = le_get64(h + 40);
    uint32_t shentsize = le_get16(h + 58), shnum = le_get16(h + 60), shstrndx = le_get16(h + 62);
    elf->known_end = elf->image_end;
    if (shnum == 0 && shoff == 0) return 1; // no section table: one is made on writing
    if (shnum == 0 || shstrndx >= SHN_LORESERVE_INDEX)
        return fail("section tables of this size are not supported");
    if (shentsize != ELF_SHDR_SIZE ||
        !range_inside(shoff, (uint64_t)ELF_SHDR_SIZE * shnum, s->length))
        return fail("section headers lie outside the file");
    if (shstrndx == 0 || shstrndx >= shnum) return fail("the file has no section names");
    elf->known_end = max64(elf->known_end, shoff + (uint64_t)ELF_SHDR_SIZE * shnum);
    for (uint32_t i = 0; i < shnum; i++) {
        ElfSection sec;
        if (!source_read(s, shoff + (uint64_t)ELF_SHDR_SIZE * i, sec.raw, ELF_SHDR_SIZE))
            return fail("cannot read the section headers");
        sec.name = le_get32(sec.raw);
        sec.type = le_get32(sec.raw + 4);
        sec.offset = le_get64(sec.raw + 24);
        sec.size = le_get64(sec.raw + 32);
        int has_bytes = sec.type != SHT_NULL_TYPE && sec.type != SHT_NOBITS_TYPE;
        if (has_bytes && !range_inside(sec.offset, sec.size, s->length))
            return fail("section " + int_to_text(i) + " lies outside the file");
        // A section without bytes keeps no place in the file; its offset is never used.
        if (!has_bytes) sec.offset = sec.size = 0;
        elf->sections.push_back(sec);
    }
    elf->shstrndx = (int)shstrndx;
    const ElfSection &names = elf->sections[shstrndx];
    // Any other type reads as no names at all, and a rewrite could not find its section again.
    if (names.type != SHT_STRTAB_TYPE) return fail("the section-name table is not a string table");
    if (names.size > SECTION_READ_LIMIT) return fail("section-name table too large");
    elf->names.resize((size_t)names.size);
    if (!source_read(s, names.offset, elf->names.data(), names.size))
        return fail("cannot read the section names");
    // A rewrite appends the new name at the table's end: a name pointing there would become
    // ".mvrsrc" too and hide the real section.
    for (const ElfSection &sec : elf->sections)
        if (sec.name >= elf->names.size())
            return fail("a section name lies outside the section-name table");
    return 1;
}

static int elf_section_named(const ElfLayout *elf, const ElfSection &sec, const char *name) {
    size_t n = std::strlen(name);
    return sec.name < elf->names.size() && elf->names.size() - sec.name > n &&
           std::memcmp(&elf->names[sec.name], name, n + 1) == 0;
}

// Which parts stay in place: everything but the name table and our own section, which a
// rewrite puts after the image together with a fresh section header table. A second section of
// our name is refused: a rewrite would drop its bytes and leave its header pointing nowhere.
static int elf_measure(ElfLayout *elf) {
    for (size_t i = 0; i < elf->sections.size(); i++) {
        const ElfSection &sec = elf->sections[i];
        int ours = elf_section_named(elf, sec, RESOURCE_SECTION_NAME);
        if (ours && elf->resources >= 0) return fail("the file has more than one resource section");
        if (ours) elf->resources = (int)i;
        int64_t end = (int64_t)(sec.offset + sec.size);
        if (sec.size > 0) elf->known_end = max64(elf->known_end, (uint64_t)end);
        if (sec.size > 0 && !ours && (int)i != elf->shstrndx)
            elf->image_end = max64(elf->image_end, (uint64_t)end);
    }
    elf->known_end = max64(elf->known_end, (uint64_t)elf->image_end);
    return 1;
}

static int elf_layout_read(const ByteSource *s, ElfLayout *elf) {
    unsigned char h[ELF_HEADER_SIZE];
    elf->file_length = s->length;
    elf->shstrndx = 0;
    elf->resources = -1;
    elf->sections.clear();
    elf->names.clear();
    return elf_read_header(s, h, elf) && elf_read_sections(s, h, elf) && elf_measure(elf);
}

// ---- Reading the section ------------------------------------------------------------------------

int resources_read(const char *exe_path, ResourceTable *table) {
    table->entries.clear();
    objnum file = file_read_open(DYNAMIC_NUMBER, exe_path);
    if (!file) return fail(std::string("cannot open ") + (exe_path ? exe_path : ""));
    ByteSource s = {file, nullptr, file_length(file)};
    ElfLayout elf;
    int ok = elf_layout_read(&s, &elf);
    std::vector<unsigned char> section;
    if (ok && elf.resources >= 0) {
        const ElfSection &sec = elf.sections[elf.resources];
        ok = sec.size <= SECTION_READ_LIMIT || fail("resource section too large");
        if (ok) section.resize((size_t)sec.size);
        ok = ok && (source_read(&s, sec.offset, section.data(), sec.size) ||
                    fail("cannot read the resource section"));
        ok = ok && resources_parse(section.data(), (int64_t)section.size(), table);
    }
    file_close(file);
    if (!ok) return fail(std::string(exe_path) + ": " + g_resources.error);
    return 1;
}

// ---- Rewriting the executable -------------------------------------------------------------------

// A file without section headers gets a null section and a name table first.
static void elf_add_section_table(ElfLayout *elf) {
    ElfSection null_section, names;
    std::memset(&null_section, 0, sizeof null_section);
    std::memset(&names, 0, sizeof names);
    names.name = 1;
    names.type = SHT_STRTAB_TYPE;
    le_put32(names.raw, names.name);
    le_put32(names.raw + 4, names.type);
    le_put64(names.raw + 48, 1); // alignment
    elf->sections = {null_section, names};
    elf->shstrndx = 1;
    const char text[] = "\0.shstrtab";
    elf->names.assign(text, text + sizeof text);
}

// Image, then our section, then the name table, then the section headers.
static std::vector<unsigned char> elf_rebuild(const std::vector<unsigned char> &file,
                                              ElfLayout *elf,
                                              const std::vector<unsigned char> &section) {
    if (elf->sections.empty()) elf_add_section_table(elf);
    if (elf->resources < 0) {
        ElfSection ours;
        std::memset(&ours, 0, sizeof ours);
        ours.name = (uint32_t)elf->names.size();
        le_put32(ours.raw, ours.name);
        le_put32(ours.raw + 4, SHT_PROGBITS_TYPE);
        le_put64(ours.raw + 48, 4); // alignment
        const char *name = RESOURCE_SECTION_NAME;
        elf->names.insert(elf->names.end(), name, name + std::strlen(name) + 1);
        elf->resources = (int)elf->sections.size();
        elf->sections.push_back(ours);
    }
    std::vector<unsigned char> out(file.begin(), file.begin() + elf->image_end);
    out.resize((out.size() + 3) & ~(size_t)3, 0);
    le_put64(elf->sections[elf->resources].raw + 24, out.size());
    le_put64(elf->sections[elf->resources].raw + 32, section.size());
    out.insert(out.end(), section.begin(), section.end());
    le_put64(elf->sections[elf->shstrndx].raw + 24, out.size());
    le_put64(elf->sections[elf->shstrndx].raw + 32, elf->names.size());
    out.insert(out.end(), elf->names.begin(), elf->names.end());
    out.resize((out.size() + 7) & ~(size_t)7, 0);
    le_put64(&out[40], out.size()); // e_shoff
    le_put16(&out[58], ELF_SHDR_SIZE);
    le_put16(&out[60], (uint32_t)elf->sections.size());
    le_put16(&out[62], (uint32_t)elf->shstrndx);
    for (const ElfSection &sec : elf->sections)
        out.insert(out.end(), sec.raw, sec.raw + ELF_SHDR_SIZE);
    return out;
}

int resources_update(const char *exe_path, const ResourceTable *additions) {
    std::vector<unsigned char> file;
    if (!file_load(exe_path, EXE_FILE_LIMIT, "", &file)) return 0;
    ByteSource s = {0, file.data(), (int64_t)file.size()};
    ElfLayout elf;
    if (!elf_layout_read(&s, &elf)) return fail(std::string(exe_path) + ": " + g_resources.error);
    if (elf.sections.size() + 2 >= SHN_LORESERVE_INDEX)
        return fail(std::string(exe_path) + ": too many sections");
    if (elf.known_end < elf.file_length)
        return fail(std::string(exe_path) + " has data appended after its program image");
    ResourceTable table;
    if (elf.resources >= 0) {
        const ElfSection &sec = elf.sections[elf.resources];
        if (!resources_parse(file.data() + sec.offset, (int64_t)sec.size, &table))
            return fail(std::string(exe_path) + ": " + g_resources.error);
    }
    for (const ResourceEntry &e : additions->entries)
        resources_set(&table, e.type, e.name, e.language, e.data.data(), (int64_t)e.data.size());
    std::vector<unsigned char> out = elf_rebuild(file, &elf, resources_serialize(&table));
    if (!file_write_atomic(exe_path, out.data(), (int64_t)out.size()))
        return fail(std::string("cannot write ") + exe_path);
    return 1;
}
