// Blending between ticks. Floats are fine here: drawing reads the world, it never feeds back.
#include "player/client/pose.h"

DrawPose entity_pose(const Entity *e, float alpha) {
    float a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
    int32_t turn = heading_wrap(e->heading - e->prev_heading);
    if (turn > HEADING_FULL / 2) turn -= HEADING_FULL; // the short way round
    float heading = (e->prev_heading + turn * a) / HEADING_DEGREE;
    if (heading < 0) heading += 360;
    if (heading >= 360) heading -= 360;
    DrawPose pose;
    pose.x = (e->prev_x + (e->x - e->prev_x) * a) / GAME_UNIT;
    pose.y = (e->prev_y + (e->y - e->prev_y) * a) / GAME_UNIT;
    pose.heading = heading;
    return pose;
}
