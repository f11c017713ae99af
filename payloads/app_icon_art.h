// The editor's application icon: a small framed map (a wall, a tree, grass and the start),
// 48 x 48, 8-bit RGBA with transparent rounded corners. Desktops scale it down to 16 px, so it
// is built from four large cells with clear colours rather than fine detail.
#pragma once

#include "assets/gen_image.h"

constexpr int APP_ICON_SIZE = 48; // pixels per side

// Renders the icon; an empty image when the object art it borrows cannot be drawn.
GenImage app_icon_render();
