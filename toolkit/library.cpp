// Numbered shared-library objects over the dynamic loader.
#include <dlfcn.h>

#include <cstdio>

#include "toolkit/files.h"

#define LIBRARY_GROWTH 16

struct LibraryRecord {
    // The handle is the record's first word, which the object table reads as the liveness mark, so
    // a zero handle means an empty slot.
    void *handle; // loader handle; non-zero while loaded
};

// ---- Module state -------------------------------------------------------------------------------

static struct {
    ObjectTable table; // library objects
    int started;       // table initialised
} g_libraries;

static ObjectTable *library_table() {
    // Starts the table on first use, so every entry point works before libraries_start is called.
    if (!g_libraries.started) libraries_start();
    return &g_libraries.table;
}

static void library_free(objnum library) {
    // The table calls this when a reused static number is prepared and for each live library at
    // table close.
    library_close(library);
}

void libraries_start() {
    if (g_libraries.started) return;
    object_table_init(&g_libraries.table, sizeof(LibraryRecord), LIBRARY_GROWTH, library_free);
    g_libraries.started = 1;
}

void libraries_stop() {
    if (!g_libraries.started) return;
    object_table_close(&g_libraries.table);
    g_libraries.started = 0;
}

// ---- Libraries ----------------------------------------------------------------------------------

objnum library_open(objnum number, const char *path) {
    if (!path || !*path) return 0;
    ObjectTable *t = library_table();
    // A static number already holding a library has it closed here first.
    LibraryRecord *rec = (LibraryRecord *)object_prepare(t, number);
    if (!rec) return 0;
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "LIBRARY: [%s] cannot be loaded: %s\n", path, dlerror());
        object_abandon(t, number, rec);
        return 0;
    }
    // The handle must be set before commit, since the record counts as live only once its first
    // word is non-zero.
    rec->handle = handle;
    objnum result = object_commit(t, number, rec);
    // A static number yields the loader handle, not the number.
    return number == DYNAMIC_NUMBER ? result : (objnum)handle;
}

void *library_symbol(objnum library, const char *name) {
    LibraryRecord *rec = (LibraryRecord *)object_find(library_table(), library);
    if (!rec || !name) return nullptr;
    return dlsym(rec->handle, name);
}

void library_close(objnum library) {
    ObjectTable *t = library_table();
    LibraryRecord *rec = (LibraryRecord *)object_find(t, library);
    if (!rec) return;
    dlclose(rec->handle);
    // object_release does not call library_free, so this cannot recurse.
    object_release(t, library);
}
