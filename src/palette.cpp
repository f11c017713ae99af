// The object palette: four tabs of 20 x 20 toggle buttons, one per object, each with a balloon
// tooltip naming the object and whether the player can walk over it.
#include "src/palette.h"

#include <cstring>

#include "gfx/image.h"
#include "src/constants.h"
#include "src/map_model.h"
#include "toolkit/gadget.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

// ---- Constants ----------------------------------------------------------------------------------

#define TOOLTIP_TITLE "Morvellantic"

// ---- Module state -------------------------------------------------------------------------------

PaletteState g_palette;

// ---- Building -----------------------------------------------------------------------------------

void palette_reset_cursor() {
    g_palette.paletteX = PALETTE_START;
    g_palette.paletteY = PALETTE_START;
}

// Adds every object of one tab, in list order.
static void palette_add_tab_items(const char *tab) {
    for (const ObjectListItem &item : OBJECT_LIST) {
        if (std::strcmp(item.tab, tab) != 0) continue;
        AddPaletteItem(item.object_id, item.object_id, item.name, item.walk,
                       object_long1_default(item.object_id), object_long2_default(item.object_id),
                       item.long1_label, item.long2_label, item.string_label);
        // The first object starts selected (current_object is 0 at start).
        if (item.object_id == OBJ_WEED) gadget_set_state(item.object_id, 1);
    }
}

void BuildPalette() {
    for (int tab = 0; tab < PALETTE_TAB_COUNT; tab++) {
        gadget_add_item(GADGET_PALETTE, -1, PALETTE_TABS[tab]);
        // The first tab starts at the cursor set at start-up; later tabs start afresh.
        if (tab > 0) palette_reset_cursor();
        palette_add_tab_items(PALETTE_TABS[tab]);
    }
}

std::string palette_tooltip_text(const char *name, int32_t walk) {
    std::string text = text_upper(name);
    if (walk == 0) text += "\nwalkable: no";
    if (walk == 1) text += "\nwalkable: yes";
    return text;
}

void AddPaletteItem(int32_t gadget, int32_t object_id, const char *name, int32_t walk,
                    int32_t long1_default, int32_t long2_default, const char *long1_label,
                    const char *long2_label, const char *string_label) {
    gadget_image_button(gadget, g_palette.paletteX, g_palette.paletteY, PALETTE_BUTTON_SIZE,
                        PALETTE_BUTTON_SIZE, image_handle(object_id), GADGET_TOGGLE);
    catalogue_set(gadget, object_id, long1_default, long2_default, long1_label, long2_label,
                  string_label);
    g_palette.paletteX += PALETTE_STEP;
    g_palette.paletteCount += 1;
    if (g_palette.paletteX > PALETTE_WRAP_X) {
        g_palette.paletteY += PALETTE_STEP;
        g_palette.paletteX = PALETTE_START;
    }
    AttachTooltip(gadget, text_c(palette_tooltip_text(name, walk)), TOOLTIP_TITLE,
                  TOOLTIP_ICON_INFO);
}

void AttachTooltip(int32_t gadget, const char *text, const char *title, int32_t icon) {
    gadget_tooltip(gadget, text, title, icon);
}

// ---- Selection ----------------------------------------------------------------------------------

// Leaves exactly the button `gadget` pressed in.
static void palette_press_only(objnum gadget) {
    for (int32_t k = 0; k < g_palette.paletteCount && k < CATALOGUE_CAPACITY; k++)
        if (g_map.catalogue.entries[k].filled)
            gadget_set_state(g_map.catalogue.entries[k].gadget, 0);
    gadget_set_state(gadget, 1);
}

void SelectPaletteItem() {
    objnum source = event_source();
    for (int32_t i = 0; i < g_palette.paletteCount && i < CATALOGUE_CAPACITY; i++) {
        const CatalogueEntry &entry = g_map.catalogue.entries[i];
        if (!entry.filled || entry.gadget != source) continue;
        g_map.edit.current_object = entry.object_id;
        g_map.edit.current_long1 = entry.long1_default;
        g_map.edit.current_long2 = entry.long2_default;
        // A toggle button flips itself on every click; put them all straight again.
        palette_press_only(source);
        return;
    }
}

void palette_show_object(int32_t object_id) {
    const CatalogueEntry *entry = catalogue_entry(object_id);
    const ObjectListItem *item = object_list_item(object_id);
    if (!entry || !entry->filled || !item) return;
    palette_press_only(entry->gadget);
    for (int tab = 0; tab < PALETTE_TAB_COUNT; tab++)
        if (std::strcmp(PALETTE_TABS[tab], item->tab) == 0) gadget_set_state(GADGET_PALETTE, tab);
}
