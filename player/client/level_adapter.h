// The world's level description over the player's loaded level. The only place that knows both.
#pragma once
#include "player/game/game.h"
#include "player/player.h"

// A description that reads `level`, which must outlive it.
LevelDesc level_desc_from_game(const GameLevel *level);
// Builds the world of a loaded level with the game's seed; 0 with g_player.error naming the
// level's problem ("Map.MVTC: ...").
int world_build_from_game(World *world, const GameLevel *level);
