// mvtc: the command-line companion. Each command lives in its own file as
// `int mvtc_<name>(int argc, char **argv)` (argv[0] is the command name) and is listed in the
// table of mvtc_main.cpp. Commands print errors to stderr and return the exit status.
#pragma once
#include <string>

int mvtc_usage_error(const char *command, const char *message); // prints, returns 2

// mvtc_session.cpp: messages to stderr as "mvtc COMMAND: ...", the model started, zlib loaded
// from a private work folder. Returns 1 when packs can be read and written; on failure it has
// stopped the session itself. Stop removes the folder again.
int mvtc_session_start(const char *command);
void mvtc_session_stop();

// Plain checks before a command starts, with one clear line on stderr when they fail.
int mvtc_file_readable(const char *command, const char *path);   // an existing, readable file
int mvtc_folder_writable(const char *command, const char *path); // its folder exists, writable

// A quoted JSON string of UTF-8 text, control bytes escaped (cmd_info.cpp): the JSON forms use
// it, and so do text forms, so that no control byte reaches the terminal.
std::string mvtc_json_quote(const std::string &utf8);
