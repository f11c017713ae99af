// The engine library as the player sees it: one pointer per R3I_ function, resolved by name
// from the unpacked "R3IEngine.dll". The player never links the engine.
#pragma once
#include <string>

#include "engine/r3i.h"
#include "toolkit/objects.h"

struct EngineApi {
#define ENGINE_POINTER(name, result, parameters) result(*name) parameters;
    R3I_FUNCTION_LIST(ENGINE_POINTER)
#undef ENGINE_POINTER
    objnum library; // the loaded library, 0 when none
};

extern EngineApi g_engine;

// Loads the library and resolves every function; refuses a library of another interface
// version. Returns 1, or 0 with the reason in g_player.error.
int engine_load(const std::string &path);
// Shuts the engine down (when it was started) and unloads it.
void engine_unload();
