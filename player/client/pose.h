// Where to draw an entity between two ticks: the client draws frames at its own rate and blends
// the last two ticks' positions and headings by how far it is into the next tick.
#pragma once
#include "player/game/game.h"

struct DrawPose {
    float x, y;    // position in cells
    float heading; // compass degrees, 0 ≤ heading < 360
};

// The pose `alpha` of the way from the entity's previous tick to its latest (0..1, clamped).
// Headings blend the short way round: from 350° to 10° passes north, not south.
DrawPose entity_pose(const Entity *entity, float alpha);
