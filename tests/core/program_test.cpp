// The program's path and its arguments.
#include <gtest/gtest.h>
#include <unistd.h>

#include "toolkit/files.h"

namespace {

// program_path is expected to be absolute and to end in the test binary's own name.
TEST(Program, PathIsThisExecutable) {
    std::string p = program_path();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0], '/');
    EXPECT_EQ(path_file_part(p.c_str()), "core_tests");
}

// The first array entry is the program and is skipped. Each later one comes back once, in order,
// with spaces and quotes kept, and after the last every call returns an empty string.
TEST(Program, ArgumentsAreKeptAsGiven) {
    char prog[] = "morvellantic", a1[] = "/home/u/My Maps/level one.MVTC", a2[] = "\"q\"";
    char *argv[] = {prog, a1, a2, nullptr};
    program_set_arguments(3, argv);
    EXPECT_EQ(program_argument(), "/home/u/My Maps/level one.MVTC");
    EXPECT_EQ(program_argument(), "\"q\"");
    EXPECT_EQ(program_argument(), "");
    EXPECT_EQ(program_argument(), "");
}

// Spaces separate tokens, and runs of them collapse. Double quotes group text and are removed, and
// backslashes stay literal. An unclosed quote runs to the end, a pair of quotes yields an empty
// token, and an empty or null line gives no tokens.
TEST(Program, CommandLineSplitTable) {
    struct Case {
        const char *line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"prog \"C:\\My Maps\\a b.MVTC\" x", {"prog", "C:\\My Maps\\a b.MVTC", "x"}},
        {"  prog   one  two ", {"prog", "one", "two"}},
        {"\"C:\\Program Files\\m.exe\"", {"C:\\Program Files\\m.exe"}},
        {"prog \"unterminated path", {"prog", "unterminated path"}},
        {"prog \"\" y", {"prog", "", "y"}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case &c : cases) EXPECT_EQ(command_line_split(c.line), c.tokens);
}

// As with the argument array, the first token of a command line is the program and is not
// returned.
TEST(Program, CommandLineSkipsTheProgram) {
    program_set_command_line("\"/opt/m v/prog\" \"/a b/c.MVTC\"");
    EXPECT_EQ(program_argument(), "/a b/c.MVTC");
    EXPECT_EQ(program_argument(), "");
}

} // namespace
