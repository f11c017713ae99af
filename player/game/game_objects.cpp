// What the level's objects do when the hero (or a creature) meets them.
#include "player/game/game.h"

void objects_entered(World *, int32_t, int32_t) {}
void objects_hero_tick(World *, const GameInput *) {}
void bombs_tick(World *) {}
