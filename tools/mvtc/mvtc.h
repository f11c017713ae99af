// mvtc: the command-line companion. Each command lives in its own file as
// `int mvtc_<name>(int argc, char **argv)` (argv[0] is the command name) and is listed in the
// table of mvtc_main.cpp. Commands print errors to stderr and return the exit status.
#pragma once

int mvtc_usage_error(const char *command, const char *message); // prints, returns 2
