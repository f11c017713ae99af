// Per-user file-type registration on XDG desktops (see the header).
#include "src/file_association.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "payloads/pictures.h"
#include "src/user_folders.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

extern char **environ;

// ---- Constants ----------------------------------------------------------------------------------

#define ASSOCIATION_FILE_LIMIT (1 << 20) // a mimeapps.list larger than this is left alone

// ---- Names --------------------------------------------------------------------------------------

// ".MVTC"-like: a dot and 1..16 letters or digits, so that names and globs built from it are
// plain.
static int extension_valid(const char *extension) {
    if (!extension || extension[0] != '.') return 0;
    size_t n = std::strlen(extension + 1);
    if (n == 0 || n > 16) return 0;
    for (const char *p = extension + 1; *p; p++)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')))
            return 0;
    return 1;
}

std::string file_association_mime_type(const char *extension) {
    return "application/x-morvellantic-" +
           text_lower(extension_valid(extension) ? extension + 1 : "mvtc");
}

// ---- Desktop entry ------------------------------------------------------------------------------

// A value of the desktop-entry "string" type: backslash and control characters escaped.
static std::string desktop_string(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// The program as one quoted Exec argument: inside the quotes ", `, $ and \ take a backslash;
// "%" is doubled so it is not read as a field code. The string escaping comes on top.
static std::string exec_quote(const char *program_path) {
    std::string arg = "\"";
    for (const char *p = program_path ? program_path : ""; *p; p++) {
        if (std::strchr("\"`$\\", *p)) arg += '\\';
        arg += *p;
        if (*p == '%') arg += '%';
    }
    return arg + "\"";
}

std::string file_association_exec_line(const char *program_path) {
    return desktop_string(exec_quote(program_path) + " %f");
}

std::string file_association_desktop_entry(const char *program_path, const char *extension) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Morvellantic\n"
           "GenericName=Level Editor\n"
           "Comment=Paint a level and export it as a stand-alone 3D game\n"
           "Exec=" +
           file_association_exec_line(program_path) +
           "\n"
           "TryExec=" +
           desktop_string(program_path ? program_path : "") +
           "\n"
           "MimeType=" +
           file_association_mime_type(extension) +
           ";\n"
           "Icon=" FILE_ASSOCIATION_ICON_NAME "\n"
           "Terminal=false\n"
           "Categories=Development;Game;\n";
}

// ---- Thumbnailer --------------------------------------------------------------------------------

// File managers run it with the wanted size (%s), the project (%i) and the PNG to write (%o).
std::string file_association_thumbnailer(const char *mvtc_path, const char *extension) {
    return "[Thumbnailer Entry]\n"
           "TryExec=" +
           desktop_string(mvtc_path ? mvtc_path : "") +
           "\n"
           "Exec=" +
           desktop_string(exec_quote(mvtc_path) + " render --size %s %i %o") +
           "\n"
           "MimeType=" +
           file_association_mime_type(extension) + ";\n";
}

std::string file_association_find_mvtc(const char *program_path) {
    if (!program_path || program_path[0] != '/') return "";
    std::string folder = path_folder_part(program_path);
    for (const char *relative : {"/mvtc", "/../tools/mvtc/mvtc"}) {
        char *real = realpath((folder + relative).c_str(), nullptr);
        std::string found = real ? real : "";
        free(real);
        if (!found.empty() && path_size(found.c_str()) > 0 && access(found.c_str(), X_OK) == 0)
            return found;
    }
    return "";
}

// ---- MIME package -------------------------------------------------------------------------------

std::string file_association_mime_package(const char *extension) {
    std::string upper = "*" + text_upper(extension);
    std::string lower = "*" + text_lower(extension);
    std::string globs = "    <glob pattern=\"" + upper + "\"/>\n";
    if (lower != upper) globs += "    <glob pattern=\"" + lower + "\"/>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           file_association_mime_type(extension) +
           "\">\n"
           "    <comment>Morvellantic project</comment>\n"
           "    <icon name=\"" FILE_ASSOCIATION_ICON_NAME "\"/>\n" +
           globs +
           "  </mime-type>\n"
           "</mime-info>\n";
}

// ---- mimeapps.list ------------------------------------------------------------------------------

static std::vector<std::string> split_lines(const std::string &content) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < content.size()) {
        size_t end = content.find('\n', at);
        if (end == std::string::npos) end = content.size();
        lines.push_back(content.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

static std::string trim_blanks(const std::string &s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Replaces the key in [Default Applications] (adding the section or the key when missing);
// comments, other keys and other sections stay exactly as they were.
std::string file_association_mimeapps(const std::string &content, const std::string &mime_type,
                                      const std::string &desktop_id) {
    const std::string section = "[Default Applications]";
    const std::string entry = mime_type + "=" + desktop_id + ";";
    std::vector<std::string> lines = split_lines(content);
    int in_section = 0, section_seen = 0, done = 0;
    size_t insert_at = lines.size();
    for (size_t i = 0; i < lines.size() && !done; i++) {
        std::string t = trim_blanks(lines[i]);
        if (!t.empty() && t[0] == '[') {
            in_section = t == section;
            section_seen |= in_section;
            if (in_section) insert_at = i + 1;
            continue;
        }
        if (!in_section) continue;
        if (!t.empty() && t[0] != '#') insert_at = i + 1;
        size_t eq = t.find('=');
        if (eq != std::string::npos && trim_blanks(t.substr(0, eq)) == mime_type) {
            lines[i] = entry;
            done = 1;
        }
    }
    if (!done && section_seen) lines.insert(lines.begin() + (long)insert_at, entry);
    if (!section_seen) {
        if (!lines.empty() && !trim_blanks(lines.back()).empty()) lines.push_back("");
        lines.push_back(section);
        lines.push_back(entry);
    }
    std::string out;
    for (const std::string &l : lines) out += l + "\n";
    return out;
}

// ---- Files --------------------------------------------------------------------------------------

// Creates every missing folder of `path`; 1 when it is a folder afterwards.
static int folders_make(const std::string &path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (path_size(part.c_str()) != -2) dir_create(part.c_str());
    }
    return path_size(path.c_str()) == -2;
}

// Writes `content` unless the file holds it already. Returns 1 when the file was written.
static int write_if_changed(const std::string &folder, const std::string &name,
                            const std::string &content) {
    std::string path = folder + "/" + name;
    std::string old;
    if (file_read_whole(path.c_str(), ASSOCIATION_FILE_LIMIT, &old) && old == content) return 0;
    if (!folders_make(folder)) return 0;
    return file_write_atomic(path.c_str(), content.data(), (int64_t)content.size());
}

// ---- Locations and tools ------------------------------------------------------------------------

static std::string tool_find(const char *name) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (const std::string &dir : split_lines(text_replace(dirs.c_str(), ":", "\n"))) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// Runs a tool with one folder argument, output discarded, and waits for it; skipped quietly when
// the tool is not installed.
static void tool_run(const char *name, const std::string &folder) {
    std::string tool = tool_find(name);
    if (tool.empty()) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char> arg0(tool.begin(), tool.end()), arg1(folder.begin(), folder.end());
    arg0.push_back(0);
    arg1.push_back(0);
    char *argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// ---- Registration -------------------------------------------------------------------------------

int RegisterFileType(const char *program_path, const char *extension) {
    if (!program_path || program_path[0] != '/' || !extension_valid(extension)) return 0;
    const char *opt_out = getenv(FILE_ASSOCIATION_OPT_OUT);
    if (opt_out && *opt_out && std::strcmp(opt_out, "0") != 0) return 0;
    std::string data = user_xdg_base("XDG_DATA_HOME", "/.local/share");
    std::string config = user_xdg_base("XDG_CONFIG_HOME", "/.config");
    if (data.empty() || config.empty()) return 0;

    std::string applications = data + "/applications";
    std::string packages = data + "/mime/packages";
    std::string mime_name = "morvellantic-" + text_lower(extension + 1) + ".xml";
    int desktop_changed = write_if_changed(applications, FILE_ASSOCIATION_DESKTOP_ID,
                                           file_association_desktop_entry(program_path, extension));
    int mime_changed =
        write_if_changed(packages, mime_name, file_association_mime_package(extension));
    // The picture the entry and the project files are shown with, in the user's icon theme.
    write_if_changed(data + "/" FILE_ASSOCIATION_ICON_FOLDER, FILE_ASSOCIATION_ICON_NAME ".png",
                     std::string((const char *)app_icon_data(), (size_t)app_icon_size()));

    // Previews of project files in file managers, when mvtc is there to draw them.
    std::string mvtc = file_association_find_mvtc(program_path);
    if (!mvtc.empty())
        write_if_changed(data + "/thumbnailers", FILE_ASSOCIATION_THUMBNAILER,
                         file_association_thumbnailer(mvtc.c_str(), extension));

    std::string list, list_path = config + "/mimeapps.list";
    int ok = file_read_whole(list_path.c_str(), ASSOCIATION_FILE_LIMIT, &list);
    if (ok || path_size(list_path.c_str()) == -1) // never replace a list we could not read
        write_if_changed(config, "mimeapps.list",
                         file_association_mimeapps(list, file_association_mime_type(extension),
                                                   FILE_ASSOCIATION_DESKTOP_ID));

    if (mime_changed) tool_run("update-mime-database", data + "/mime");
    if (desktop_changed) tool_run("update-desktop-database", applications);
    return 0;
}
