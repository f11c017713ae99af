// The status line: the cell under the pointer in words, or a short-lived notice.
#include "src/status_line.h"

#include <chrono>

#include "src/constants.h"
#include "src/map_model.h"
#include "toolkit/gadget.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

#define NOTICE_SECONDS 4 // how long a notice stays in place of the cell's text

// ---- Module state -------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Lives for the process.
static struct {
    std::string notice;    // the notice shown, "" when none
    Clock::time_point end; // when it gives way to the cell's text again
} g_status;

// ---- Texts --------------------------------------------------------------------------------------

void status_line_build() {
    const LayoutRect &r = LAYOUT_STATUS;
    gadget_text(GADGET_STATUS, r.x, r.y, r.w, r.h, "", GADGET_BORDER);
}

// " (Life 150, Attack 150)" for the values the object has; "" for none.
static std::string status_values(const CatalogueEntry *entry, const MapCell *cell) {
    std::string values;
    if (entry && !entry->long1_label.empty())
        values += entry->long1_label + " " + int_to_text(cell->long1);
    if (entry && !entry->long2_label.empty())
        values +=
            (values.empty() ? "" : ", ") + entry->long2_label + " " + int_to_text(cell->long2);
    return values.empty() ? "" : " (" + values + ")";
}

std::string status_line_cell_text(int32_t cx, int32_t cy) {
    if (!map_cell_in_array(cx, cy)) return "";
    std::string place = "X " + int_to_text(cx) + ", Y " + int_to_text(cy) + ": ";
    if (!map_cell_in_map(cx, cy)) return place + "outside the map";
    const MapCell *cell = map_cell(cx, cy);
    const CatalogueEntry *entry = catalogue_entry(cell->object_id);
    std::string text = place + object_name(cell->object_id) + status_values(entry, cell);
    if (entry && !entry->string_label.empty())
        text += " \"" + cell_string_text(cell_string_find(cx, cy)) + "\"";
    return text;
}

static void status_put(const std::string &text) {
    if (gadget_get_text(GADGET_STATUS) != text) gadget_set_text(GADGET_STATUS, text.c_str());
}

void status_line_show_cell(int32_t cx, int32_t cy) {
    if (!g_status.notice.empty() && Clock::now() < g_status.end) {
        status_put(g_status.notice);
        return;
    }
    g_status.notice.clear();
    std::string zoom = "Zoom " + int_to_text(g_map.edit.cell_px) + " px a cell";
    std::string cell = status_line_cell_text(cx, cy);
    status_put(cell.empty() ? zoom : cell + "    |    " + zoom);
}

void status_line_notice(const char *text) {
    g_status.notice = text ? text : "";
    g_status.end = Clock::now() + std::chrono::seconds(NOTICE_SECONDS);
    status_put(g_status.notice);
}

std::string status_line_text() {
    return gadget_get_text(GADGET_STATUS);
}
