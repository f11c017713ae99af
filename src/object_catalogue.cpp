// The placeable objects: the one list the palette and the catalogue are built from, and the
// catalogue the editor looks objects up in.
#include "src/map_model.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

const char *const PALETTE_TABS[PALETTE_TAB_COUNT] = {"landscape", "buildings", "enemys", "other"};

// In palette order. NOTE: the names (with their typos and "\r" second lines) are shown to the
// user as they are; the game player relies on the ids. The walk flags agree with the object
// table's passage (tests/model/catalogue_test.cpp checks it).
const ObjectListItem OBJECT_LIST[OBJECT_ID_COUNT] = {
    {"landscape", OBJ_WEED, "weed", 1, "", "", ""},
    {"landscape", OBJ_TREE, "tree", 0, "", "", ""},
    {"landscape", OBJ_BUSH, "Bush", 0, "", "", ""},
    {"landscape", OBJ_PALM, "Palm", 0, "", "", ""},
    {"buildings", OBJ_WALL, "wall", 0, "", "", ""},
    {"buildings", OBJ_WALL2, "wall II", 0, "", "", ""},
    {"buildings", OBJ_LAMP, "lamp", 0, "", "", ""},
    {"buildings", OBJ_FLARE, "Flare", 0, "", "", ""},
    {"buildings", OBJ_GATE_WE_LOCKED, "Gate Looked\rwalkable: yes with key", -1, "", "", ""},
    {"buildings", OBJ_GATE_NS_LOCKED, "Gate n/s Looked\rwalkable: yes with key", -1, "", "", ""},
    {"buildings", OBJ_GATE_WE, "Gate w/e\rwalkable: yes", -1, "", "", ""},
    {"buildings", OBJ_GATE_NS, "Gate n/s\rwalkable: yes", -1, "", "", ""},
    {"buildings", OBJ_WOODWALL_WE, "Wood wall w/e", 0, "", "", ""},
    {"buildings", OBJ_WOODWALL_NS, "Wood wall n/s", 0, "", "", ""},
    {"buildings", OBJ_WOOD_POLE, "Wood pole", 0, "", "", ""},
    {"enemys", OBJ_PRICK, "Prick", 1, "Attack", "", ""},
    {"enemys", OBJ_BOMB, "Bomb", 1, "Attack", "", ""},
    {"enemys", OBJ_WOLF, "Wolf\rmax: 500", -1, "Life", "Attack", ""},
    {"enemys", OBJ_KNIGHT, "Knight\rmax: 500", -1, "Life", "Attack", ""},
    {"enemys", OBJ_KNIGHT2, "Knight II\rmax: 500", -1, "Life", "Attack", ""},
    {"other", OBJ_START, "start", 1, "", "", ""},
    {"other", OBJ_END, "end", -1, "", "", ""},
    {"other", OBJ_LIFEPACK, "lifepack", 1, "Add Life", "", ""},
    {"other", OBJ_BEAMER, "Beamer", 1, "X", "Y", ""},
    {"other", OBJ_TREASURE, "Treasure", -1, "", "", ""},
    {"other", OBJ_MSG, "MSG", -1, "", "", "MSG"},
    {"other", OBJ_KEY, "Key", -1, "", "", ""},
    {"other", OBJ_WOOD_BOX, "Wood box", 1, "", "", ""},
    {"other", OBJ_STONE_BOX, "Stone box", 0, "", "", ""},
};

// ---- Catalogue ----------------------------------------------------------------------------------

static int catalogue_id_valid(int32_t object_id) {
    // An id is usable when it lies in 0..CATALOGUE_CAPACITY-1, because the entries array is
    // indexed directly by the object id rather than by the gadget.
    return object_id >= 0 && object_id < CATALOGUE_CAPACITY;
}

// Stores everything under the object id, so a second call for the same id overwrites the earlier
// one. Ids outside the capacity are dropped without a word.
void catalogue_set(int32_t gadget, int32_t object_id, int32_t long1_default, int32_t long2_default,
                   const char *long1_label, const char *long2_label, const char *string_label) {
    if (!catalogue_id_valid(object_id)) return;
    CatalogueEntry &e = g_map.catalogue.entries[object_id];
    // The count rises only the first time an id is filled. Calling this again for an id (the
    // palette and catalogue_fill both do) leaves the count as it was.
    if (!e.filled) g_map.catalogue.count++;
    e.filled = 1;
    e.gadget = gadget;
    e.object_id = object_id;
    e.long1_default = long1_default;
    e.long2_default = long2_default;
    // A null label is stored as "", so readers of the entry can use the three labels without
    // checking for null.
    e.long1_label = long1_label ? long1_label : "";
    e.long2_label = long2_label ? long2_label : "";
    e.string_label = string_label ? string_label : "";
}

// Fills the catalogue without adding any buttons. Each object's id also serves as its gadget, the
// same numbering palette_add_tab_items gives the buttons.
void catalogue_fill() {
    for (const ObjectListItem &item : OBJECT_LIST)
        catalogue_set(item.object_id, item.object_id, object_long1_default(item.object_id),
                      object_long2_default(item.object_id), item.long1_label, item.long2_label,
                      item.string_label);
}

// Returns null only for ids outside the capacity. An entry in range comes back even when nothing
// filled it, so callers must check `filled`, as palette_show_object does.
const CatalogueEntry *catalogue_entry(int32_t object_id) {
    return catalogue_id_valid(object_id) ? &g_map.catalogue.entries[object_id] : nullptr;
}

// A linear search of OBJECT_LIST that returns the first item with the id, or null when no item
// carries it.
const ObjectListItem *object_list_item(int32_t object_id) {
    for (const ObjectListItem &item : OBJECT_LIST)
        if (item.object_id == object_id) return &item;
    return nullptr;
}
