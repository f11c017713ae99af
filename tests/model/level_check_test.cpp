// Level checks on small maps drawn as text (legend in tests/game/level_drawing.h): each problem,
// the cases that must not be one (a key for the gate, a box in the way, a beamer across a wall),
// and a sound level.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/level_check.h"
#include "tests/game/level_drawing.h"
#include "toolkit/text.h"

namespace {

struct Expected {
    LevelProblemKind kind;
    int32_t x, y; // -1, -1: the whole level
};

struct Case {
    const char *name;
    const char *drawing;
    std::vector<Expected> problems;
    int32_t beamer_x = -1, beamer_y = -1;    // target of every beamer in the drawing
    int32_t kill_count = 0, chest_count = 0; // win conditions
    int32_t reach_end = 1;                   // "walk to End"
    const char *sign_text = nullptr;         // text of every MSG cell
};

class LevelCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(map_start());
        std::memset(g_map.cells, 0, sizeof(MapCell) * MAP_CELL_COUNT);
        map_new(100, 100);
    }

    // The drawing becomes the whole map (its own size, however small).
    static void load(const Case &c) {
        LevelDrawing d;
        ASSERT_TRUE(drawing_parse(c.drawing, &d)) << d.error;
        std::memset(g_map.cells, 0, sizeof(MapCell) * MAP_CELL_COUNT);
        std::memset(&g_map.cell_strings, 0, sizeof g_map.cell_strings);
        g_map.map_width = d.width;
        g_map.map_height = d.height;
        for (int32_t x = 0; x < d.width; x++) {
            for (int32_t y = 0; y < d.height; y++) {
                const LevelCell &l = d.cells[(size_t)y * d.width + x];
                MapCell *cell = map_cell(x, y);
                *cell = {l.object_id, l.long1, l.long2};
                if (l.object_id == OBJ_BEAMER) cell->long1 = c.beamer_x, cell->long2 = c.beamer_y;
                if (l.object_id == OBJ_MSG && c.sign_text) cell_string_store(x, y, c.sign_text);
            }
        }
        g_map.settings.winKillCount = c.kill_count;
        g_map.settings.winTreasureCount = c.chest_count;
        g_map.settings.winReachEnd = c.reach_end;
    }
};

std::string describe(const std::vector<LevelProblem> &problems) {
    std::string s;
    for (const LevelProblem &p : problems)
        s += std::string(level_problem_name(p.kind)) + " (" + int_to_text(p.x) + ", " +
             int_to_text(p.y) + "): " + p.text + "\n";
    return s.empty() ? "(none)" : s;
}

TEST_F(LevelCheckTest, EachProblemNamedWithItsCellAndSoundLevelsPass) {
    const Case cases[] = {
        {"sound level", "TTTTT\nTS.ET\nTTTTT", {}},
        {"no start", "TTTT\nT.ET\nTTTT", {{PROBLEM_NO_START, -1, -1}}},
        {"walk to End without an end", "TTTT\nTS.T\nTTTT", {{PROBLEM_NO_END, -1, -1}}},
        {"no end needed when walk to End is off", "TTTT\nTS.T\nTTTT", {}, -1, -1, 0, 0, 0},
        {"a wall between start and end",
         "TTTTTT\nTS.#ET\nTTTTTT",
         {{PROBLEM_END_UNREACHABLE, 1, 1}}},
        {"diagonal gaps are no way through",
         "TTTT\nTS#T\nT#ET\nTTTT",
         {{PROBLEM_END_UNREACHABLE, 1, 1}}},
        {"a locked gate and no key",
         "TTTTT\nTS=ET\nTTTTT",
         {{PROBLEM_END_UNREACHABLE, 1, 1}, {PROBLEM_GATES_KEYS, 2, 1}}},
        {"a locked gate with a key", "TTTTTT\nTkS=ET\nTTTTTT", {}},
        {"two gates, one key", "TTTTTTT\nTkS=!ET\nTTTTTTT", {{PROBLEM_GATES_KEYS, 3, 1}}},
        {"a wood box can be pushed aside", "TTTTT\nTSoET\nTTTTT", {}},
        {"a stone box cannot", "TTTTT\nTSOET\nTTTTT", {{PROBLEM_END_UNREACHABLE, 1, 1}}},
        {"a beamer across a wall", "TTTTTT\nTS@#ET\nTTTTTT", {}, 4, 1},
        {"a beamer out of the map",
         "TTTTTT\nTS@.ET\nTTTTTT",
         {{PROBLEM_BEAMER_OUTSIDE, 2, 1}},
         6,
         1},
        {"a beamer with a negative target",
         "TTTTTT\nTS@.ET\nTTTTTT",
         {{PROBLEM_BEAMER_OUTSIDE, 2, 1}},
         -1,
         0},
        {"a beamer into a tree", "TTTTTT\nTS@.ET\nTTTTTT", {{PROBLEM_BEAMER_BLOCKED, 2, 1}}, 0, 0},
        {"a beamer onto a locked gate without key",
         "TTTTTTT\nTS@.E=T\nTTTTTTT",
         {{PROBLEM_BEAMER_BLOCKED, 2, 1}, {PROBLEM_GATES_KEYS, 5, 1}},
         5,
         1},
        {"more kills than creatures",
         "TTTTTTT\nTSwnNET\nTTTTTTT",
         {{PROBLEM_KILL_COUNT, -1, -1}},
         -1,
         -1,
         4},
        {"as many kills as creatures", "TTTTTTT\nTSwnNET\nTTTTTTT", {}, -1, -1, 3},
        {"more chests than the map has",
         "TTTTTT\nTS..ET\nTT$TTT",
         {{PROBLEM_TREASURE_COUNT, -1, -1}},
         -1,
         -1,
         0,
         2},
        {"as many chests as the map has", "TTTTTT\nTS..ET\nTT$TTT", {}, -1, -1, 0, 1},
        {"a sign without text", "TTTTTT\nTS..ET\nTTMTTT", {{PROBLEM_SIGN_EMPTY, 2, 2}}},
        {"a sign with text", "TTTTTT\nTS..ET\nTTMTTT", {}, -1, -1, 0, 0, 1, "Go east"},
    };
    for (const Case &c : cases) {
        load(c);
        std::vector<LevelProblem> got = level_check(&g_map);
        std::string report = std::string(c.name) + ":\n" + describe(got);
        ASSERT_EQ(got.size(), c.problems.size()) << report;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].kind, c.problems[i].kind) << report;
            EXPECT_EQ(got[i].x, c.problems[i].x) << report;
            EXPECT_EQ(got[i].y, c.problems[i].y) << report;
            if (got[i].x >= 0) { // the text names the cell it is about
                EXPECT_NE(got[i].text.find(int_to_text(got[i].x) + ", " + int_to_text(got[i].y)),
                          std::string::npos)
                    << report;
            }
        }
    }
}

// A text on a sign elsewhere, or a free record (they all carry 0, 0), is no text for this sign.
TEST_F(LevelCheckTest, OnlyTheSignsOwnTextCounts) {
    load({"", "MTTTT\nTS.ET\nTTTTM", {}});
    cell_string_store(1, 1, "not a sign");
    std::vector<LevelProblem> got = level_check(&g_map);
    ASSERT_EQ(got.size(), 2u) << describe(got);
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[0].y, 0);
    EXPECT_EQ(got[1].x, 4);
    EXPECT_EQ(got[1].y, 2);
}

// Cells outside the map's width and height (kept after a Resize) are not part of the level.
TEST_F(LevelCheckTest, CellsOutsideTheMapAreIgnored) {
    load({"", "TTTTT\nTS.ET\nTTTTT", {}});
    map_cell(7, 1)->object_id = OBJ_MSG;
    map_cell(7, 2)->object_id = OBJ_GATE_WE_LOCKED;
    map_cell(1, 5)->object_id = OBJ_START;
    EXPECT_TRUE(level_check(&g_map).empty()) << describe(level_check(&g_map));
}

// Thousands of empty signs list the first few and sum up the rest in one line.
TEST_F(LevelCheckTest, ManyProblemsOfOneKindAreSummedUp) {
    map_new(100, 100);
    map_cell(1, 1)->object_id = OBJ_START;
    g_map.settings.winReachEnd = 0;
    for (int32_t x = 10; x < 60; x++) map_cell(x, 10)->object_id = OBJ_MSG;
    std::vector<LevelProblem> got = level_check(&g_map);
    ASSERT_EQ(got.size(), (size_t)LEVEL_CHECK_PER_KIND + 1) << describe(got);
    EXPECT_EQ(got[0].x, 10);
    EXPECT_EQ(got[LEVEL_CHECK_PER_KIND - 1].x, 10 + LEVEL_CHECK_PER_KIND - 1);
    EXPECT_EQ(got.back().x, -1);
    EXPECT_EQ(got.back().kind, PROBLEM_SIGN_EMPTY);
    EXPECT_NE(got.back().text.find(int_to_text(50 - LEVEL_CHECK_PER_KIND) + " more"),
              std::string::npos)
        << got.back().text;
    // The message box's text stops at its line count too.
    std::string text = level_problems_text(got, 5);
    EXPECT_NE(text.find("... and " + int_to_text((int64_t)got.size() - 5) + " more"),
              std::string::npos)
        << text;
}

// The far corner of the largest map is found: the walk covers the whole map.
TEST_F(LevelCheckTest, TheWalkCrossesTheLargestMap) {
    map_new(2048, 2048);
    map_cell(1, 1)->object_id = OBJ_START;
    map_cell(2046, 2046)->object_id = OBJ_END;
    EXPECT_TRUE(level_check(&g_map).empty()) << describe(level_check(&g_map));
    for (int32_t y = 1; y < 2047; y++) map_cell(1000, y)->object_id = OBJ_WALL;
    std::vector<LevelProblem> got = level_check(&g_map);
    ASSERT_EQ(got.size(), 1u) << describe(got);
    EXPECT_EQ(got[0].kind, PROBLEM_END_UNREACHABLE);
}

} // namespace
