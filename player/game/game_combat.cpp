// Fighting: the hero's sword, and damage to anyone.
#include "player/game/game.h"

void hero_attack_tick(World *, const GameInput *) {}
void entity_damage(World *, int32_t, int32_t) {}
