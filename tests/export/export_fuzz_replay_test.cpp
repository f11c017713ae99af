// The fuzz entry over many deterministic mutations of real inputs (a game's appended block, an
// .ico, a resource section, a program with resources): every one must come back without a crash.
#include <random>

#include "src/include/EXE_Includer/icon_resources.h"
#include "tests/export/export_fixture.h"
#include "tests/export/export_fuzz_target.h"
#include "tests/support/mutations.h"

namespace {

// Replays fixed-seed mutations through export_fuzz_one. Only a crash or a sanitizer report fails
// the test.
class ExportFuzzReplay : public ExportFolderTest {
  protected:
    // Each round mutates a new copy of the seed once. The salt seeds the generator, so every run
    // replays the same inputs.
    static void mutate_all(const std::string &seed, int rounds, unsigned salt) {
        std::mt19937 gen(salt);
        for (int i = 0; i < rounds; i++) {
            std::string m = seed;
            // Boundary values handed to mutate_once, among them 80, the size of one record header.
            mutate_once(&m, gen, {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 80, 0x10000});
            export_fuzz_one((const uint8_t *)m.data(), m.size());
        }
    }
};

TEST_F(ExportFuzzReplay, MutatedInputsNeverCrashTheReaders) {
    // An appended block of two records, packed and stored.
    std::string game = path("game");
    write_all(game, "image");
    write_all(path("Map.MVTC"), std::string(3000, 'm') + "tail");
    write_all(path("x"), "x");
    ASSERT_EQ(AppendFile(game.c_str(), path("Map.MVTC").c_str()), 1);
    ASSERT_EQ(AppendFile(game.c_str(), path("x").c_str()), 1);
    ASSERT_EQ(FinishAppendedFiles(game.c_str()), 1);
    std::string file = read_all(game);
    // Drops the 5-byte "image" in front and the 4-byte trailer, leaving the bare block for the
    // walker.
    std::string block = file.substr(5, file.size() - 9);
    EXPECT_EQ(export_fuzz_one((const uint8_t *)block.data(), block.size()), 2);

    std::string ico = make_ico({40, 100, 7});
    // At least the three images of the .ico; other readers may accept the bytes too.
    EXPECT_GE(export_fuzz_one((const uint8_t *)ico.data(), ico.size()), 3);

    ResourceTable t;
    resources_set(&t, RT_ICON, 1, 1033, "abc", 3);
    resources_set(&t, RT_GROUP_ICON, 1, 1033, "defghijk", 8);
    std::vector<unsigned char> section = resources_serialize(&t);
    std::string sec(section.begin(), section.end());
    EXPECT_GE(export_fuzz_one((const uint8_t *)sec.data(), sec.size()), 2);

    std::string program = read_all(TINY_PROGRAM);
    write_all(path("tiny"), program);
    ASSERT_EQ(resources_update(path("tiny").c_str(), &t), 1);
    std::string with_resources = read_all(path("tiny"));
    EXPECT_EQ(export_fuzz_one((const uint8_t *)with_resources.data(), with_resources.size()), 2);

    mutate_all(block, 3000, 1);
    mutate_all(ico, 3000, 2);
    mutate_all(sec, 3000, 3);
    // Fewer rounds here, since every input is also written to a file and rewritten.
    mutate_all(with_resources, 150, 4);
}

} // namespace
