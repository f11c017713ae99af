// Undo and redo against copies of the project: sequences of edits (strokes, fills, typed values
// and texts, resize, game options) are undone to the start and redone to the end, every state
// compared with the copy taken when it was first reached; the redo list and the memory bound.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "src/map_history.h"
#include "src/map_model.h"
#include "src/map_tools.h"
#include "toolkit/text.h"

namespace {

#define COPY_SIDE 130 // the corner of the cell array the sequences reach (maps up to 120)

// What undo must put back: cells (inside the map and beyond its edge), texts, settings, size,
// and the object counts the creature limit relies on.
struct ProjectCopy {
    std::vector<MapCell> cells;
    CellStringTable texts;
    GameSettings settings;
    int32_t width, height;
    int64_t wolves, starts; // counted cell by cell over the map
};

int64_t count_in_map(int32_t id) {
    int64_t n = 0;
    for (int32_t x = 0; x < g_map.map_width; x++)
        for (int32_t y = 0; y < g_map.map_height; y++) n += map_cell(x, y)->object_id == id;
    return n;
}

ProjectCopy copy_project() {
    ProjectCopy c;
    for (int32_t x = 0; x < COPY_SIDE; x++)
        for (int32_t y = 0; y < COPY_SIDE; y++) c.cells.push_back(*map_cell(x, y));
    cell_string_sweep(); // as the next frame would
    c.texts = g_map.cell_strings;
    c.settings = g_map.settings;
    c.width = g_map.map_width;
    c.height = g_map.map_height;
    c.wolves = count_in_map(OBJ_WOLF);
    c.starts = count_in_map(OBJ_START);
    return c;
}

// "" when the project equals the copy, else the first difference.
std::string differs(const ProjectCopy &want) {
    ProjectCopy now = copy_project();
    for (size_t i = 0; i < want.cells.size(); i++)
        if (std::memcmp(&want.cells[i], &now.cells[i], sizeof(MapCell)) != 0)
            return "cell " + std::to_string(i / COPY_SIDE) + "," + std::to_string(i % COPY_SIDE) +
                   " holds " + std::to_string(now.cells[i].object_id) + "/" +
                   std::to_string(now.cells[i].long1) + ", want " +
                   std::to_string(want.cells[i].object_id) + "/" +
                   std::to_string(want.cells[i].long1);
    if (std::memcmp(&want.texts, &now.texts, sizeof now.texts) != 0) return "cell texts";
    if (std::memcmp(&want.settings, &now.settings, sizeof now.settings) != 0) return "settings";
    if (want.width != now.width || want.height != now.height) return "size";
    // The counts of the creature limit and the start rule must follow undo too.
    if (map_count_object(OBJ_WOLF, 0) != want.wolves) return "wolf count";
    if (map_count_object(OBJ_START, 0) != want.starts) return "start count";
    return "";
}

const PaintObject WOLF = {OBJ_WOLF, 100, 100};
const PaintObject WALL = {OBJ_WALL, 0, 0};
const PaintObject MSG = {OBJ_MSG, 0, 0};
const PaintObject WEED = {OBJ_WEED, 0, 0};
const PaintObject START = {OBJ_START, 0, 0};

// ---- Edits, each as the editor makes it -------------------------------------------------------

// A stroke from the press to the release: cells painted one after the other, then the step ends.
void stroke(std::vector<std::pair<int32_t, int32_t>> cells, const PaintObject &p) {
    for (auto xy : cells) tool_paint_cell(xy.first, xy.second, p);
    history_end();
}

void stroke_line(int32_t x0, int32_t x1, int32_t y, const PaintObject &p) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t x = x0; x <= x1; x++) cells.push_back({x, y});
    stroke(cells, p);
}

// The Properties box while a cell is locked: values arrive frame by frame.
void type_values(int32_t x, int32_t y, std::vector<int32_t> frames) {
    history_watch_cell(x, y);
    for (int32_t v : frames) map_cell(x, y)->long1 = v, map_cell(x, y)->long2 = v + 1;
    history_watch_stop();
}

void type_text(int32_t x, int32_t y, const char *text) {
    history_watch_cell(x, y);
    cell_string_store(x, y, "H");
    cell_string_store(x, y, text);
    history_watch_stop();
}

void resize(int32_t w, int32_t h) {
    history_begin();
    map_resize(w, h);
    history_end();
}

void options(const char *title, int32_t blood) {
    history_begin();
    text_field_set(g_map.settings.title, sizeof g_map.settings.title, title);
    g_map.settings.blood = blood;
    history_end();
}

using Edit = std::function<void()>;

struct Sequence {
    const char *name;
    std::vector<Edit> edits;
};

const Sequence SEQUENCES[] = {
    {"strokes",
     {[] { stroke_line(3, 20, 4, WALL); }, [] { stroke_line(10, 30, 4, WOLF); },
      [] {
          stroke({{5, 5}, {5, 6}, {7, 7}}, START);
      },
      [] {
          stroke({{9, 9}, {10, 9}}, START);
      }}},
    {"fills",
     {[] { tool_fill_rect(10, 10, 40, 20, WALL); }, [] { tool_flood_fill(50, 50, WOLF); },
      [] { tool_flood_fill(1, 1, WALL); }, [] { tool_fill_rect(60, 0, 0, 99, MSG); }}},
    {"typing",
     {[] { stroke_line(5, 8, 5, WOLF); },
      [] {
          type_values(6, 5, {2, 25, 250});
      },
      [] { type_values(7, 5, {9}); }, [] { stroke_line(6, 6, 5, WALL); }}},
    {"texts",
     {[] { stroke_line(3, 5, 3, MSG); }, [] { type_text(4, 3, "Hello"); },
      [] { type_text(5, 3, "World"); }, [] { stroke_line(4, 4, 3, WEED); },
      [] { tool_fill_rect(3, 3, 5, 3, WALL); }}},
    {"resize",
     {[] { stroke_line(90, 98, 95, WOLF); }, [] { resize(60, 50); },
      [] { stroke_line(10, 20, 10, WOLF); }, [] { resize(120, 110); },
      [] { stroke_line(100, 118, 105, WALL); }}},
    {"options",
     {[] { options("First", 1); }, [] { stroke_line(1, 9, 9, WALL); }, [] { options("Second", 0); },
      [] { options("Second", 1); }}},
};

void PrintTo(const Sequence &seq, std::ostream *os) {
    *os << seq.name;
}

class HistorySequenceTest : public ::testing::TestWithParam<Sequence> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(map_start());
        std::memset(g_map.cells, 0, sizeof(MapCell) * MAP_CELL_COUNT);
        map_new(100, 100);
        history_set_limit(0);
    }
};

TEST_P(HistorySequenceTest, UndoWalksBackThroughEveryStateAndRedoForward) {
    const Sequence &seq = GetParam();
    std::vector<ProjectCopy> states = {copy_project()};
    for (const Edit &edit : seq.edits) {
        edit();
        states.push_back(copy_project());
        ASSERT_NE(differs(states[states.size() - 2]), "") << "an edit changed nothing";
    }
    ASSERT_EQ(history_undo_count(), (int)seq.edits.size());
    for (size_t k = states.size() - 1; k > 0; k--) {
        ASSERT_EQ(history_undo(), 1);
        ASSERT_EQ(differs(states[k - 1]), "") << "after undoing edit " << k;
    }
    EXPECT_EQ(history_undo(), 0);
    EXPECT_EQ(differs(states[0]), "");
    for (size_t k = 1; k < states.size(); k++) {
        ASSERT_EQ(history_redo(), 1);
        ASSERT_EQ(differs(states[k]), "") << "after redoing edit " << k;
    }
    EXPECT_EQ(history_redo(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, HistorySequenceTest, ::testing::ValuesIn(SEQUENCES),
                         [](const ::testing::TestParamInfo<Sequence> &info) {
                             return std::string(info.param.name);
                         });

// ---- The lists ----------------------------------------------------------------------------------

class HistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(map_start());
        std::memset(g_map.cells, 0, sizeof(MapCell) * MAP_CELL_COUNT);
        map_new(100, 100);
        history_set_limit(0);
    }
    void TearDown() override { history_set_limit(0); }
};

TEST_F(HistoryTest, ANewChangeEmptiesTheRedoList) {
    stroke_line(2, 5, 2, WALL);
    ProjectCopy after_first = copy_project();
    stroke_line(2, 5, 3, WALL);
    ASSERT_EQ(history_undo(), 1);
    ASSERT_EQ(history_redo_count(), 1);
    stroke_line(2, 5, 4, WOLF);
    EXPECT_EQ(history_redo_count(), 0);
    EXPECT_EQ(history_redo(), 0);
    EXPECT_EQ(map_cell(2, 3)->object_id, OBJ_WEED); // the undone stroke stays undone
    ASSERT_EQ(history_undo(), 1);
    EXPECT_EQ(differs(after_first), "");
}

TEST_F(HistoryTest, StepsThatChangeNothingAreNotKept) {
    stroke_line(2, 5, 2, WEED); // weed on weed
    options("Noname", g_map.settings.blood);
    type_values(3, 3, {}); // a lock without typing
    resize(100, 100);
    EXPECT_EQ(history_undo_count(), 0);
}

TEST_F(HistoryTest, TheMemoryBoundDropsTheOldestSteps) {
    stroke_line(1, 1, 1, WALL);
    int64_t one_step = history_bytes();
    ASSERT_GT(one_step, 0);
    history_set_limit(3 * one_step + one_step / 2);
    std::vector<ProjectCopy> states = {copy_project()};
    for (int32_t x = 2; x < 10; x++) {
        stroke_line(x, x, 1, WALL);
        states.push_back(copy_project());
    }
    EXPECT_LE(history_bytes(), 3 * one_step + one_step / 2);
    ASSERT_EQ(history_undo_count(), 3);
    for (int k = 0; k < 3; k++) ASSERT_EQ(history_undo(), 1);
    EXPECT_EQ(history_undo(), 0);
    // The newest three steps came back; the older ones were dropped, their cells stay painted.
    EXPECT_EQ(differs(states[states.size() - 4]), "");
}

TEST_F(HistoryTest, TheNewestStepStaysEvenAboveTheBound) {
    history_set_limit(1);
    stroke_line(1, 9, 1, WALL);
    stroke_line(1, 9, 2, WALL);
    ASSERT_EQ(history_undo_count(), 1);
    ASSERT_EQ(history_undo(), 1);
    EXPECT_EQ(map_cell(5, 2)->object_id, OBJ_WEED);
    EXPECT_EQ(map_cell(5, 1)->object_id, OBJ_WALL);
}

TEST_F(HistoryTest, NewClearsTheHistory) {
    stroke_line(1, 9, 1, WALL);
    history_undo();
    stroke_line(1, 9, 2, WALL);
    map_new(80, 80);
    EXPECT_EQ(history_undo_count(), 0);
    EXPECT_EQ(history_redo_count(), 0);
    EXPECT_EQ(history_bytes(), 0);
    EXPECT_EQ(history_undo(), 0);
}

TEST_F(HistoryTest, ALockStaysOneStepAcrossOtherSteps) {
    stroke_line(5, 5, 5, WOLF);
    history_watch_cell(5, 5);
    map_cell(5, 5)->long1 = 1;
    options("Between", 1); // Game Options while the cell stays locked
    map_cell(5, 5)->long1 = 2;
    history_watch_stop();
    ASSERT_EQ(history_undo_count(), 4); // stroke, typing before, options, typing after
    history_undo();
    EXPECT_EQ(map_cell(5, 5)->long1, 1);
    history_undo();
    EXPECT_EQ(text_field_get(g_map.settings.title, sizeof g_map.settings.title), "Noname");
    history_undo();
    EXPECT_EQ(map_cell(5, 5)->long1, 100);
}

// A fill of the largest map keeps one run per column, not a copy of the cells.
TEST_F(HistoryTest, AFillOfTheLargestMapStoresRunsNotCells) {
    map_new(2048, 2048);
    FillResult r = tool_flood_fill(100, 100, WALL);
    ASSERT_EQ(r.painted, 2046 * 2046);
    EXPECT_LT(history_bytes(), 1 << 20);
    ASSERT_EQ(history_undo(), 1);
    EXPECT_EQ(map_count_object(OBJ_WALL, 0), 0);
    EXPECT_EQ(map_count_object(OBJ_WEED, 0), 2046 * 2046);
    ASSERT_EQ(history_redo(), 1);
    EXPECT_EQ(map_cell(2046, 2046)->object_id, OBJ_WALL);
    EXPECT_EQ(map_cell(2047, 2046)->object_id, OBJ_TREE);
}

} // namespace
