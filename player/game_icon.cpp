// Choosing the window icon among the executable's icon resources.
#include "player/game_icon.h"

#include <algorithm>

// Lower is better: sizes a window manager shows well first.
static int64_t candidate_rank(const IconCandidate &c) {
    // Worked example: a 48x48 image of 32 bits is band 0, (0+976)*64+31 = 62495; a 256x256 of 32
    // bits is band 1, (2048+256)*64+31 = 147487; a 16x16 of 8 bits is band 2, (4096+1008)*64+55 =
    // 326711. by_size stays below 2048, so bands never overlap, and bits above 63 all rank alike.
    int side = std::max(c.width, c.height);
    int64_t band = side >= 32 && side <= 128 ? 0 : side > 128 ? 1 : 2;
    int64_t by_size = band == 1 ? side : 1024 - side;
    return (band * 2048 + by_size) * 64 + (63 - std::min(c.bits, 63));
}

std::vector<IconCandidate> icon_candidates(const ResourceTable *table, int32_t language) {
    std::vector<IconCandidate> out;
    const ResourceEntry *group = resources_find(table, RT_GROUP_ICON, ICON_GROUP_ID, language);
    std::vector<GroupIconEntry> entries;
    if (!group || !group_icon_parse(group->data.data(), (int64_t)group->data.size(), &entries))
        return out;
    for (const GroupIconEntry &e : entries) {
        if (!resources_find(table, RT_ICON, e.icon_id, language)) continue; // a dangling id
        IconCandidate c;
        c.icon_id = e.icon_id;
        c.width = e.width ? e.width : 256;
        c.height = e.height ? e.height : 256;
        c.bits = e.bits;
        out.push_back(c);
    }
    // stable_sort keeps the group's own order among images of equal rank.
    std::stable_sort(out.begin(), out.end(), [](const IconCandidate &a, const IconCandidate &b) {
        return candidate_rank(a) < candidate_rank(b);
    });
    return out;
}

// Unlike icon_candidates, this counts every group entry, including ids that have no RT_ICON
// resource.
int icon_count(const ResourceTable *table, int32_t language) {
    const ResourceEntry *group = resources_find(table, RT_GROUP_ICON, ICON_GROUP_ID, language);
    std::vector<GroupIconEntry> entries;
    if (!group || !group_icon_parse(group->data.data(), (int64_t)group->data.size(), &entries))
        return 0;
    return (int)entries.size();
}

// A group whose ids all dangle yields no candidates, so that language is passed over.
int32_t icon_language(const ResourceTable *table) {
    if (!icon_candidates(table, RESOURCE_LANGUAGE_NEUTRAL).empty())
        return RESOURCE_LANGUAGE_NEUTRAL;
    if (!icon_candidates(table, RESOURCE_LANGUAGE_DEFAULT).empty())
        return RESOURCE_LANGUAGE_DEFAULT;
    return -1;
}
