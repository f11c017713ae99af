// The sword, the win conditions, losing, and the typed codes.
#include <cstring>

#include "tests/game/game_test_util.h"

namespace {

// Counts the events of one kind in world.events; each comparison adds 1 or 0.
int events_of(const World &world, GameEventKind kind) {
    int n = 0;
    for (const GameEvent &e : world.events) n += e.kind == kind;
    return n;
}

// Swings with only the sword ticking, so that the creatures stay where the test puts them.
void sword_ticks(World *world, uint32_t actions, int ticks) {
    GameInput input = game_input_none();
    input.actions = actions;
    // game_tick is not called here, so the tick is advanced by hand and the events are cleared
    // each time, leaving events_of to see only the last tick.
    for (int i = 0; i < ticks; i++, world->tick++) {
        world->events.clear();
        hero_attack_tick(world, &input);
    }
}

// ---- The sword ----------------------------------------------------------------------------------

TEST(GameSword, ASwingHitsCreaturesInReachAndInFrontOnceAtItsMiddle) {
    // The hero stands at the centre of cell (2, 2) facing east, and the wolf is moved to the given
    // offset. From the cases, the reach lies between 1.19 and 1.21 cells: (0.7, 0.7), at distance
    // 0.99, hits, while (0.9, 0.9), at 1.27, misses. The front lies within about 48 to 51 degrees
    // of east: (0.66, 0.74), at 48.3 degrees, hits, while (0.62, 0.78), at 51.5, misses. Offsets
    // to the side or behind miss.
    struct {
        double dx, dy; // the wolf's place from the hero, in cells; the hero faces east
        int hit;
    } cases[] = {
        {1.0, 0, 1},    {1.19, 0, 1},    {1.21, 0, 0},    {0.8, 0.6, 1}, {0.8, -0.6, 1},
        {0.5, 0.75, 0}, {0.5, -0.75, 0}, {0, 1.0, 0},     {-1.0, 0, 0},  {-0.3, 0.1, 0},
        {0.7, 0.7, 1},  {0.62, 0.78, 0}, {0.66, 0.74, 1}, {0.9, 0.9, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        World world = world_from("TTTTTTT\nT.....T\nT.S...T\nT.....T\nT....wT\nTTTTTTT");
        world.entities[0].heading = HEADING_EAST;
        world_entity_place(&world, 1, hero_of(world).x + at(c.dx), hero_of(world).y + at(c.dy));
        // The first GAME_SWING_HIT_AT ticks of a swing deal nothing; the hit lands on the tick
        // after them.
        sword_ticks(&world, ACTION_ATTACK, GAME_SWING_HIT_AT);
        EXPECT_EQ(world.entities[1].life, 100); // not yet
        sword_ticks(&world, ACTION_ATTACK, 1);
        EXPECT_EQ(world.entities[1].life, c.hit ? 100 - GAME_SWORD_DAMAGE : 100);
        EXPECT_EQ(events_of(world, EVENT_HIT), c.hit);
        // The rest of the swing runs out without a second hit, so a creature takes one blow per
        // swing.
        sword_ticks(&world, ACTION_ATTACK, GAME_SWING_TICKS - GAME_SWING_HIT_AT - 1);
        EXPECT_EQ(world.entities[1].life, c.hit ? 100 - GAME_SWORD_DAMAGE : 100); // once a swing
    }
}

// Holding attack for three swing lengths gives three swings back to back, each starting on a
// multiple of GAME_SWING_TICKS. For example, at t = GAME_SWING_TICKS + 2 the expected anim_start
// is GAME_SWING_TICKS.
TEST(GameSword, SwingsFollowOneAnotherNeverOverlapping) {
    World world = world_from("TTTTT\nT.S.T\nTTTTT");
    int swings = 0;
    for (int t = 0; t < 3 * GAME_SWING_TICKS; t++) {
        hold(&world, ACTION_ATTACK, 1);
        swings += events_of(world, EVENT_SWING);
        EXPECT_EQ(hero_of(world).anim, ANIM_ATTACK);
        EXPECT_EQ(hero_of(world).anim_start, t / GAME_SWING_TICKS * GAME_SWING_TICKS) << t;
    }
    EXPECT_EQ(swings, 3);
    // A press during a swing does not start another after it.
    World tap = world_from("TTTTT\nT.S.T\nTTTTT");
    hold(&tap, ACTION_ATTACK, 1);
    hold(&tap, 0, 5);
    hold(&tap, ACTION_ATTACK, 5);
    hold(&tap, 0, GAME_SWING_TICKS);
    // After a full idle swing length, no strike is pending (strike_tick -1) and the attack
    // animation has ended.
    EXPECT_EQ(hero_of(tap).strike_tick, -1);
    EXPECT_NE(hero_of(tap).anim, ANIM_ATTACK);
}

// The wolf starts with 100 life. Four full swings bring it to 0, set its dead_tick and count one
// kill, and a fifth swing at the body counts nothing more.
TEST(GameSword, FourSwingsKillAWolfAndCountIt) {
    World world = world_from("TTTTTT\nTS.w.T\nTTTTTT");
    world.entities[0].heading = HEADING_EAST;
    // One cell east of the hero's centre at (1.5, 1.5): distance 1.0, straight ahead, inside
    // reach.
    world_entity_place(&world, 1, at(2.5), at(1.5));
    sword_ticks(&world, ACTION_ATTACK, 4 * GAME_SWING_TICKS);
    EXPECT_EQ(world.entities[1].life, 0);
    EXPECT_GE(world.entities[1].dead_tick, 0);
    EXPECT_EQ(world.kills, 1);
    sword_ticks(&world, ACTION_ATTACK, GAME_SWING_TICKS); // a body takes no more
    EXPECT_EQ(world.kills, 1);
}

// ---- Goals --------------------------------------------------------------------------------------

GameRules rules_none() {
    // A zeroed GameRules leaves every win condition off.
    GameRules r = {};
    return r;
}

// A level with two wolves, two chests and an end, the hero between them; nothing moves unless
// the test moves it.
const char GOAL_LEVEL[] = "TTTTTTTTT\n"
                          "T$.....$T\n"
                          "T.......T\n"
                          "T..S.E..T\n"
                          "T.......T\n"
                          "Tw.....wT\n"
                          "TTTTTTTTT";

// Entities 1..n are the creatures, since entity 0 is the hero; 1000 damage is more than the wolves
// here have.
void kill_creatures(World *world, int n) {
    for (int i = 1; i <= n; i++) entity_damage(world, i, 1000);
}

void open_chests(World *world, int n) {
    // Cell indices are y * width + x, so with GOAL_LEVEL's width of 9 the chests at (1, 1) and (7,
    // 1) are cells 10 and 16.
    int32_t cells[2] = {1 * world->width + 1, 1 * world->width + 7};
    for (int i = 0; i < n; i++) objects_bumped(world, cells[i], 1);
}

// Each case ticks once idle to show that the goals are not met at the start, then does its kills,
// chests and end by hand, and the second tick decides. All set conditions must hold together. A
// 60-second survival cannot be met by tick 1, and zeroed rules never win. Negative counts are
// treated as off, so with everything off the game runs on.
TEST(GameGoals, EachConditionAloneAndCombined) {
    struct Case {
        const char *name;
        GameRules rules;
        int kills, chests, end; // done by the test before the tick
        int won;
    };
    auto rules = [](int all, int count, int seconds, int chests, int end) {
        GameRules r = {};
        r.win_kill_all = all, r.win_kill_count = count, r.win_life_seconds = seconds;
        r.win_treasure_count = chests, r.win_reach_end = end;
        return r;
    };
    const Case cases[] = {
        {"kill all, one of two", rules(1, 0, 0, 0, 0), 1, 0, 0, 0},
        {"kill all", rules(1, 0, 0, 0, 0), 2, 0, 0, 1},
        {"kill 1", rules(0, 1, 0, 0, 0), 1, 0, 0, 1},
        {"kill 2, one", rules(0, 2, 0, 0, 0), 1, 0, 0, 0},
        {"chests 2, one", rules(0, 0, 0, 2, 0), 0, 1, 0, 0},
        {"chests 2", rules(0, 0, 0, 2, 0), 0, 2, 0, 1},
        {"end", rules(0, 0, 0, 0, 1), 0, 0, 1, 1},
        {"end, not there", rules(0, 0, 0, 0, 1), 2, 2, 0, 0},
        {"end and chests, no chest", rules(0, 0, 0, 1, 1), 0, 0, 1, 0},
        {"end and chests", rules(0, 0, 0, 1, 1), 0, 1, 1, 1},
        {"all but the end", rules(1, 2, 0, 2, 1), 2, 2, 0, 0},
        {"all", rules(1, 2, 0, 2, 1), 2, 2, 1, 1},
        {"all with a minute to live", rules(1, 2, 60, 2, 1), 2, 2, 1, 0},
        {"none", rules_none(), 2, 2, 1, 0},
        {"counts below zero are off", rules(0, -3, -1, -2, 0), 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LevelExtras extras = {};
        extras.rules = c.rules;
        World world = world_from(GOAL_LEVEL, extras);
        // Nothing has been done yet, so no set condition may already hold.
        hold(&world, 0, 1);
        ASSERT_EQ(world.result, RESULT_PLAYING);
        kill_creatures(&world, c.kills);
        open_chests(&world, c.chests);
        // The flag is set directly, since nothing moves the hero in this test.
        world.reached_end = c.end;
        hold(&world, 0, 1);
        EXPECT_EQ(world.result, c.won ? RESULT_WON : RESULT_PLAYING);
        if (!c.won) continue;
        // Ticks count from 0, so the deciding second tick is tick 1.
        EXPECT_EQ(world.result_tick, 1);
        EXPECT_EQ(events_of(world, EVENT_WON), 1);
        EXPECT_EQ(hero_of(world).anim, ANIM_WON);
    }
}

// The hero starts at cell (3, 3) with the end two cells east. Forty ticks forward facing east
// carry it onto the end, which on its own wins here.
TEST(GameGoals, WalkingOntoTheEndWinsOrSaysWhatIsMissing) {
    LevelExtras extras = {};
    extras.rules.win_reach_end = 1;
    World world = world_from(GOAL_LEVEL, extras);
    hold(&world, ACTION_FORWARD, 40, HEADING_EAST);
    EXPECT_EQ(world.result, RESULT_WON);
    // Forty ticks backwards would leave cell 5 if movement still ran.
    hold(&world, ACTION_BACK, 40); // nothing moves once the game is over
    EXPECT_EQ(world_unit_cell(hero_of(world).x), 5);

    // With the creatures and a chest also required, standing on the end only marks it reached and
    // posts a notice listing what is missing as done/needed counts.
    extras.rules.win_treasure_count = 1;
    extras.rules.win_kill_all = 1;
    World missing = world_from(GOAL_LEVEL, extras);
    hold(&missing, ACTION_FORWARD, 40, HEADING_EAST);
    EXPECT_EQ(missing.result, RESULT_PLAYING);
    EXPECT_EQ(missing.reached_end, 1);
    EXPECT_EQ(missing.notice, "Not yet: Creatures 0/2, Chests 0/1");
    // Having been there counts: the rest done elsewhere wins.
    hold(&missing, ACTION_FORWARD, 40, HEADING_SOUTH);
    kill_creatures(&missing, 2);
    open_chests(&missing, 1);
    hold(&missing, 0, 1);
    EXPECT_EQ(missing.result, RESULT_WON);
}

// The clock counts ticks of play. After exactly 2 * GAME_TICKS_PER_SECOND ticks the goal shows
// 0:02 of 0:02 but the game still plays. The next tick wins, and result_tick records that tick's
// index, 2 * GAME_TICKS_PER_SECOND.
TEST(GameGoals, SurvivingCountsTicksOfPlay) {
    LevelExtras extras = {};
    extras.rules.win_life_seconds = 2;
    World world = world_from(GOAL_LEVEL, extras);
    hold(&world, 0, 2 * GAME_TICKS_PER_SECOND);
    EXPECT_EQ(world.result, RESULT_PLAYING);
    GoalStatus goals[GOAL_KIND_COUNT];
    ASSERT_EQ(world_goals(&world, goals), 1);
    EXPECT_EQ(goals[0].done, 2 * GAME_TICKS_PER_SECOND);
    EXPECT_EQ(goal_text(&goals[0]), "0:02 / 0:02");
    hold(&world, 0, 1);
    EXPECT_EQ(world.result, RESULT_WON);
    EXPECT_EQ(world.result_tick, 2 * GAME_TICKS_PER_SECOND);
    hold(&world, 0, 30); // the end's animations go on; the clock of play does not
    ASSERT_EQ(world_goals(&world, goals), 1);
    EXPECT_EQ(goals[0].done, 2 * GAME_TICKS_PER_SECOND);
}

// The extra values are for cell (2, 1), the '^' between the hero and the end. With them, walking
// east kills the hero before it reaches the end.
TEST(GameGoals, TheHeroDyingLosesAndNothingWinsAfterwards) {
    LevelExtras extras = {};
    extras.rules.win_reach_end = 1;
    extras.values = {{2, 1, 100, 0}};
    World world = world_from("TTTTTTT\nTS^.E.T\nTTTTTTT", extras);
    hold(&world, ACTION_FORWARD, 20, HEADING_EAST);
    EXPECT_EQ(world.result, RESULT_LOST);
    EXPECT_EQ(hero_of(world).life, 0);
    EXPECT_EQ(hero_of(world).anim, ANIM_DIE);
    // Even with the end marked reached afterwards, a lost game stays lost.
    world.reached_end = 1;
    hold(&world, 0, 10);
    EXPECT_EQ(world.result, RESULT_LOST);
}

// Damage starts the hit animation, which lasts GAME_FLINCH_TICKS ticks whatever the input; after
// two more ticks forward the walk animation returns.
TEST(GameSword, AHurtHeroFlinchesBeforeWalkingShowsAgain) {
    World world = world_from("TTTTTTTTTT\nTS.......T\nTTTTTTTTTT");
    hold(&world, ACTION_FORWARD, 5, HEADING_EAST);
    entity_damage(&world, 0, 10);
    EXPECT_EQ(hero_of(world).anim, ANIM_HIT);
    hold(&world, ACTION_FORWARD, GAME_FLINCH_TICKS - 1);
    EXPECT_EQ(hero_of(world).anim, ANIM_HIT) << "walking on does not cut the flinch short";
    hold(&world, ACTION_FORWARD, 2);
    EXPECT_EQ(hero_of(world).anim, ANIM_WALK);
}

// With no condition set, world_goals reports none. Walking onto the end for 600 ticks neither wins
// nor posts a notice, though reached_end is still recorded.
TEST(GameGoals, WithoutAConditionTheGameRunsOn) {
    World world = world_from("TTTTTT\nTSE..T\nTTTTTT");
    GoalStatus goals[GOAL_KIND_COUNT];
    EXPECT_EQ(world_goals(&world, goals), 0);
    hold(&world, ACTION_FORWARD, 600, HEADING_EAST);
    EXPECT_EQ(world.result, RESULT_PLAYING);
    EXPECT_EQ(world.reached_end, 1);
    EXPECT_EQ(world.notice, "");
}

TEST(GameGoals, ConditionsTheLevelCannotMeetAreMarked) {
    // The rules braces follow the order kill all, kill count, seconds, chests, end, then a sixth
    // field left 0, as each case's kind shows. A goal is marked impossible when the level lacks
    // what it needs: two kills with one wolf, two chests with one chest, or an end with no end
    // cell. INT32_MAX seconds is impossible too.
    struct {
        const char *level;
        GameRules rules;
        GoalKind kind;
        int possible, holds;
        const char *text;
    } cases[] = {
        {"TTTT\nTSwT\nTTTT", {0, 2, 0, 0, 0, 0}, GOAL_KILL_COUNT, 0, 0, "Kills 0/2 (impossible)"},
        {"TTTT\nTSwT\nTTTT", {0, 1, 0, 0, 0, 0}, GOAL_KILL_COUNT, 1, 0, "Kills 0/1"},
        {"TTTT\nTS$T\nTTTT", {0, 0, 0, 2, 0, 0}, GOAL_TREASURE, 0, 0, "Chests 0/2 (impossible)"},
        {"TTTT\nTS.T\nTTTT", {0, 0, 0, 0, 1, 0}, GOAL_REACH_END, 0, 0, "End (impossible)"},
        {"TTTT\nTSET\nTTTT", {0, 0, 0, 0, 1, 0}, GOAL_REACH_END, 1, 0, "End"},
        {"TTTT\nTS.T\nTTTT", {1, 0, 0, 0, 0, 0}, GOAL_KILL_ALL, 1, 1, "Creatures 0/0"},
        {"TTTT\nTS.T\nTTTT", {0, 0, 90, 0, 0, 0}, GOAL_SURVIVE, 1, 0, "0:00 / 1:30"},
        {"TTTT\nTS.T\nTTTT", {0, 0, INT32_MAX, 0, 0, 0}, GOAL_SURVIVE, 0, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "forever");
        LevelExtras extras = {};
        extras.rules = c.rules;
        World world = world_from(c.level, extras);
        GoalStatus goals[GOAL_KIND_COUNT];
        // Only the one set condition is listed.
        ASSERT_EQ(world_goals(&world, goals), 1);
        EXPECT_EQ(goals[0].kind, c.kind);
        EXPECT_EQ(goals[0].possible, c.possible);
        EXPECT_EQ(goals[0].holds, c.holds);
        // goal_text adds "(impossible)" to unreachable goals and writes times as m:ss, so 90
        // seconds shows 1:30.
        if (c.text) {
            EXPECT_EQ(goal_text(&goals[0]), c.text);
        }
    }
    // Kill all in a level without creatures is met at once.
    LevelExtras extras = {};
    extras.rules.win_kill_all = 1;
    World world = world_from("TTTT\nTS.T\nTTTT", extras);
    hold(&world, 0, 1);
    EXPECT_EQ(world.result, RESULT_WON);
    // The condition holds before any play, so the win lands on tick 0.
    EXPECT_EQ(world.result_tick, 0);
}

// ---- Cheats -------------------------------------------------------------------------------------

// Types `text` a few characters a tick.
void type(World *world, const char *text) {
    // Three characters go into each tick's input, so codes are split across ticks; "xmvlife" takes
    // three ticks.
    size_t n = strlen(text);
    for (size_t i = 0; i < n; i += 3) {
        GameInput input = game_input_none();
        for (size_t j = i; j < n && j < i + 3; j++) input.typed[input.typed_count++] = text[j];
        game_tick(world, &input);
    }
}

// With cheats off no code does anything, and 50 damage takes the hero from 10 to 0. With cheats
// on, codes are matched across ticks, a stray leading letter and upper case do not stop them, life
// and keys are set once, and the map and invulnerability toggle with each entry.
TEST(GameCheats, TypedCodesWorkOnlyWhenTheLevelAllowsThem) {
    for (int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        LevelExtras extras = {};
        extras.rules.cheats = allowed;
        World world = world_from("TTTTT\nTS..T\nTTTTT", extras);
        world.entities[0].life = 10;
        type(&world, "xmvlife");
        EXPECT_EQ(hero_of(world).life, allowed ? GAME_HERO_LIFE : 10);
        type(&world, "MVKEYS");
        EXPECT_EQ(world.keys, allowed ? GAME_CHEAT_KEYS : 0);
        hold(&world, 0, 30); // a code takes effect once
        EXPECT_EQ(world.keys, allowed ? GAME_CHEAT_KEYS : 0);
        type(&world, "mvmap");
        EXPECT_EQ(world.map_view, allowed);
        type(&world, "mvgod");
        EXPECT_EQ(world.invulnerable, allowed);
        entity_damage(&world, 0, 50);
        EXPECT_EQ(hero_of(world).life, allowed ? GAME_HERO_LIFE : 0);
        if (!allowed) continue;
        type(&world, "mvgodmvmap"); // both toggle back
        EXPECT_EQ(world.invulnerable, 0);
        EXPECT_EQ(world.map_view, 0);
        type(&world, "mvgo");
        EXPECT_EQ(world.invulnerable, 0); // not yet complete
        GameInput input = game_input_none();
        input.typed[input.typed_count++] = 'd';
        // The last letter arrives on its own tick, and that tick's first event is the cheat, so
        // events[0] is the cheat event.
        game_tick(&world, &input);
        EXPECT_EQ(events_of(world, EVENT_CHEAT), 1);
        EXPECT_EQ(world.events[0].value, CHEAT_INVULNERABLE);
        EXPECT_EQ(world.notice, "Cheat: invulnerable");
    }
}

// Every cheat id has a code of at least four lower-case letters; an id past the last gives an
// empty string.
TEST(GameCheats, EveryCodeIsNamed) {
    for (int32_t code = 0; code < CHEAT_COUNT; code++) {
        std::string text = cheat_code_text(code);
        EXPECT_GE(text.size(), 4u);
        EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    }
    EXPECT_STREQ(cheat_code_text(CHEAT_COUNT), "");
}

} // namespace
