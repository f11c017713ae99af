// The object palette: the tabbed panel of toggle buttons from which the user picks the object a
// left click paints. Building it also fills the object catalogue.
#pragma once
#include <cstdint>
#include <string>

// Layout of the palette being built; lives for the process.
struct PaletteState {
    int32_t paletteX;     // x of the next button inside the current tab
    int32_t paletteY;     // y of the next button inside the current tab
    int32_t paletteCount; // buttons added so far; 29 once the palette is complete
};

extern PaletteState g_palette;

// Sets the layout cursor to the first button position of a tab.
void palette_reset_cursor();

// Adds the four tabs and the 29 buttons to panel 29 and fills the catalogue. The first button
// ("weed") starts pressed.
void BuildPalette();

// Adds one toggle button at the layout cursor, fills the object's catalogue entry and gives the
// button its tooltip.
void AddPaletteItem(int32_t gadget, int32_t object_id, const char *name, int32_t walk,
                    int32_t long1_default, int32_t long2_default, const char *long1_label,
                    const char *long2_label, const char *string_label);

// Gives a gadget a balloon tooltip with a title and an icon.
void AttachTooltip(int32_t gadget, const char *text, const char *title, int32_t icon);

// The tooltip text of a palette button: the name upper-cased, then the walkability line.
std::string palette_tooltip_text(const char *name, int32_t walk);

// Handles a gadget event: makes the object of the pressed palette button current and leaves
// exactly that button pressed. Events of other gadgets change nothing.
void SelectPaletteItem();

// Shows an object chosen elsewhere (the picker) as the selection: its tab comes to the front and
// only its button is pressed in. The paint object itself is the caller's to set.
void palette_show_object(int32_t object_id);
