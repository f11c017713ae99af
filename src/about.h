// The About window: the credits picture, shown modally until a click or a close request.
#pragma once

// Opens the borderless About window with picture 29 and waits until it is dismissed. Every
// event arriving meanwhile, of any window, is consumed.
void ShowAbout();
