// The object list and the catalogue built from it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "src/map_model.h"

namespace {

TEST(ObjectList, CoversEachIdOnceInPaletteOrder) {
    std::set<int32_t> ids;
    int tab = 0;
    for (const ObjectListItem &item : OBJECT_LIST) {
        ids.insert(item.object_id);
        if (std::string(item.tab) != PALETTE_TABS[tab]) tab++;
        ASSERT_LT(tab, PALETTE_TAB_COUNT);
        EXPECT_STREQ(item.tab, PALETTE_TABS[tab]) << item.name;
    }
    EXPECT_EQ(ids.size(), 29u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 28);
    EXPECT_EQ(OBJECT_LIST[14].object_id, 26); // "Wood pole", eleventh of "buildings"
}

// What a tooltip tells the user about walking onto the object: the line the walk flag appends,
// else the second line of the name (the gates say it there).
enum WalkClaim { CLAIMS_NOTHING, CLAIMS_YES, CLAIMS_NO, CLAIMS_WITH_KEY };

WalkClaim tooltip_walk_claim(const ObjectListItem &item) {
    if (item.walk == 1) return CLAIMS_YES;
    if (item.walk == 0) return CLAIMS_NO;
    std::string name = item.name;
    size_t line = name.find('\r');
    std::string second = line == std::string::npos ? "" : name.substr(line + 1);
    if (second == "walkable: yes with key") return CLAIMS_WITH_KEY;
    if (second == "walkable: yes") return CLAIMS_YES;
    return CLAIMS_NOTHING;
}

// The game's passage table and the editor's tooltips describe the same objects: "yes" is free
// ground or the pushable wood box, "no" blocks, "with key" is a locked gate.
TEST(ObjectList, TooltipsAgreeWithTheGamesPassage) {
    int claims = 0;
    for (const ObjectListItem &item : OBJECT_LIST) {
        ObjectPassage passage = object_passage(item.object_id);
        switch (tooltip_walk_claim(item)) {
        case CLAIMS_YES:
            EXPECT_TRUE(passage == PASS_FREE || passage == PASS_PUSH) << item.name;
            break;
        case CLAIMS_NO:
            EXPECT_EQ(passage, PASS_BLOCK) << item.name;
            break;
        case CLAIMS_WITH_KEY:
            EXPECT_EQ(passage, PASS_KEY) << item.name;
            break;
        case CLAIMS_NOTHING:
            continue;
        }
        claims++;
    }
    EXPECT_GE(claims, 20) << "most objects say whether they can be walked on";
}

TEST(Catalogue, FillGivesDefaultsAndLabelsById) {
    catalogue_fill();
    EXPECT_EQ(g_map.catalogue.count, 29);
    struct Case {
        int32_t id, l1, l2;
        const char *label1, *label2, *label_s;
    } cases[] = {
        {0, 0, 0, "", "", ""},
        {8, 100, 100, "Life", "Attack", ""},
        {10, 150, 150, "Life", "Attack", ""},
        {11, 200, 200, "Life", "Attack", ""},
        {6, 30, 0, "Attack", "", ""},
        {7, 20, 0, "Attack", "", ""},
        {5, 50, 0, "Add Life", "", ""},
        {14, 0, 0, "X", "Y", ""},
        {16, 0, 0, "", "", "MSG"},
        {28, 0, 0, "", "", ""},
    };
    for (const Case &c : cases) {
        const CatalogueEntry *e = catalogue_entry(c.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->gadget, c.id);
        EXPECT_EQ(e->object_id, c.id);
        EXPECT_EQ(e->long1_default, c.l1);
        EXPECT_EQ(e->long2_default, c.l2);
        EXPECT_EQ(e->long1_label, c.label1);
        EXPECT_EQ(e->long2_label, c.label2);
        EXPECT_EQ(e->string_label, c.label_s);
    }
    catalogue_fill(); // filling again does not count twice
    EXPECT_EQ(g_map.catalogue.count, 29);
}

TEST(Catalogue, LookupsOutsideTheCatalogueGiveNothing) {
    EXPECT_EQ(catalogue_entry(-1), nullptr);
    EXPECT_EQ(catalogue_entry(101), nullptr);
    EXPECT_NE(catalogue_entry(100), nullptr); // exists, never filled
    EXPECT_EQ(object_list_item(29), nullptr);
    EXPECT_STREQ(object_list_item(8)->name, "Wolf\rmax: 500");
    EXPECT_EQ(object_list_item(22)->walk, -1);
    catalogue_set(0, 500, 1, 2, "a", "b", "c"); // ignored
}

TEST(Catalogue, LimitedObjectsAreTheThreeCreatures) {
    for (int32_t id = -1; id <= 100; id++)
        EXPECT_EQ(object_is_limited(id), id == 8 || id == 10 || id == 11) << id;
}

} // namespace
