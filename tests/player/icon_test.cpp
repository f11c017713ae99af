// The window icon: which group and image the player picks, and the player's own 13 images.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/image_codec.h"
#include "player/game_icon.h"

namespace {

// A group directory of (size, bits) images with ids 1..n, and dummy icon data for each.
void add_group(ResourceTable *table, int32_t language,
               const std::vector<std::pair<int, int>> &images) {
    // Six-byte group directory header: reserved word 0, type word 1 for icons, then the image
    // count, of which only the low byte is written.
    std::vector<unsigned char> dir = {0, 0, 1, 0, (unsigned char)images.size(), 0};
    for (size_t i = 0; i < images.size(); i++) {
        // A directory entry keeps its side in one byte, where 0 stands for 256, so a 256-pixel
        // image is written as 0.
        unsigned char side = (unsigned char)(images[i].first == 256 ? 0 : images[i].first);
        // A 14-byte group entry: width, height, colour count 0, reserved 0, planes 1, bit count, a
        // 4-byte image size of 4 matching the dummy data, and the 16-bit id i + 1 that links the
        // entry to its RT_ICON resource.
        unsigned char e[14] = {side,
                               side,
                               0,
                               0,
                               1,
                               0,
                               (unsigned char)images[i].second,
                               0,
                               4,
                               0,
                               0,
                               0,
                               (unsigned char)(i + 1),
                               0};
        dir.insert(dir.end(), e, e + 14);
        // Each image gets a 4-byte placeholder under its id, enough for the group to find it but
        // not to decode.
        resources_set(table, RT_ICON, (int32_t)i + 1, language, "icon", 4);
    }
    resources_set(table, RT_GROUP_ICON, ICON_GROUP_ID, language, dir.data(), (int64_t)dir.size());
}

// An empty table has no icon language (-1); once a neutral group exists it is picked over the
// default-language one.
TEST(WindowIcon, TheGamesOwnIconWinsOverThePlayers) {
    ResourceTable table;
    EXPECT_EQ(icon_language(&table), -1);
    add_group(&table, RESOURCE_LANGUAGE_DEFAULT, {{16, 32}, {48, 32}});
    EXPECT_EQ(icon_language(&table), RESOURCE_LANGUAGE_DEFAULT);
    add_group(&table, RESOURCE_LANGUAGE_NEUTRAL, {{32, 8}});
    EXPECT_EQ(icon_language(&table), RESOURCE_LANGUAGE_NEUTRAL);
    // icon_count counts the entries of that language's group: 1 and 2 as added above.
    EXPECT_EQ(icon_count(&table, RESOURCE_LANGUAGE_NEUTRAL), 1);
    EXPECT_EQ(icon_count(&table, RESOURCE_LANGUAGE_DEFAULT), 2);
}

TEST(WindowIcon, CandidatesComeBestFirst) {
    ResourceTable table;
    // Ids follow the list: 1 = 16/32, 2 = 256/32, 3 = 48/4, 4 = 48/32, 5 = 32/8, 6 = 24/32, 7 =
    // 128/32, so the expected order reads 128, 48 (32 bits before 4 bits), 32, then 256, then 24
    // and 16.
    add_group(&table, 0, {{16, 32}, {256, 32}, {48, 4}, {48, 32}, {32, 8}, {24, 32}, {128, 32}});
    std::vector<int> order;
    for (const IconCandidate &c : icon_candidates(&table, 0)) order.push_back(c.icon_id);
    // 32..128 largest first (more bits first), then larger, then smaller ones.
    EXPECT_EQ(order, (std::vector<int>{7, 4, 3, 5, 2, 6, 1}));
    // The fifth candidate is id 2, whose stored side 0 must come back as 256.
    EXPECT_EQ(icon_candidates(&table, 0)[4].width, 256);
}

TEST(WindowIcon, ImagesMissingFromTheTableAreSkipped) {
    ResourceTable table;
    add_group(&table, 0, {{16, 32}, {48, 32}});
    // Dropping RT_ICON id 2 leaves the group naming an image the table lacks; that entry alone is
    // skipped and id 1 is still offered.
    ResourceTable pruned;
    for (const ResourceEntry &e : table.entries)
        if (!(e.type == RT_ICON && e.name == 2)) pruned.entries.push_back(e);
    auto candidates = icon_candidates(&pruned, 0);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].icon_id, 1);
    // A group directory shorter than its count gives no candidates at all.
    ResourceTable broken;
    // The header claims 5 images but no entries follow the 6 bytes.
    resources_set(&broken, RT_GROUP_ICON, 1, 0, "\0\0\1\0\5\0", 6);
    EXPECT_TRUE(icon_candidates(&broken, 0).empty());
    // Such a group does not count for icon_language either, which returns -1 as for an empty
    // table.
    EXPECT_EQ(icon_language(&broken), -1);
}

TEST(WindowIcon, ThePlayerCarriesThirteenImagesThatDecode) {
    ResourceTable table;
    // The built player executable's own resources are read, so this checks the shipped icon
    // images.
    ASSERT_EQ(resources_read(MV_PLAYER_EXE, &table), 1) << resources_last_error();
    EXPECT_EQ(icon_count(&table, RESOURCE_LANGUAGE_DEFAULT), 13);
    EXPECT_EQ(icon_count(&table, RESOURCE_LANGUAGE_NEUTRAL), 0);
    auto candidates = icon_candidates(&table, RESOURCE_LANGUAGE_DEFAULT);
    ASSERT_EQ(candidates.size(), 13u);
    EXPECT_EQ(candidates[0].width, 48); // the window gets the 48-pixel, 32-bit image
    EXPECT_EQ(candidates[0].bits, 32);
    for (const IconCandidate &c : candidates) {
        SCOPED_TRACE(testing::Message() << c.width << " px, " << c.bits << " bits");
        // The images are looked up under language 1033.
        const ResourceEntry *e = resources_find(&table, RT_ICON, c.icon_id, 1033);
        int w = 0, h = 0;
        // The decoded buffer is allocated by the decoder and freed at the end of each pass; a
        // failed ASSERT leaves the loop early.
        uint8_t *rgba = r3i_image_decode_icon(e->data.data(), (int64_t)e->data.size(), &w, &h);
        ASSERT_NE(rgba, nullptr) << r3i_image_error();
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // rgba[3] is the alpha of pixel (0, 0), the top-left corner.
        EXPECT_EQ(rgba[3], 0) << "the rounded corner is transparent";
        // A point on the tower's left side, clear of the gate and the window.
        const uint8_t *tower = rgba + ((size_t)(h * 65 / 100) * w + w * 35 / 100) * 4;
        EXPECT_EQ(tower[3], 255);
        EXPECT_GT(tower[0], 150) << "the tower is golden";
        EXPECT_LT(tower[2], 120);
        free(rgba);
    }
}

} // namespace
