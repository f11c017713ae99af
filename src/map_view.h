// The map view: once per pass the whole 640 x 480 screen is drawn again from the model.
#pragma once

// Draws the 40 x 30 tiles under the view offset, the blue cursor square around the tile under
// the pointer (or the locked cell), the two coordinate labels and the Properties box, then
// presents the frame.
void map_draw();
