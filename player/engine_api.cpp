// Loading the engine library and resolving its functions.
#include "player/engine_api.h"

#include "player/player.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

// Loads the engine library, fills each function pointer of g_engine by name through
// R3I_FUNCTION_LIST, then checks the interface version. On any failure it unloads again, so
// g_engine is never left half filled. engine_unload resets g_engine to an empty EngineApi, so the
// next load starts clean.
EngineApi g_engine;

// Looks up one function; a missing one fails the whole load.
static int engine_resolve(void **slot, const char *name, std::string *missing) {
    *slot = library_symbol(g_engine.library, name);
    // Only the first missing name is kept for the message, but the remaining functions are still
    // looked up.
    if (!*slot && missing->empty()) *missing = name;
    return *slot != nullptr;
}

int engine_load(const std::string &path) {
    // Unloading first shuts down and closes any engine already loaded.
    engine_unload();
    g_engine.library = library_open(DYNAMIC_NUMBER, path.c_str());
    if (!g_engine.library) return player_fail("cannot load the engine " + path);
    std::string missing;
#define ENGINE_RESOLVE(name, result, parameters)                                                   \
    engine_resolve((void **)&g_engine.name, #name, &missing);
    R3I_FUNCTION_LIST(ENGINE_RESOLVE)
#undef ENGINE_RESOLVE
    if (!missing.empty()) {
        engine_unload();
        return player_fail("the engine " + path + " lacks " + missing);
    }
    int version = g_engine.R3I_Version();
    if (version != R3I_API_VERSION) {
        engine_unload();
        return player_fail("the engine speaks interface " + int_to_text(version) + ", the player " +
                           int_to_text(R3I_API_VERSION));
    }
    return 1;
}

void engine_unload() {
    if (g_engine.library) {
        // This pointer is null when its lookup failed.
        if (g_engine.R3I_Shutdown) g_engine.R3I_Shutdown();
        library_close(g_engine.library);
    }
    g_engine = EngineApi();
}
