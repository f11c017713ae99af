// The world's level description over the player's loaded level. The only place that knows both.
#pragma once
#include "player/game/game.h"
#include "player/player.h"

// A description that reads `level`, which must outlive it.
LevelDesc level_desc_from_game(const GameLevel *level);
