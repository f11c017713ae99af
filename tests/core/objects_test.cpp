// Numbered object tables: growth, replacement on reuse, dynamic handles, shut-down order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolkit/objects.h"

namespace {

// Any fixed-size record will do; the table is told only its size.
struct Thing {
    intptr_t handle; // non-zero while the thing exists
    int payload;     // something to look at
};

ObjectTable g_things;        // the table under test
std::vector<objnum> g_freed; // numbers passed to the free routine, in order

// The table calls this on replacement and on close; recording the number before releasing the slot
// lets g_freed show the table's freeing order.
void thing_free(objnum number) {
    g_freed.push_back(number);
    object_release(&g_things, number);
}

// Two-step creation: object_prepare hands out a record or null for a refused number, and
// object_commit registers it and returns the number, or the handle for DYNAMIC_NUMBER.
objnum thing_create(objnum number, int payload) {
    Thing *t = (Thing *)object_prepare(&g_things, number);
    if (!t) return 0;
    t->handle = 1;
    t->payload = payload;
    return object_commit(&g_things, number, t);
}

class ObjectTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_freed.clear();
        // Record size, then 16, which is both the starting capacity and the growth step checked
        // below, then the free routine.
        object_table_init(&g_things, sizeof(Thing), 16, thing_free);
    }
    void TearDown() override { object_table_close(&g_things); }
};

TEST_F(ObjectTableTest, StaticNumberBeyondEndGrowsByStepWithEmptySlots) {
    ASSERT_EQ(g_things.capacity, 16);
    EXPECT_EQ(thing_create(100, 7), 100);
    // The table grows to the requested number plus the step, 100 + 16 = 116, with every new slot
    // empty.
    EXPECT_EQ(g_things.capacity, 116);
    for (objnum n = 0; n < 116; n++) {
        if (n == 100) continue;
        EXPECT_EQ(object_find(&g_things, n), nullptr) << n;
    }
    EXPECT_EQ(((Thing *)object_find(&g_things, 100))->payload, 7);
}

TEST_F(ObjectTableTest, ReusingStaticNumberFreesTheOldObjectFirst) {
    thing_create(3, 1);
    EXPECT_TRUE(g_freed.empty());
    thing_create(3, 2);
    ASSERT_EQ(g_freed.size(), 1u);
    EXPECT_EQ(g_freed[0], 3);
    EXPECT_EQ(((Thing *)object_find(&g_things, 3))->payload, 2);
}

TEST_F(ObjectTableTest, DynamicHandleIsTheRecordAddress) {
    objnum h = thing_create(DYNAMIC_NUMBER, 42);
    ASSERT_NE(h, 0);
    // The handle is the record's own address, so find returns it unchanged while the object lives.
    EXPECT_EQ(object_find(&g_things, h), (void *)h);
    EXPECT_EQ(((Thing *)h)->payload, 42);
    object_release(&g_things, h);
    EXPECT_EQ(object_find(&g_things, h), nullptr); // a stale handle is refused, not dereferenced
}

TEST_F(ObjectTableTest, UnknownNumbersAndForeignHandlesFindNothing) {
    ObjectTable other;
    object_table_init(&other, sizeof(Thing), 4, nullptr);
    Thing *rec = (Thing *)object_prepare(&other, DYNAMIC_NUMBER);
    rec->handle = 1;
    objnum foreign = object_commit(&other, DYNAMIC_NUMBER, rec);
    // Negative numbers, unused slots, numbers past the capacity, huge values and another table's
    // handle must all miss.
    for (objnum n :
         {(objnum)-5, (objnum)-1, (objnum)5, (objnum)16, (objnum)1000, (objnum)123456789, foreign})
        EXPECT_EQ(object_find(&g_things, n), nullptr) << n;
    EXPECT_EQ(object_prepare(&g_things, -2), nullptr);
    // -2 and numbers above OBJECT_NUMBER_LIMIT are refused without growing the table.
    EXPECT_EQ(object_prepare(&g_things, OBJECT_NUMBER_LIMIT + 1), nullptr);
    EXPECT_EQ(g_things.capacity, 16); // a refused number does not grow the table
    object_table_close(&other);
}

TEST_F(ObjectTableTest, CloseFreesStaticAscendingThenDynamicInCreationOrder) {
    objnum d1 = thing_create(DYNAMIC_NUMBER, 0);
    thing_create(9, 0);
    objnum d2 = thing_create(DYNAMIC_NUMBER, 0);
    thing_create(2, 0);
    objnum d3 = thing_create(DYNAMIC_NUMBER, 0);
    // d2 is released before close and so must not be freed a second time.
    object_release(&g_things, d2);
    object_table_close(&g_things);
    // Static numbers go first in ascending order, then the live dynamic objects in creation order.
    std::vector<objnum> expected = {2, 9, d1, d3};
    EXPECT_EQ(g_freed, expected);
    object_table_init(&g_things, sizeof(Thing), 16, thing_free); // for TearDown
}

TEST_F(ObjectTableTest, WalkVisitsEveryLiveObjectInOrder) {
    objnum d1 = thing_create(DYNAMIC_NUMBER, 0);
    thing_create(5, 0);
    thing_create(0, 0);
    objnum d2 = thing_create(DYNAMIC_NUMBER, 0);
    std::vector<objnum> seen;
    intptr_t cursor = 0;
    // object_next advances the cursor, which starts at 0, and returns -2 once every live object
    // has been visited.
    for (objnum n; (n = object_next(&g_things, &cursor)) != -2;) seen.push_back(n);
    std::vector<objnum> expected = {0, 5, d1, d2};
    EXPECT_EQ(seen, expected);
}

TEST_F(ObjectTableTest, AbandonedCreationLeavesNothingBehind) {
    void *rec = object_prepare(&g_things, 4);
    // Abandoning drops a prepared record without registering it; for a dynamic record the dynamic
    // list stays empty.
    object_abandon(&g_things, 4, rec);
    EXPECT_EQ(object_find(&g_things, 4), nullptr);
    rec = object_prepare(&g_things, DYNAMIC_NUMBER);
    object_abandon(&g_things, DYNAMIC_NUMBER, rec);
    EXPECT_EQ(g_things.dyn_head, nullptr);
}

} // namespace
