// The fuzz entry over many deterministic mutations of a real project: every input must come back
// without a crash, and the reader must stay usable for the next file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <cstring>

#include "src/include/zpac/zpac.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "tests/support/mutations.h"
#include "tests/zpac/zpac_fuzz_target.h"
#include "toolkit/text.h"

namespace {

TEST(ZpacFuzzReplay, MutatedProjectsNeverCrashTheReaders) {
    zpac_fuzz_one((const uint8_t *)"", 0); // starts zlib and the model
    // A valid project with a short cell entry: every reader path runs, and quickly.
    std::string cells(1200, 0), settings(1298, 0), strings(108000, 0);
    cells[0] = 16;
    std::memcpy(&strings[8], "fuzz", 4);
    std::string p = "/tmp/mv_zpac_fuzz_seed.MVTC";
    ASSERT_EQ(ZPAC_CreatePack(p.c_str(), 0), 1);
    for (const std::string &e : {std::string("60"), std::string("50"), cells, settings, strings})
        ASSERT_EQ(ZPAC_AddMemoryPack(e.data(), (int32_t)e.size(), 9), 1);
    ASSERT_EQ(ZPAC_ClosePack(), 1);
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::remove(p.c_str());
    ASSERT_EQ(zpac_fuzz_one(seed.data(), seed.size()), 5);

    std::mt19937 rng(20240601);
    for (int i = 0; i < 1500; i++) {
        std::vector<uint8_t> d = seed;
        mutate_bytes(&d, rng, 6);
        EXPECT_LE(zpac_fuzz_one(d.data(), d.size()), 1000) << "input " << i;
    }
    // After all of that the readers still work.
    EXPECT_EQ(zpac_fuzz_one(seed.data(), seed.size()), 5);
    EXPECT_EQ(g_map.map_width, 60);
    EXPECT_EQ(cell_string_text(&g_map.cell_strings.records[0]), "fuzz");
}

} // namespace
