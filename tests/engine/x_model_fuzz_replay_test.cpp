// The ".x" fuzz entry over many deterministic mutations of real models (a still one, an
// animated one, the hand-written one with polygons and references): every one comes back read or
// refused, never with a crash or a broken promise (xmodel_check aborts on those).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "fuzz/xmodel/xmodel_check.h"
#include "tests/support/mutations.h"

namespace {

std::string seed(const char *name) {
    std::ifstream in(std::string(MV_TEST_SEEDS) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(XModelFuzzReplay, MutatedModelsAreReadOrRefusedNeverBroken) {
    int read = 0, refused = 0;
    unsigned salt = 1;
    for (const char *name : {"box.x", "gate_animated.x", "hand.x", "plane.x"}) {
        std::string original = seed(name);
        ASSERT_EQ(xmodel_check((const uint8_t *)original.data(), original.size()), 1) << name;
        std::mt19937 gen(salt++);
        for (int i = 0; i < 400; i++) {
            std::string m = original;
            if (i % 2)
                mutate_once(&m, gen, {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 40, 0xFFFF});
            else
                mutate_bytes(&m, gen, 6);
            (xmodel_check((const uint8_t *)m.data(), m.size()) ? read : refused)++;
        }
    }
    // Both outcomes occur: the mutations reach past the header into the objects.
    EXPECT_GT(read, 50);
    EXPECT_GT(refused, 50);
}

} // namespace
