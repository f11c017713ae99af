// The third-person camera: behind and above the hero, following smoothly, never inside a wall.
#include <cmath>

#include "player/client/client.h"

// ---- Constants ----------------------------------------------------------------------------------

#define CAMERA_TURN_RATE  7.0f  // how fast the camera's heading catches up (1/s)
#define CAMERA_EASE_OUT   2.5f  // how fast a pulled-in camera moves back out (cells/s)
#define CAMERA_STEP       0.05f // cells between the points tested along the camera's line
#define CAMERA_NEAREST    0.35f // the camera never comes closer to the hero than this
#define CAMERA_SHOULDER   0.45f // cells the camera steps aside when pulled in all the way
#define CAMERA_LOOK_AHEAD 2.5f  // cells ahead of the hero it then looks
#define OVERVIEW_RATE     1.2f // the map view's rise and fall: a whole climb takes this much of 1 s
#define OVERVIEW_SIDE_MAX 120.0f // cells of map the view from above shows at most across

// ---- Helpers ------------------------------------------------------------------------------------

static float angle_difference(float to, float from) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// A point blocks the camera when a small circle around it touches a blocking cell.
static int camera_point_blocked(const World *world, float x, float y) {
    int32_t ux = (int32_t)std::lround(x * GAME_UNIT), uy = (int32_t)std::lround(y * GAME_UNIT);
    return world_circle_blocked(world, ux, uy, (int32_t)(CLIENT_CAMERA_CLEAR * GAME_UNIT));
}

// ---- Camera -------------------------------------------------------------------------------------

float camera_clear_distance(const World *world, float x, float y, float yaw, float want) {
    float rad = yaw * 3.14159265f / 180.0f;
    // Behind the hero: against the heading (north is −y).
    float dx = -std::sin(rad), dy = std::cos(rad);
    float clear = 0;
    for (float d = CAMERA_STEP; d <= want + 1e-4f; d += CAMERA_STEP) {
        if (camera_point_blocked(world, x + dx * d, y + dy * d)) break;
        clear = d;
    }
    return clear < CAMERA_NEAREST ? CAMERA_NEAREST : clear;
}

// The map view: the camera rises over the map's middle (over the hero on a map too wide to see
// whole) high enough to show it, looking almost straight down, north up; it eases between there
// and behind the hero.
static void camera_overview(CameraRig *rig, const World *world, float x, float y, float seconds) {
    float want = world->map_view ? 1.0f : 0.0f, step = seconds > 0 ? OVERVIEW_RATE * seconds : 1;
    rig->overview += std::fmax(-step, std::fmin(step, want - rig->overview));
    if (rig->overview <= 0) return;
    float side = std::fmax((float)world->width, (float)world->height);
    float cx = world->width / 2.0f, cy = world->height / 2.0f;
    if (side > OVERVIEW_SIDE_MAX) side = OVERVIEW_SIDE_MAX, cx = x, cy = y;
    // A 60° view shows about 1.15 × its height across: the height for the map, with a margin.
    float height = side * 0.95f + 4;
    float k = rig->overview * rig->overview * (3 - 2 * rig->overview); // eased
    const float eye[3] = {cx, height, -(cy + height * 0.12f)}, target[3] = {cx, 0, -cy};
    for (int j = 0; j < 3; j++) {
        rig->eye[j] += (eye[j] - rig->eye[j]) * k;
        rig->target[j] += (target[j] - rig->target[j]) * k;
    }
}

void camera_follow(CameraRig *rig, const World *world, float x, float y, float heading,
                   float seconds) {
    if (!rig->placed || seconds <= 0) {
        rig->yaw = heading;
        rig->distance = CLIENT_CAMERA_BACK;
        rig->placed = 1;
    } else {
        float k = 1.0f - std::exp(-CAMERA_TURN_RATE * seconds);
        rig->yaw += angle_difference(heading, rig->yaw) * k;
        rig->distance += CAMERA_EASE_OUT * seconds;
    }
    // Pulling in is immediate, so the camera never passes through what blocks.
    float clear = camera_clear_distance(world, x, y, rig->yaw, CLIENT_CAMERA_BACK);
    if (rig->distance > clear) rig->distance = clear;
    float rad = rig->yaw * 3.14159265f / 180.0f;
    float forward_x = std::sin(rad), forward_y = -std::cos(rad); // north is −y
    float right_x = -forward_y, right_y = forward_x;
    // Pulled in, the camera comes down to the hero's shoulder, steps to his right where there is
    // room and looks further ahead, so the way ahead stays in view rather than the back of his
    // head (right against a wall the hero is not drawn at all: see scene_draw).
    float pulled = (CLIENT_CAMERA_BACK - rig->distance) / CLIENT_CAMERA_BACK;
    // Squared, so a camera pulled in a little barely moves aside.
    float side = CAMERA_SHOULDER * pulled * pulled;
    float eye_x = x - forward_x * rig->distance + right_x * side;
    float eye_y = y - forward_y * rig->distance + right_y * side;
    if (side > 0 && camera_point_blocked(world, eye_x, eye_y)) {
        eye_x -= right_x * side, eye_y -= right_y * side;
        side = 0;
    }
    float height = CLIENT_CAMERA_UP - (CLIENT_CAMERA_UP - CLIENT_CAMERA_LOOK_UP) * 0.6f * pulled;
    float ahead = CAMERA_LOOK_AHEAD * pulled * pulled;
    rig->eye[0] = eye_x, rig->eye[1] = height, rig->eye[2] = -eye_y;
    rig->target[0] = x + right_x * side + forward_x * ahead;
    rig->target[1] = CLIENT_CAMERA_LOOK_UP;
    rig->target[2] = -(y + right_y * side + forward_y * ahead);
    camera_overview(rig, world, x, y, seconds);
}
