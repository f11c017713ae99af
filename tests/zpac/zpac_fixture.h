// Shared set-up of the pack tests: zlib loaded from a private work folder, scripted requesters,
// and a scratch folder for pack files.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/include/zpac/zpac.h"
#include "src/work_folder.h"
#include "tests/support/scripted_requesters.h"
#include "tests/support/temp_folder.h"

typedef std::vector<unsigned char> Bytes;

class ZpacTest : public TempFolderTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(work_folder_use_private());
        WritePayloads(1, 0);
    }
    static void TearDownTestSuite() { work_session_stop(); }

    void SetUp() override {
        if (!g_zlib.zlibLibrary) zlib_load();
        ASSERT_NE(g_zlib.zlibLibrary, 0);
        scripted_requesters_install();
        ASSERT_NE(ZPAC_Init(1), 0);
        TempFolderTest::SetUp();
    }
    void TearDown() override {
        ZPAC_Init(1); // closes whatever a test left open
        scripted_requesters_uninstall();
        TempFolderTest::TearDown();
    }

    static Bytes read_file(const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write_file(const std::string &p, const Bytes &data) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write((const char *)data.data(), (std::streamsize)data.size());
    }

    // The texts of every message box so far, without the common lead, in order.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const RequesterCall &c : scripted_calls()) {
            EXPECT_EQ(c.kind, REQUESTER_MESSAGE);
            EXPECT_EQ(c.title, ZPAC_MESSAGE_TITLE);
            EXPECT_EQ(c.flags, 16);
            std::string lead = ZPAC_MESSAGE_LEAD;
            EXPECT_EQ(c.text.compare(0, lead.size(), lead), 0) << c.text;
            texts.push_back(c.text.size() >= lead.size() ? c.text.substr(lead.size()) : c.text);
        }
        return texts;
    }

    // Writes a pack of the given blocks and returns its bytes.
    Bytes make_pack(const std::string &name, const std::vector<std::string> &blocks,
                    int32_t key = 0, int32_t level = 9) {
        EXPECT_EQ(ZPAC_CreatePack(path(name).c_str(), key), 1);
        for (const std::string &b : blocks)
            EXPECT_EQ(ZPAC_AddMemoryPack(b.data(), (int32_t)b.size(), level), 1);
        EXPECT_EQ(ZPAC_ClosePack(), 1);
        return read_file(path(name));
    }

    static void put_long(Bytes &b, size_t at, int32_t v) {
        for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)((uint32_t)v >> (8 * i));
    }
};
