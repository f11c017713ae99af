// A private temp folder per test, which also becomes the player's temp folder (TMPDIR), so that
// a test sees exactly what the player leaves behind.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "player/player.h"

class PlayerFolderTest : public ::testing::Test {
  protected:
    std::string dir; // no trailing "/"

    void SetUp() override {
        char tmpl[] = "/tmp/mv_player_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", dir.c_str(), 1);
        g_player = PlayerState();
    }
    void TearDown() override {
        player_folder_remove();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string path(const std::string &name) const { return dir + "/" + name; }

    // Entries directly in the test folder, apart from the given one.
    int leftovers(const std::string &except = "") const {
        int n = 0;
        for (auto &e : std::filesystem::directory_iterator(dir))
            n += e.path().filename().string() != except;
        return n;
    }

    // The names under the test folder, for failure messages.
    std::string listing() const {
        std::string names;
        std::error_code ec;
        for (auto &e : std::filesystem::recursive_directory_iterator(dir, ec))
            names += " " + e.path().string().substr(dir.size() + 1);
        return names;
    }
};
