// The user's own folders for what the editor keeps between runs: the recovery copies under
// $XDG_DATA_HOME (default ~/.local/share) and the recent-files list under $XDG_CONFIG_HOME
// (default ~/.config), each in a "morvellantic" folder.
#pragma once
#include <string>

#define USER_FOLDER_NAME "morvellantic"

// "$XDG_DATA_HOME/morvellantic/" + sub + "/" (sub "" gives the folder itself). Created with
// mode 0700 when `create` is 1; "" when no absolute location is known or it cannot be made.
std::string user_data_folder(const char *sub, int create);
// $name (an XDG base variable) when it holds an absolute path, else $HOME + fallback
// ("/.local/share"); "" when neither is known.
std::string user_xdg_base(const char *name, const char *fallback);
std::string user_config_folder(const char *sub, int create);
