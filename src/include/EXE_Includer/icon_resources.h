// Icon resources of our Linux executables, and the .ico reader that feeds them.
//
// An executable carries its resources in one ELF section named ".mvrsrc" that no segment loads
// (added the way `objcopy --add-section` adds one: data and a new section header; the program
// headers are never touched, so the program runs as before). Section layout, integers 32-bit
// little-endian, offsets from the section's start:
//
//   0   4   magic "MVRS"
//   4   4   version (1)
//   8   4   entry count n
//   12  20n directory, per entry: type, name id, language, data offset, data size
//   ...     entry data, each starting on a 4-byte boundary
//
// Entries are keyed by (type, name id, language); writing an entry of an existing key replaces
// it, other entries are kept. Group icons and icons have the layouts of the classic resource
// formats: RT_GROUP_ICON data is a 6-byte header (reserved 0, type 1, count) followed by 14-byte
// entries (width, height, colours, reserved, planes, bits per pixel, bytes, icon id); RT_ICON
// data is one image exactly as stored in an .ico file (a PNG or a headerless DIB).
//
// Nothing here needs a window: the player links it to pick its window icon.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#define RT_ICON                   3
#define RT_GROUP_ICON             14
#define RESOURCE_SECTION_NAME     ".mvrsrc"
#define RESOURCE_LANGUAGE_NEUTRAL 0
#define RESOURCE_LANGUAGE_DEFAULT 1033 // the player's own icons
#define GROUP_ICON_HEADER_SIZE    6
#define GROUP_ICON_ENTRY_SIZE     14
#define ICO_HEADER_SIZE           6
#define ICO_ENTRY_SIZE            16

struct ResourceEntry {
    int32_t type;                    // RT_ICON, RT_GROUP_ICON, ...
    int32_t name;                    // integer id
    int32_t language;                // 0 neutral, 1033 ...
    std::vector<unsigned char> data; // the resource's bytes
};

struct ResourceTable {
    std::vector<ResourceEntry> entries; // in section order
};

// One image of an .ico file, as its 16-byte directory entry describes it.
struct IcoImage {
    uint8_t width;                   // 0 means 256
    uint8_t height;                  // 0 means 256
    uint8_t colours;                 // palette size, 0 when none
    uint8_t reserved;                // copied as found
    uint16_t planes;                 // copied as found
    uint16_t bits;                   // bits per pixel
    uint32_t bytes;                  // size of the image data
    uint32_t offset;                 // where the image data starts in the file
    std::vector<unsigned char> data; // the image data (PNG or DIB), `bytes` long
};

struct IcoFile {
    std::vector<IcoImage> images; // in directory order
};

// One entry of an RT_GROUP_ICON directory.
struct GroupIconEntry {
    uint8_t width, height, colours, reserved; // as in the .ico directory
    uint16_t planes, bits;                    // as in the .ico directory
    uint32_t bytes;                           // size of the RT_ICON data
    uint16_t icon_id;                         // name id of the RT_ICON resource
};

// ---- .ico files ---------------------------------------------------------------------------------

// Parses an .ico held in memory. Every directory entry and image must lie inside the data; a
// count of 0 or less gives no images. Returns 1 on success, 0 with a reason in
// resources_last_error() for a short or damaged file.
int ico_parse(const void *data, int64_t size, IcoFile *ico);
// Reads and parses an .ico file (at most 64 MB).
int ico_load(const char *path, IcoFile *ico);

// ---- Resource tables ----------------------------------------------------------------------------

// Section data <-> table. Parsing checks every offset and size against the section.
int resources_parse(const void *section, int64_t size, ResourceTable *table);
std::vector<unsigned char> resources_serialize(const ResourceTable *table);

// The entry of this key, or nullptr.
const ResourceEntry *resources_find(const ResourceTable *table, int32_t type, int32_t name,
                                    int32_t language);
// Adds an entry, or replaces the data of the entry with the same key.
void resources_set(ResourceTable *table, int32_t type, int32_t name, int32_t language,
                   const void *data, int64_t size);

// Adds group icon `group_id` and icons 1..n (one per image, in .ico order) in `language`.
// Returns the number of images added.
int resources_add_icon_group(ResourceTable *table, const IcoFile *ico, int32_t group_id,
                             int32_t language);

// Parses an RT_GROUP_ICON directory. Returns 1 on success, 0 when the header is not that of a
// group icon (reserved 0, type 1) or the data is short for its count.
int group_icon_parse(const void *data, int64_t size, std::vector<GroupIconEntry> *entries);

// ---- Executables --------------------------------------------------------------------------------

// Reads the resource section of an ELF64 executable. A file without the section gives an empty
// table and 1; a file that is not a sound ELF64 file or whose section is damaged gives 0.
int resources_read(const char *exe_path, ResourceTable *table);

// Writes `additions` into the executable's resource section, keeping existing entries of other
// keys. The file is rebuilt beside itself and renamed over the original (its mode kept), so a
// failure leaves it untouched. Refuses files with data appended after the ELF image (appended
// records must come after the resources). Returns 1 on success, 0 with a reason.
int resources_update(const char *exe_path, const ResourceTable *additions);

// Reason of the last failure of this module, "" when none.
const char *resources_last_error();
