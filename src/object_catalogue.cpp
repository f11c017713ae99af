// The placeable objects: the one list the palette and the catalogue are built from, and the
// catalogue the editor looks objects up in.
#include "src/map_model.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

const char *const PALETTE_TABS[PALETTE_TAB_COUNT] = {"landscape", "buildings", "enemys", "other"};

// In palette order. NOTE: the names (with their typos and "\r" second lines) are shown to the
// user as they are; the game player relies on the ids and defaults.
const ObjectListItem OBJECT_LIST[OBJECT_COUNT] = {
    {"landscape", 0, "weed", 1, 0, 0, "", "", ""},
    {"landscape", 1, "tree", 0, 0, 0, "", "", ""},
    {"landscape", 9, "Bush", 0, 0, 0, "", "", ""},
    {"landscape", 12, "Palm", 0, 0, 0, "", "", ""},
    {"buildings", 2, "wall", 0, 0, 0, "", "", ""},
    {"buildings", 3, "wall II", 0, 0, 0, "", "", ""},
    {"buildings", 17, "lamp", 0, 0, 0, "", "", ""},
    {"buildings", 18, "Flare", 0, 0, 0, "", "", ""},
    {"buildings", 20, "Gate Looked\rwalkable: yes with key", -1, 0, 0, "", "", ""},
    {"buildings", 21, "Gate n/s Looked\rwalkable: yes with key", -1, 0, 0, "", "", ""},
    {"buildings", 22, "Gate w/e\rwalkable: yes", -1, 0, 0, "", "", ""},
    {"buildings", 23, "Gate n/s\rwalkable: yes", -1, 0, 0, "", "", ""},
    {"buildings", 24, "Wood wall w/e", 0, 0, 0, "", "", ""},
    {"buildings", 25, "Wood wall n/s", 0, 0, 0, "", "", ""},
    {"buildings", 26, "Wood pole", 0, 0, 0, "", "", ""},
    {"enemys", 6, "Prick", 1, 30, 0, "Attack", "", ""},
    {"enemys", 7, "Bomb", 1, 20, 0, "Attack", "", ""},
    {"enemys", 8, "Wolf\rmax: 500", -1, 100, 100, "Life", "Attack", ""},
    {"enemys", 10, "Knight\rmax: 500", -1, 150, 150, "Life", "Attack", ""},
    {"enemys", 11, "Knight II\rmax: 500", -1, 200, 200, "Life", "Attack", ""},
    {"other", 4, "start", 1, 0, 0, "", "", ""},
    {"other", 13, "end", -1, 0, 0, "", "", ""},
    {"other", 5, "lifepack", 1, 50, 0, "Add Life", "", ""},
    {"other", 14, "Beamer", 1, 0, 0, "X", "Y", ""},
    {"other", 15, "Treasure", -1, 0, 0, "", "", ""},
    {"other", 16, "MSG", -1, 0, 0, "", "", "MSG"},
    {"other", 19, "Key", -1, 0, 0, "", "", ""},
    {"other", 27, "Wood box", 1, 0, 0, "", "", ""},
    {"other", 28, "Stone box", 0, 0, 0, "", "", ""},
};

const char *const SHADER_ITEMS[SHADER_COUNT] = {
    "None",          "Radialblur", "Extreme Blur", "Black and White",
    "Sharp",         "Oldscool",   "block waves",
    "Water effect ", // NOTE: the trailing blank is part of the item
};

// ---- Catalogue ----------------------------------------------------------------------------------

static int catalogue_id_valid(int32_t object_id) {
    return object_id >= 0 && object_id < CATALOGUE_CAPACITY;
}

void catalogue_set(int32_t gadget, int32_t object_id, int32_t long1_default, int32_t long2_default,
                   const char *long1_label, const char *long2_label, const char *string_label) {
    if (!catalogue_id_valid(object_id)) return;
    CatalogueEntry &e = g_map.catalogue.entries[object_id];
    if (!e.filled) g_map.catalogue.count++;
    e.filled = 1;
    e.gadget = gadget;
    e.object_id = object_id;
    e.long1_default = long1_default;
    e.long2_default = long2_default;
    e.long1_label = long1_label ? long1_label : "";
    e.long2_label = long2_label ? long2_label : "";
    e.string_label = string_label ? string_label : "";
}

void catalogue_fill() {
    for (const ObjectListItem &item : OBJECT_LIST)
        catalogue_set(item.object_id, item.object_id, item.long1_default, item.long2_default,
                      item.long1_label, item.long2_label, item.string_label);
}

const CatalogueEntry *catalogue_entry(int32_t object_id) {
    return catalogue_id_valid(object_id) ? &g_map.catalogue.entries[object_id] : nullptr;
}

const ObjectListItem *object_list_item(int32_t object_id) {
    for (const ObjectListItem &item : OBJECT_LIST)
        if (item.object_id == object_id) return &item;
    return nullptr;
}
