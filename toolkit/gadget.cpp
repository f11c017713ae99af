// Gadgets: numbered controls, their states and the GadgetList they are placed in.
#include "toolkit/gadget.h"

#include <vector>

#include "gfx/image.h"
#include "toolkit/gui_internal.h"
#include "toolkit/window.h"

// ---- Constants --------------------------------------------------------------------------------

#define GADGET_GROWTH 50

// ---- Types ------------------------------------------------------------------------------------

struct GadgetRecord {
    // Handed to every plat_gadget_* call; gadget_handle returns it as the gadget's native handle.
    PlatWidget *native; // the control (non-zero while the gadget exists)
    int kind;           // GADGET_KIND_*
    int flags;          // creation flags
    objnum window;      // the window it belongs to
    // gadget_select matches on this when a panel is freed, so the gadgets on that panel's pages
    // are freed with it.
    objnum panel;       // the panel whose page holds it, -1 for the client area
};

// ---- Module state -----------------------------------------------------------------------------

GadgetList g_gadget_list = {-1, nullptr, -1};

// The started flag guards every table access, so lookups before gadget_module_start find nothing
// and never touch an uninitialised table.
static struct {
    int started;       // the table exists
    ObjectTable table; // gadget records
} g_gadgets;

// ---- Lifetime ---------------------------------------------------------------------------------

void gadget_module_start() {
    if (g_gadgets.started) return;
    // Records are GadgetRecord-sized, the table grows by GADGET_GROWTH (50) records at a time, and
    // gadget_free is handed over as the per-record release routine.
    object_table_init(&g_gadgets.table, sizeof(GadgetRecord), GADGET_GROWTH, gadget_free);
    g_gadgets.started = 1;
}

void gadget_module_stop() {
    if (!g_gadgets.started) return;
    object_table_close(&g_gadgets.table);
    // The current GadgetList would otherwise still name a container from before the stop.
    // Resetting it makes gadget_create refuse until a list is set again.
    g_gadget_list = {-1, nullptr, -1};
    g_gadgets.started = 0;
}

static GadgetRecord *gadget_find(objnum gadget) {
    // Returns nullptr both before start and for a number the table does not hold. Every public
    // operation treats either case as a missing gadget.
    if (!g_gadgets.started) return nullptr;
    return (GadgetRecord *)object_find(&g_gadgets.table, gadget);
}

// Numbers of the live gadgets that `keep` selects (freeing while walking would be unsafe).
static std::vector<objnum> gadget_select(objnum window, objnum panel, int any_panel) {
    // Window -1 accepts any window. With any_panel set, the panel is ignored; otherwise rec->panel
    // must equal `panel` exactly (-1 selects client-area gadgets).
    std::vector<objnum> found;
    intptr_t cursor = 0;
    // object_next returns -2 once the table is exhausted, and the cursor carries its place between
    // calls.
    for (objnum n = object_next(&g_gadgets.table, &cursor); n != -2;
         n = object_next(&g_gadgets.table, &cursor)) {
        GadgetRecord *rec = gadget_find(n);
        if (rec && (window == -1 || rec->window == window) && (any_panel || rec->panel == panel))
            found.push_back(n);
    }
    return found;
}

void gadgets_close_window(objnum window) {
    if (!g_gadgets.started) return;
    // The first pass frees only client-area gadgets (panel -1). Freeing a panel there also frees
    // the gadgets on its pages, so the second pass, which ignores the panel, only meets gadgets no
    // freed panel owned.
    for (objnum n : gadget_select(window, -1, 0)) gadget_free(n); // panels free their pages
    for (objnum n : gadget_select(window, -1, 1)) gadget_free(n); // anything left over
}

// ---- GadgetList -------------------------------------------------------------------------------

void gadget_list_set(objnum window, PlatContainer *container, objnum panel) {
    g_gadget_list.window = window;
    g_gadget_list.container = container;
    g_gadget_list.panel = panel;
}

// When window_client finds no client area, for example for an unknown window number, this fails
// and leaves the current list unchanged.
int gadget_list_use(objnum window) {
    PlatContainer *client = window_client(window);
    if (!client) return 0;
    gadget_list_set(window, client, -1);
    return 1;
}

// ---- Creation ---------------------------------------------------------------------------------

static intptr_t gadget_create(int kind, objnum number, int x, int y, int w, int h, const char *text,
                              int flags, intptr_t image) {
    // Refuses when the window layer cannot start or no GadgetList is current, before any number is
    // reserved.
    if (!window_init() || !g_gadget_list.container) return 0;
    // object_prepare reserves the number. Each later failure must hand it back with
    // object_abandon, so the number is not left half-made.
    GadgetRecord *rec = (GadgetRecord *)object_prepare(&g_gadgets.table, number);
    if (!rec) return 0;
    // Replacing a panel can take the current page away with it.
    if (!g_gadget_list.container) {
        object_abandon(&g_gadgets.table, number, rec);
        return 0;
    }
    // The native layer gets the static number itself, or the record's address as the id for
    // DYNAMIC_NUMBER.
    objnum id = number == DYNAMIC_NUMBER ? (objnum)rec : number;
    PlatWidget *native = plat_gadget_create(kind, g_gadget_list.container, g_gadget_list.window, id,
                                            x, y, w, h, text, flags, (const ImageData *)image);
    if (!native) {
        object_abandon(&g_gadgets.table, number, rec);
        return 0;
    }
    // The record is filled only once the control exists, then committed. The window and panel are
    // taken from the GadgetList at creation time, so later gadget_list_use calls do not move the
    // gadget.
    rec->native = native;
    rec->kind = kind;
    rec->flags = flags;
    rec->window = g_gadget_list.window;
    rec->panel = g_gadget_list.panel;
    objnum handle = object_commit(&g_gadgets.table, number, rec);
    // A static number returns the native control pointer, which is non-zero here. DYNAMIC_NUMBER
    // returns the handle that object_commit gave.
    return number == DYNAMIC_NUMBER ? handle : (intptr_t)native;
}

intptr_t gadget_button(objnum number, int x, int y, int w, int h, const char *text, int flags) {
    return gadget_create(GADGET_KIND_BUTTON, number, x, y, w, h, text, flags, 0);
}

intptr_t gadget_string(objnum number, int x, int y, int w, int h, const char *text, int flags) {
    return gadget_create(GADGET_KIND_STRING, number, x, y, w, h, text, flags, 0);
}

intptr_t gadget_text(objnum number, int x, int y, int w, int h, const char *text, int flags) {
    return gadget_create(GADGET_KIND_TEXT, number, x, y, w, h, text, flags, 0);
}

intptr_t gadget_checkbox(objnum number, int x, int y, int w, int h, const char *text, int flags) {
    return gadget_create(GADGET_KIND_CHECKBOX, number, x, y, w, h, text, flags, 0);
}

intptr_t gadget_frame(objnum number, int x, int y, int w, int h, const char *text, int flags) {
    return gadget_create(GADGET_KIND_FRAME, number, x, y, w, h, text, flags, 0);
}

intptr_t gadget_combobox(objnum number, int x, int y, int w, int h, int flags) {
    // Combo boxes, images, image buttons and panels take no caption, so each passes an empty text.
    return gadget_create(GADGET_KIND_COMBOBOX, number, x, y, w, h, "", flags, 0);
}

intptr_t gadget_image(objnum number, int x, int y, int w, int h, intptr_t image) {
    // Images take no flags; the image handle is passed on as an ImageData pointer.
    return gadget_create(GADGET_KIND_IMAGE, number, x, y, w, h, "", 0, image);
}

intptr_t gadget_image_button(objnum number, int x, int y, int w, int h, intptr_t image, int flags) {
    return gadget_create(GADGET_KIND_IMAGE_BUTTON, number, x, y, w, h, "", flags, image);
}

intptr_t gadget_panel(objnum number, int x, int y, int w, int h) {
    return gadget_create(GADGET_KIND_PANEL, number, x, y, w, h, "", 0, 0);
}

// ---- Freeing ----------------------------------------------------------------------------------

void gadget_free(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    if (!rec) return;
    // Freeing a panel first frees every gadget recorded on its pages, recursing through nested
    // panels.
    if (rec->kind == GADGET_KIND_PANEL) {
        objnum window = rec->window;
        // Only releases records (the table never moves) and never this panel's: rec stays valid.
        for (objnum n : gadget_select(window, gadget, 0)) gadget_free(n);
        // New gadgets cannot go on a page that is about to vanish.
        if (g_gadget_list.panel == gadget) gadget_list_set(window, window_client(window), -1);
    }
    // native is read before object_release because rec no longer belongs to this gadget
    // afterwards. The control itself is destroyed last.
    PlatWidget *native = rec->native;
    object_release(&g_gadgets.table, gadget);
    plat_gadget_destroy(native);
}

// ---- Common operations ------------------------------------------------------------------------

void gadget_set_text(objnum gadget, const char *text) {
    // Like every operation below, a missing gadget makes this a no-op.
    GadgetRecord *rec = gadget_find(gadget);
    if (rec) plat_gadget_set_text(rec->native, text);
}

std::string gadget_get_text(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    return rec ? plat_gadget_get_text(rec->native) : std::string();
}

// Kinds with a state; an image button has one only as a toggle.
static int gadget_has_state(const GadgetRecord *rec) {
    // GADGET_TOGGLE is 0x01003, so all three of its bits must be set: flags 0x00001 alone gives an
    // image button no state.
    switch (rec->kind) {
    case GADGET_KIND_CHECKBOX:
    case GADGET_KIND_COMBOBOX:
    case GADGET_KIND_PANEL:
        return 1;
    case GADGET_KIND_IMAGE_BUTTON:
        return (rec->flags & GADGET_TOGGLE) == GADGET_TOGGLE;
    default:
        return 0;
    }
}

void gadget_set_state(objnum gadget, int state) {
    GadgetRecord *rec = gadget_find(gadget);
    // Kinds without a state ignore the call rather than passing it to the native layer.
    if (rec && gadget_has_state(rec)) plat_gadget_set_state(rec->native, state);
}

int gadget_get_state(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    // Returns 0 both for a missing gadget and for kinds without a state, so the result alone
    // cannot tell these apart from state 0.
    return rec && gadget_has_state(rec) ? plat_gadget_get_state(rec->native) : 0;
}

void gadget_add_item(objnum gadget, int position, const char *text, intptr_t) {
    GadgetRecord *rec = gadget_find(gadget);
    if (!rec) return;
    // A null page result leaves the current GadgetList as it was. Only a returned page makes this
    // panel's new page the target for later gadgets.
    PlatContainer *page = plat_gadget_add_item(rec->native, position, text);
    // A new tab's page is where the next gadgets go.
    if (page) gadget_list_set(rec->window, page, gadget);
}

int gadget_count_items(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    return rec ? plat_gadget_count_items(rec->native) : 0;
}

void gadget_clear_items(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    if (rec) plat_gadget_clear_items(rec->native);
}

void gadget_hide(objnum gadget, int hide) {
    GadgetRecord *rec = gadget_find(gadget);
    if (rec) plat_gadget_hide(rec->native, hide);
}

void gadget_disable(objnum gadget, int disable) {
    GadgetRecord *rec = gadget_find(gadget);
    if (rec) plat_gadget_disable(rec->native, disable);
}

int gadget_hidden(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    return rec ? plat_gadget_hidden(rec->native) : 0;
}

int gadget_disabled(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    return rec ? plat_gadget_disabled(rec->native) : 0;
}

intptr_t gadget_handle(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    // Returns the native pointer as an integer, or 0 for a missing gadget.
    return rec ? (intptr_t)rec->native : 0;
}

int gadget_kind(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    return rec ? rec->kind : 0;
}

void gadget_resize(objnum gadget, int x, int y, int w, int h) {
    GadgetRecord *rec = gadget_find(gadget);
    if (rec) plat_gadget_resize(rec->native, x, y, w, h);
}

void gadget_focus(objnum gadget) {
    GadgetRecord *rec = gadget_find(gadget);
    if (rec) plat_gadget_focus(rec->native);
}

void gadget_tooltip(objnum gadget, const char *text, const char *title, int icon) {
    GadgetRecord *rec = gadget_find(gadget);
    if (rec) plat_gadget_tooltip(rec->native, text, title, icon);
}
