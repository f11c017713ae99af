// The outcome of a game as one JSON object, for scripted runs (--report).
#pragma once
#include <string>

#include "player/game/game.h"

// {"result": "playing", "ticks": 120, "life": 100, "cell": [5, 2], "heading": 90,
//  "position": [5.7, 2.5], "no_start_cell": false}
std::string world_report_json(const World *world);
