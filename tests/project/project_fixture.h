// Shared set-up of the project file tests: zlib from a private work folder, the model started,
// scripted requesters and a scratch folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "src/include/zpac/zpac.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "tests/support/scripted_requesters.h"
#include "tests/support/temp_folder.h"
#include "toolkit/text.h"

class ProjectTest : public TempFolderTest {
  protected:
    static void SetUpTestSuite() { ASSERT_NE(work_session_start(), 0); }
    static void TearDownTestSuite() { work_session_stop(); }

    void SetUp() override {
        ASSERT_TRUE(map_start());
        scripted_requesters_install();
        ZPAC_Init(1);
        TempFolderTest::SetUp();
        std::memset(g_map.cells, 0, (size_t)MAP_CELL_COUNT * sizeof(MapCell));
        std::memset(&g_map.settings, 0, sizeof g_map.settings);
        map_new(100, 100);
    }
    void TearDown() override {
        scripted_requesters_uninstall();
        TempFolderTest::TearDown();
    }

    // A fingerprint of everything a project file or an open may touch.
    static std::string model_state() {
        auto h = [](const void *p, size_t n) {
            return std::to_string(
                std::hash<std::string_view>()(std::string_view((const char *)p, n)));
        };
        return std::to_string(g_map.map_width) + "x" + std::to_string(g_map.map_height) + " " +
               h(g_map.cells, (size_t)MAP_CELL_COUNT * sizeof(MapCell)) + " " +
               h(&g_map.settings, sizeof g_map.settings) + " " +
               h(&g_map.cell_strings, sizeof g_map.cell_strings) + " view " +
               std::to_string(g_map.edit.view_x) + "," + std::to_string(g_map.edit.view_y);
    }

    // Writes a pack of the given entries as they are (no project rules).
    void write_pack(const std::string &p, const std::vector<std::string> &entries) {
        ASSERT_EQ(ZPAC_CreatePack(p.c_str(), 0), 1);
        for (const std::string &e : entries)
            ASSERT_EQ(ZPAC_AddMemoryPack(e.data(), (int32_t)e.size(), 1), 1);
        ASSERT_EQ(ZPAC_ClosePack(), 1);
    }

    // The texts of the requester calls so far, as "title|text".
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const RequesterCall &c : scripted_calls()) out.push_back(c.title + "|" + c.text);
        return out;
    }

    // A project with something in every part: cells inside and outside the map, settings,
    // cell texts of full length.
    static void fill_project() {
        map_new(120, 80);
        for (int x = 0; x < 2049; x += 7)
            for (int y = 0; y < 2050; y += 13) *map_cell(x, y) = {(x + y) % 29, x, -y};
        *map_cell(2048, 0) = {16, 5, 6};
        text_field_set(g_map.settings.title, 50, std::string(50, 'T').c_str());
        text_field_set(g_map.settings.startMessage, 200, "Go \xE4\xF6\xFC");
        g_map.settings.shader = 7;
        g_map.settings.winKillCount = 12;
        text_field_set(g_map.settings.logoPath, 200, "/home/u/logo.png");
        *map_cell(5, 7) = {16, 0, 0};
        cell_string_store(5, 7, std::string(100, 'm').c_str());
        *map_cell(9, 9) = {16, 0, 0};
        cell_string_store(9, 9, "hello");
    }
};
