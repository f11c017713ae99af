// A private temp folder per test, which also becomes the player's temp folder (TMPDIR), so that
// a test sees exactly what the player leaves behind.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "player/player.h"
#include "tests/support/temp_folder.h"

class PlayerFolderTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", dir.c_str(), 1);
        g_player = PlayerState();
    }
    void TearDown() override {
        player_folder_remove();
        TempFolderTest::TearDown();
    }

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
