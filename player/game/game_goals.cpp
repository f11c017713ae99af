// The win conditions and the typed codes.
#include "player/game/game.h"

int32_t world_goals(const World *, GoalStatus *) {
    return 0;
}
void goals_tick(World *) {}
void cheats_tick(World *) {}
