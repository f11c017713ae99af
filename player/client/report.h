// The outcome of a game as one JSON object, for scripted runs (--report).
#pragma once
#include <string>

#include "player/game/game.h"

// {"result": "playing", "ticks": 120, "life": 100, "cell": [5, 2], "heading": 90,
//  "position": [5.7, 2.5], "no_start_cell": false, "keys": 0, "kills": 0, "treasure": 0,
//  "creatures_left": 3, "seconds": 2, "conditions": [{"goal": "reach_end", "done": 0,
//  "need": 1, "holds": false, "possible": true}]}
std::string world_report_json(const World *world);
