// Shared libraries through numbered objects.
#include <gtest/gtest.h>

#include "toolkit/files.h"

namespace {

typedef const char *(*VersionFn)();

TEST(Library, OpensZlibAndFindsItsFunctions) {
    objnum lib = library_open(DYNAMIC_NUMBER, "libz.so.1");
    ASSERT_NE(lib, 0);
    EXPECT_NE(library_symbol(lib, "compress2"), nullptr);
    EXPECT_NE(library_symbol(lib, "uncompress"), nullptr);
    VersionFn version = (VersionFn)library_symbol(lib, "zlibVersion");
    ASSERT_NE(version, nullptr);
    // Calling zlibVersion through the found pointer, and checking that its string starts with '1',
    // shows the symbol really reaches the library.
    EXPECT_EQ(version()[0], '1');
    EXPECT_EQ(library_symbol(lib, "no_such_function_here"), nullptr);
    library_close(lib);
    EXPECT_EQ(library_symbol(lib, "compress2"), nullptr); // closed
}

TEST(Library, StaticNumbersAndFailures) {
    EXPECT_EQ(library_open(DYNAMIC_NUMBER, "/nonexistent/libnothing.so"), 0);
    EXPECT_EQ(library_open(DYNAMIC_NUMBER, ""), 0);
    EXPECT_NE(library_open(2, "libz.so.1"), 0);
    EXPECT_NE(library_symbol(2, "compress2"), nullptr);
    // Number 3 was never opened, so its lookup finds nothing.
    EXPECT_EQ(library_symbol(3, "compress2"), nullptr);
    EXPECT_NE(library_open(2, "libz.so.1"), 0); // reuse closes the first one
    // Closes the libraries still open under static numbers too, so number 2 no longer resolves.
    libraries_stop();
    EXPECT_EQ(library_symbol(2, "compress2"), nullptr);
}

} // namespace
