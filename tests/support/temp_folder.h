// A fresh folder under /tmp for one test, removed with everything in it afterwards, and
// whole-file helpers for the tests that look at what was written.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string read_all(const std::string &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_all(const std::string &p, const std::string &data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

class TempFolderTest : public ::testing::Test {
  protected:
    std::string dir; // ends without "/"

    void SetUp() override {
        char tmpl[] = "/tmp/mv_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // Read-only leftovers must not stop the clean-up.
        std::error_code ec;
        for (auto &e : std::filesystem::recursive_directory_iterator(dir, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }

    std::string path(const std::string &name) const { return dir + "/" + name; }
};
