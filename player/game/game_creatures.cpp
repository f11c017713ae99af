// The creatures' minds: noticing the hero, chasing along the grid, striking, going home.
#include "player/game/game.h"

void creatures_tick(World *) {}
