// The palette: catalogue filled while building, one pressed button, selection through clicks,
// tooltip texts, button layout.
#include "src/palette.h"
#include "tests/editor/editor_env.h"

// These tests check the object palette built at start-up and how clicks on its buttons set the
// current object and its two values. The fixture adds nothing to EditorTest: selection goes
// through pick and through gadget events posted to the main window or to other windows. Most tests
// also check that exactly one palette button is pressed. The tooltip test calls
// palette_tooltip_text directly, with no editor.
class PaletteTest : public EditorTest {};

TEST_F(PaletteTest, StartsWithTheWholeCatalogueAndWeedPressed) {
    EXPECT_EQ(g_palette.paletteCount, OBJECT_ID_COUNT);
    EXPECT_EQ(g_map.catalogue.count, OBJECT_ID_COUNT);
    for (int id = 0; id < OBJECT_ID_COUNT; id++) {
        // The catalogue maps button id to object id one to one, so a gadget number is also an
        // object id, which pick(c.id) relies on.
        EXPECT_EQ(g_map.catalogue.entries[id].gadget, id);
        EXPECT_EQ(g_map.catalogue.entries[id].object_id, id);
        EXPECT_EQ(gadget_kind(id), GADGET_KIND_IMAGE_BUTTON) << id;
    }
    EXPECT_EQ(pressed_buttons(), 1);
    EXPECT_EQ(gadget_get_state(0), 1);
    EXPECT_EQ(g_map.edit.current_object, 0);
}

struct SelectCase {
    int id;     // button clicked
    int32_t l1; // current_long1 afterwards
    int32_t l2; // current_long2 afterwards
};

class PaletteSelectTest : public EditorTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(PaletteSelectTest, ClickMakesTheObjectCurrentAndReleasesTheOthers) {
    const SelectCase &c = GetParam();
    pick(c.id);
    EXPECT_EQ(g_map.edit.current_object, c.id);
    EXPECT_EQ(g_map.edit.current_long1, c.l1);
    EXPECT_EQ(g_map.edit.current_long2, c.l2);
    EXPECT_EQ(pressed_buttons(), 1);
    EXPECT_EQ(gadget_get_state(c.id), 1);
}

// Each case gives the values selection sets: button 11 sets both to 200, button 5 sets 50 and 0,
// and buttons 26, 28 and 16 set none.
INSTANTIATE_TEST_SUITE_P(Objects, PaletteSelectTest,
                         ::testing::Values(SelectCase{11, 200, 200}, SelectCase{10, 150, 150},
                                           SelectCase{8, 100, 100}, SelectCase{5, 50, 0},
                                           SelectCase{6, 30, 0}, SelectCase{26, 0, 0},
                                           SelectCase{28, 0, 0}, SelectCase{16, 0, 0}));

TEST_F(PaletteTest, ClickingThePressedButtonKeepsItPressed) {
    pick(11);
    pick(11); // the toggle button releases itself; the selection puts it back
    EXPECT_EQ(gadget_get_state(11), 1);
    EXPECT_EQ(pressed_buttons(), 1);
    EXPECT_EQ(g_map.edit.current_object, 11);
    EXPECT_EQ(g_map.edit.current_long1, 200);
}

TEST_F(PaletteTest, ClicksOnFieldsAndTabsDoNotChangeTheSelection) {
    pick(10);
    // Focus changes on the fields and a tab switch are gadget events of the main window, but none
    // is a palette click.
    event_post(EVENT_GADGET, WINDOW_MAIN, GADGET_LONG1_FIELD, EVENT_KIND_FOCUS);
    event_post(EVENT_GADGET, WINDOW_MAIN, GADGET_STRING_FIELD, EVENT_KIND_LOST_FOCUS);
    gui_test_select_tab(GADGET_PALETTE, 3);
    pass();
    EXPECT_EQ(g_map.edit.current_object, 10);
    EXPECT_EQ(gadget_get_state(10), 1);
    EXPECT_EQ(pressed_buttons(), 1);
}

TEST_F(PaletteTest, GadgetEventsOfOtherWindowsAreIgnored) {
    // Id 11 is a palette button in the main window; from the options window it leaves weed, object
    // 0, current.
    event_post(EVENT_GADGET, WINDOW_GAME_OPTIONS, 11, EVENT_KIND_CLICKED);
    pass();
    EXPECT_EQ(g_map.edit.current_object, 0);
}

TEST(PaletteTooltip, NameUpperCasedWithWalkLine) {
    // A walk flag of 1 or 0 adds a walkable line; -1 adds none and upper-cases the whole text, the
    // part after the carriage return too.
    EXPECT_EQ(palette_tooltip_text("weed", 1), "WEED\nwalkable: yes");
    EXPECT_EQ(palette_tooltip_text("wall II", 0), "WALL II\nwalkable: no");
    EXPECT_EQ(palette_tooltip_text("Wolf\rmax: 500", -1), "WOLF\rMAX: 500");
    EXPECT_EQ(palette_tooltip_text("Gate Looked\rwalkable: yes with key", -1),
              "GATE LOOKED\rWALKABLE: YES WITH KEY");
}

TEST_F(PaletteTest, EachTabHoldsItsOwnButtons) {
    gui_test_select_tab(GADGET_PALETTE, 1);
    // The passes let the tab change take effect before visibility is checked.
    gui_test_settle(20);
    EXPECT_FALSE(gadget_hidden(26));
    EXPECT_TRUE(gadget_hidden(0)); // weed is on "landscape"
    // The first tab, with weed, is shown again.
    gui_test_select_tab(GADGET_PALETTE, 0);
    pass();
}
