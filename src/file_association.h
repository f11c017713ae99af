// Registers the editor, per user, as the program that opens project files: an XDG desktop entry,
// a MIME type for the extension and the user's default-application choice, refreshed with the
// running program's path at every start. Never touches system-wide files, never asks or reports.
#pragma once
#include <string>

#define FILE_ASSOCIATION_DESKTOP_ID "morvellantic.desktop"
// The desktop thumbnailer entry, below $XDG_DATA_HOME/thumbnailers.
#define FILE_ASSOCIATION_THUMBNAILER "morvellantic.thumbnailer"
// The application icon: its theme name and, below $XDG_DATA_HOME, the folder its PNG goes to.
#define FILE_ASSOCIATION_ICON_NAME   "morvellantic"
#define FILE_ASSOCIATION_ICON_FOLDER "icons/hicolor/48x48/apps"
// Set to anything but "" or "0", this variable skips the registration: test runs and packaged
// installs that register system-wide leave the user's files alone.
#define FILE_ASSOCIATION_OPT_OUT "MORVELLANTIC_NO_REGISTER"

// Writes (when changed) $XDG_DATA_HOME/applications/morvellantic.desktop,
// $XDG_DATA_HOME/mime/packages/morvellantic-<ext>.xml, the thumbnailer entry
// $XDG_DATA_HOME/thumbnailers/morvellantic.thumbnailer (when mvtc is found beside the program or
// at ../tools/mvtc/mvtc from it, as in the build tree), the application icon as
// $XDG_DATA_HOME/icons/hicolor/48x48/apps/morvellantic.png and the default in
// $XDG_CONFIG_HOME/mimeapps.list (defaults ~/.local/share and ~/.config), then refreshes the
// user's MIME and desktop databases when their tools are installed. `extension` has its leading
// dot (".MVTC"). Returns 0 in every case, like the rest of start-up's silent steps.
int RegisterFileType(const char *program_path, const char *extension);

// The pieces, exposed for tests and for `mvtc`.
std::string file_association_mime_type(const char *extension); // "application/x-morvellantic-mvtc"
std::string file_association_exec_line(const char *program_path); // "\"/path\" %f", escaped
std::string file_association_desktop_entry(const char *program_path, const char *extension);
std::string file_association_mime_package(const char *extension);
// The thumbnailer entry: `mvtc render --size S PROJECT OUT.png` for the extension's MIME type.
std::string file_association_thumbnailer(const char *mvtc_path, const char *extension);
// mvtc's real path beside the program or at ../tools/mvtc/mvtc from its folder; "" when neither
// is an executable file.
std::string file_association_find_mvtc(const char *program_path);
// `content` of a mimeapps.list with `mime_type` made to default to `desktop_id`; every other
// line is kept as it was.
std::string file_association_mimeapps(const std::string &content, const std::string &mime_type,
                                      const std::string &desktop_id);
