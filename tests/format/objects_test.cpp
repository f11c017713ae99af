// The object table: passage, the values a painted cell starts with, and the creatures.
#include <gtest/gtest.h>

#include "format/objects.h"

namespace {

// One row of expected values per object id: its passage, the long1 and long2 a newly painted cell
// starts with, and whether it counts as a creature (1) or not (0).
struct ObjectCase {
    int32_t id;
    ObjectPassage passage;
    int32_t long1, long2;
    int creature;
};

TEST(ObjectTable, PassageDefaultsAndCreaturesById) {
    const ObjectCase cases[] = {
        {OBJ_WEED, PASS_FREE, 0, 0, 0},
        {OBJ_TREE, PASS_BLOCK, 0, 0, 0},
        {OBJ_LIFEPACK, PASS_FREE, 50, 0, 0},
        {OBJ_PRICK, PASS_FREE, 30, 0, 0},
        {OBJ_BOMB, PASS_FREE, 20, 0, 0},
        {OBJ_WOLF, PASS_FREE, 100, 100, 1},
        {OBJ_KNIGHT, PASS_FREE, 150, 150, 1},
        {OBJ_KNIGHT2, PASS_FREE, 200, 200, 1},
        {OBJ_BEAMER, PASS_FREE, 0, 0, 0},
        {OBJ_MSG, PASS_BLOCK, 0, 0, 0},
        {OBJ_GATE_WE_LOCKED, PASS_KEY, 0, 0, 0},
        {OBJ_GATE_NS, PASS_FREE, 0, 0, 0},
        {OBJ_WOOD_BOX, PASS_PUSH, 0, 0, 0},
        {OBJ_STONE_BOX, PASS_BLOCK, 0, 0, 0},
        {-1, PASS_BLOCK, 0, 0, 0}, // a damaged level: unknown ids block and start empty
        {OBJECT_ID_COUNT, PASS_BLOCK, 0, 0, 0},
    };
    // object_walkable must be true only for PASS_FREE, so pushable boxes and locked gates count as
    // not walkable.
    for (const ObjectCase &c : cases) {
        EXPECT_EQ(object_passage(c.id), c.passage) << c.id;
        EXPECT_EQ(object_walkable(c.id), c.passage == PASS_FREE) << c.id;
        EXPECT_EQ(object_long1_default(c.id), c.long1) << c.id;
        EXPECT_EQ(object_long2_default(c.id), c.long2) << c.id;
        EXPECT_EQ(object_is_creature(c.id), c.creature) << c.id;
    }
    EXPECT_STREQ(object_name(OBJ_WOOD_BOX), "Wood box");
    // An id outside the table gets "?" as its name.
    EXPECT_STREQ(object_name(OBJECT_ID_COUNT), "?");
}

} // namespace
