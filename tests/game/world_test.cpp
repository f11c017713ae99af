// Building the world: cells, creatures, values, texts, the hero's start, refused levels.
#include "tests/game/game_test_util.h"

namespace {

// drawing_char and drawing_object must invert each other over every object id, with '?' standing
// for an id that has no character, and no character may serve two ids. A drawing is refused for an
// unknown character and for rows of unequal length.
TEST(GameDrawing, TheLegendNamesEveryObjectOnce) {
    std::string seen;
    for (int32_t id = 0; id < OBJECT_ID_COUNT; id++) {
        char c = drawing_char(id);
        ASSERT_NE(c, '?') << "object " << id;
        EXPECT_EQ(drawing_object(c), id);
        EXPECT_EQ(seen.find(c), std::string::npos) << c << " drawn twice";
        seen += c;
    }
    LevelDrawing d;
    EXPECT_FALSE(drawing_parse("TT\nTX", &d));
    EXPECT_FALSE(drawing_parse("TTT\nTT", &d));
}

TEST(GameWorld, CellsAndCreaturesComeFromTheLevel) {
    // Spaces inside the drawing are skipped, so each row is five cells wide.
    World world = world_from("T T T T T\n"
                             "T S w ^ T\n"
                             "T n . N T\n"
                             "T T T T T");
    ASSERT_EQ(world.width, 5);
    ASSERT_EQ(world.height, 4);
    EXPECT_EQ(world_cell(&world, 0, 0), OBJ_TREE);
    EXPECT_EQ(world_cell(&world, 1, 1), OBJ_START);
    EXPECT_EQ(world_cell(&world, 3, 1), OBJ_PRICK);
    // The outside of the map is never walkable.
    for (auto xy : {std::pair<int, int>{-1, 1}, {5, 1}, {2, -1}, {2, 4}, {-30000, 99999}}) {
        EXPECT_TRUE(world_cell_blocks(&world, xy.first, xy.second));
    }
    // Creatures leave grass behind and stand as entities, in reading order, with their values.
    EXPECT_EQ(world_cell(&world, 2, 1), OBJ_WEED);
    // Four entities: the hero first, then in reading order the wolf at (2, 1) and the two knights
    // at (1, 2) and (3, 2).
    ASSERT_EQ(world.entities.size(), 4u);
    struct {
        EntityKind kind;
        int x, y, life, attack;
    } expected[] = {{ENTITY_WOLF, 2, 1, 100, 100},
                    {ENTITY_KNIGHT, 1, 2, 150, 150},
                    {ENTITY_KNIGHT2, 3, 2, 200, 200}};
    for (int i = 0; i < 3; i++) {
        const Entity &e = world.entities[i + 1];
        EXPECT_EQ(e.kind, expected[i].kind);
        // Positions are in world units at the cell centre, while home_x is the plain cell column.
        EXPECT_EQ(e.x, at(expected[i].x + 0.5));
        EXPECT_EQ(e.y, at(expected[i].y + 0.5));
        EXPECT_EQ(e.home_x, expected[i].x);
        EXPECT_EQ(e.life, expected[i].life);
        EXPECT_EQ(e.attack, expected[i].attack);
        // The heading must be a whole multiple of HEADING_EAST.
        EXPECT_EQ(e.heading % HEADING_EAST, 0);
        EXPECT_EQ(e.anim, ANIM_IDLE);
    }
    // The spike cell gets a CellExtra whose long1 is 30; a plain cell has none, and the lookup
    // answers nullptr.
    const CellExtra *prick = world_cell_extra(&world, 3, 1);
    ASSERT_NE(prick, nullptr);
    EXPECT_EQ(prick->long1, 30);
    EXPECT_EQ(world_cell_extra(&world, 2, 2), nullptr);
}

// Texts are tied to cells by their coordinates. The text on the start cell at (1, 1) is dropped,
// and the sign at (2, 1) keeps its first text and ignores the second. So world.texts holds one
// entry, and sign->text is its index.
TEST(GameWorld, SignsKeepTheirFirstText) {
    LevelDrawing d;
    ASSERT_TRUE(drawing_parse("TTTT\nTSMT\nTTTT", &d));
    d.texts = {{1, 1, "not a sign"}, {2, 1, "Beware"}, {2, 1, "second"}};
    LevelDesc desc = drawing_desc(&d);
    World world;
    ASSERT_TRUE(world_build(&world, &desc, GAME_SEED)) << world.error;
    const CellExtra *sign = world_cell_extra(&world, 2, 1);
    ASSERT_NE(sign, nullptr);
    ASSERT_GE(sign->text, 0);
    EXPECT_EQ(world.texts[sign->text], "Beware");
    EXPECT_EQ(world.texts.size(), 1u);
}

struct StartCase {
    const char *drawing;
    int x, y;        // the start cell
    int32_t heading; // facing
    int no_start;    // 1: no start cell
};

// The hero faces the way with the most open cells, counting at most 8, with ties going north,
// east, south, west. Without a start cell the hero takes the first walkable cell in reading order,
// and a notice naming its coordinates is shown until notice_until.
TEST(GameWorld, TheHeroStartsOnTheStartCellFacingTheMostOpenWay) {
    const StartCase cases[] = {
        // east and west are equally open: east comes first in the tie order N, E, S, W
        {"TTTTTTT\nT.....T\nT..S..T\nT.....T\nTTTTTTT", 3, 2, HEADING_EAST, 0},
        {"TTTTTTT\nT....ST\nTTTTTTT", 5, 1, HEADING_WEST, 0},
        {"TTT\nTST\nT.T\nT.T\nTTT", 1, 1, HEADING_SOUTH, 0},
        {"TTT\nTST\nTTT", 1, 1, HEADING_NORTH, 0}, // closed in: the first direction
        // beyond the reach of 8 cells both sides are equal, though west is longer
        {"T............S..........T", 13, 0, HEADING_EAST, 0},
        // blocking objects and locked gates close a way; walkable objects do not
        {"TTTTTTT\nT.=S+^T\nTTTTTTT", 3, 1, HEADING_EAST, 0},
        {"TTTTT\nT.S.T\nT.o.T\nT...T\nTTTTT", 2, 1, HEADING_EAST, 0},
        // the first start cell in reading order wins
        {"TTTTT\nT..ST\nTS..T\nTTTTT", 3, 1, HEADING_WEST, 0},
        // no start cell: the first walkable cell in reading order, creatures' cells skipped
        {"TTTT\nT#.T\nT..T\nTTTT", 2, 1, HEADING_SOUTH, 1},
        {"TTTTT\nTw..T\nTTTTT", 2, 1, HEADING_EAST, 1},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.drawing);
        World world = world_from(c.drawing);
        ASSERT_FALSE(world.entities.empty());
        const Entity &hero = hero_of(world);
        EXPECT_EQ(hero.kind, ENTITY_HERO);
        EXPECT_EQ(hero.x, at(c.x + 0.5));
        EXPECT_EQ(hero.y, at(c.y + 0.5));
        EXPECT_EQ(hero.heading, c.heading);
        EXPECT_EQ(hero.life, GAME_HERO_LIFE);
        EXPECT_EQ(world.no_start_cell, c.no_start);
        std::string notice =
            "No start cell: starting at " + std::to_string(c.x) + ", " + std::to_string(c.y);
        EXPECT_EQ(world.notice, c.no_start ? notice : "");
        EXPECT_EQ(world.notice_until > 0, c.no_start == 1);
    }
}

struct CellTable {
    int32_t width, height, id;
};

// Fills every cell with the table's one id, whatever the coordinates, and leaves the other two
// fields 0.
static void table_cell(const void *context, int32_t, int32_t, LevelCell *out) {
    *out = {((const CellTable *)context)->id, 0, 0};
}

// Sizes must be 1..2048 on each side. Every cell id must be a known object, and the error names
// the cell and the id, as with -1 and OBJECT_ID_COUNT. Some cell must also take the hero: walls
// block, and knight cells become creatures, so neither leaves room.
TEST(GameWorld, LevelsThatCannotBePlayedAreRefusedWithTheReason) {
    struct {
        CellTable table;
        const char *error;
    } cases[] = {
        {{0, 10, OBJ_WEED}, "the level's size 0 x 10 is outside 1..2048"},
        {{2049, 10, OBJ_WEED}, "the level's size 2049 x 10 is outside 1..2048"},
        {{10, -3, OBJ_WEED}, "the level's size 10 x -3 is outside 1..2048"},
        {{4, 4, OBJECT_ID_COUNT}, "cell (0, 0) holds the unknown object id 29"},
        {{4, 4, -1}, "cell (0, 0) holds the unknown object id -1"},
        {{4, 4, OBJ_WALL}, "the level has no cell the hero can stand on"},
        {{3, 3, OBJ_KNIGHT}, "the level has no cell the hero can stand on"},
    };
    for (const auto &c : cases) {
        LevelDesc desc = {};
        desc.width = c.table.width, desc.height = c.table.height;
        desc.cell = table_cell;
        desc.context = &c.table;
        World world;
        EXPECT_EQ(world_build(&world, &desc, GAME_SEED), 0);
        EXPECT_EQ(world.error, c.error);
        GameInput none = game_input_none();
        game_tick(&world, &none); // a refused world stays still and does not crash
    }
    // A description without a cell callback is refused even with a valid size.
    LevelDesc no_cells = {};
    no_cells.width = no_cells.height = 5;
    World world;
    EXPECT_EQ(world_build(&world, &no_cells, GAME_SEED), 0);
    EXPECT_EQ(world.error, "the level has no cells");
}

// A level of the largest side on both axes, all grass, builds with every cell stored. With no
// start cell, the hero stands at the centre of cell (0, 0).
TEST(GameWorld, TheLargestLevelBuilds) {
    CellTable table = {GAME_MAP_SIDE_MAX, GAME_MAP_SIDE_MAX, OBJ_WEED};
    LevelDesc desc = {};
    desc.width = desc.height = GAME_MAP_SIDE_MAX;
    desc.cell = table_cell;
    desc.context = &table;
    World world;
    ASSERT_TRUE(world_build(&world, &desc, GAME_SEED)) << world.error;
    EXPECT_EQ(world.cells.size(), (size_t)GAME_MAP_SIDE_MAX * GAME_MAP_SIDE_MAX);
    EXPECT_EQ(world.no_start_cell, 1);
    EXPECT_EQ(hero_of(world).x, at(0.5));
}

} // namespace
