// File > Export: the prompts, then the build of the game in the work folder and the final copy.
#include "src/export.h"

#include <sys/stat.h>

#include "src/export_packed.h"
#include "src/include/EXE_Includer/exe_includer.h"
#include "src/include/EXE_Includer/icon_resources.h"
#include "src/payloads.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "toolkit/files.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

#define EXPORT_PATH_SIZE 200 // bytes of the path fields in GameSettings

// ---- Module state (one export) ------------------------------------------------------------------

ExportState g_export;

// Shows why the export stopped and keeps the reason for callers.
static int export_fail(const std::string &reason) {
    g_export.error = reason;
    message_requester(EXPORT_TITLE, reason.c_str(), REQ_ICON_STOP);
    return 0;
}

// Something the user chose could not go into the game; the export goes on without it.
static void export_warn(const std::string &text) {
    g_export.warnings++;
    message_requester("Warning", text.c_str(), REQ_ICON_EXCLAMATION);
}

// ---- Options and names --------------------------------------------------------------------------

ExportOptions export_options_from_settings(const GameSettings *settings) {
    ExportOptions o;
    o.iconPath = text_field_get(settings->iconPath, EXPORT_PATH_SIZE);
    o.musicPath = text_field_get(settings->musicPath, EXPORT_PATH_SIZE);
    o.logoPath = text_field_get(settings->logoPath, EXPORT_PATH_SIZE);
    o.lowPolygon = settings->lowPolygon;
    return o;
}

std::string export_target_name(const char *chosen) {
    std::string name = chosen ? chosen : "";
    int64_t length = text_length(name.c_str());
    std::string tail = length > 4 ? text_mid(name.c_str(), length - 3) : name;
    if (!text_equal(text_upper(tail.c_str()).c_str(), ".EXE")) name += EXPORT_SUFFIX;
    return name;
}

// ---- Icon ---------------------------------------------------------------------------------------

int ApplyIcon(const char *icon_path, const char *exe) {
    IcoFile ico;
    if (!ico_load(icon_path, &ico)) return 0;
    if (ico.images.empty()) return 0;
    ResourceTable additions;
    resources_add_icon_group(&additions, &ico, 1, RESOURCE_LANGUAGE_NEUTRAL);
    return resources_update(exe, &additions);
}

// ---- The export after the prompts ---------------------------------------------------------------

// The payloads the game is built from must all be there, exactly as this program carries them;
// a build without them (or a folder that could not be written) cannot make a working game.
static int export_payloads_ready(const std::string &folder, int lowPolygon) {
    const char *needed[] = {GAME_PLAYER_NAME, RECORD_ENGINE, RECORD_ZLIB, RECORD_DATA};
    for (const char *name : needed) {
        const Payload *p = payload_find(name, lowPolygon);
        if (!p || payload_size(p) <= 0)
            return export_fail(std::string("Can't export: this build carries no ") + name);
        if (path_size((folder + name).c_str()) != payload_size(p))
            return export_fail("Can't export: can't write " + folder + name);
    }
    return 1;
}

// Copies a file the user chose into the work folder under the game's fixed name and appends it.
static void export_add_optional(const std::string &exe, const std::string &source,
                                const std::string &folder, const char *name, const char *what) {
    if (source.empty()) return;
    std::string copy = folder + name;
    if (!file_copy(source.c_str(), copy.c_str())) {
        export_warn(std::string("Can't read ") + what + " file: " + source);
        return;
    }
    if (!AppendFile(exe.c_str(), copy.c_str()))
        export_warn(std::string("Can't add ") + what + " file: " + source + " (" +
                    appended_last_error() + ")");
}

// Everything between the payloads and the trailer; 1 when the game in the work folder is whole.
static int export_build(const std::string &folder, const ExportOptions *options) {
    std::string exe = folder + GAME_PLAYER_NAME;
    std::string map = folder + RECORD_MAP;
    int level = options->mapLevel > 0 ? options->mapLevel : LEVEL_PACK_LEVEL;
    if (!project_write_level(map.c_str(), level))
        return export_fail("Can't export: the project was not saved");
    // The icon rewrites the executable, so it must come before the first record.
    if (!options->iconPath.empty() && !ApplyIcon(options->iconPath.c_str(), exe.c_str()))
        export_warn("Can't use icon file: " + options->iconPath + " (" + resources_last_error() +
                    ")");
    for (const char *name : GAME_REQUIRED_RECORDS) {
        if (!AppendFile(exe.c_str(), (folder + name).c_str())) {
            FinishAppendedFiles(exe.c_str()); // starts the count afresh for the next export
            return export_fail(std::string("Can't export: ") + appended_last_error());
        }
    }
    export_add_optional(exe, options->musicPath, folder, RECORD_MUSIC, "music");
    export_add_optional(exe, options->logoPath, folder, RECORD_LOGO, "logo");
    if (!FinishAppendedFiles(exe.c_str()))
        return export_fail(std::string("Can't export: ") + appended_last_error());
    if (chmod(exe.c_str(), EXPORT_MODE) != 0)
        return export_fail("Can't export: can't make " + exe + " executable");
    return 1;
}

int export_game_to(const char *target, const ExportOptions *options) {
    g_export.error.clear();
    g_export.warnings = 0;
    std::string to = target ? target : "";
    int ok = 0;
    if (to.empty()) {
        export_fail("Can't export: no file name given");
    } else if (path_size(to.c_str()) == -2) {
        export_fail("Can't export: " + to + " is a folder");
    } else {
        WritePayloads(0, options->lowPolygon);
        std::string folder = g_work.workFolder;
        // The engine and asset records come ready packed from the build when the files match.
        g_exe_includer.packed_lookup = export_packed_lookup;
        ok = export_payloads_ready(folder, options->lowPolygon) && export_build(folder, options);
        g_exe_includer.packed_lookup = nullptr;
        // The target is written by this one copy only, so a failed export never leaves half a game.
        if (ok && !file_copy((folder + GAME_PLAYER_NAME).c_str(), to.c_str()))
            ok = export_fail("Can't write the game to: " + to);
    }
    RemoveWorkFolder();
    return ok;
}

// ---- The menu command ---------------------------------------------------------------------------

int ExportGame() {
    std::string chosen =
        text_trim(save_file_requester(EXPORT_TITLE, "", EXPORT_PATTERN, 0).c_str());
    if (!chosen.empty()) {
        std::string target = export_target_name(chosen.c_str());
        if (message_requester(EXPORT_TITLE, EXPORT_CONFIRM, REQ_YES_NO) == REQ_ANSWER_YES) {
            ExportOptions options = export_options_from_settings(&g_map.settings);
            return export_game_to(target.c_str(), &options); // removes the work folder itself
        }
    }
    RemoveWorkFolder(); // a cancelled export cleans up too
    return 0;
}
