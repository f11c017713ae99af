// The game's 35 ".x" models, built from primitives. The low-polygon set uses fewer segments on
// every round part; models made only of flat parts come out the same in both sets.
#pragma once

#include <string>

// Writes the model of archive file `name` ("Burg.x") as DirectX text; -1 for an unknown name.
int model_build(const std::string &name, int low, std::string *text);
