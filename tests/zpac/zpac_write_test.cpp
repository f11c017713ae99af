// Writing packs: the exact bytes, the argument checks and their messages, write failures.
#include "tests/zpac/zpac_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "toolkit/memory.h"

namespace {

TEST_F(ZpacTest, PackOfTheText100IsTheKnown27Bytes) {
    Bytes pack = make_pack("100.pack", {"100"});
    // Pins every byte of the pack written for the single entry "100", so any change in the header
    // layout or the compressed stream shows up.
    const Bytes expected = {0x5A, 0x50, 0x41, 0x43, 0x01, 0x00, 0x00, 0x00, 0x03,
                            0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x78, 0xDA,
                            0x33, 0x34, 0x30, 0x00, 0x00, 0x01, 0x26, 0x00, 0x92};
    EXPECT_EQ(pack, expected);
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(ZpacTest, PackWithoutEntriesIsEightBytesAndReadsAsEmpty) {
    Bytes pack = make_pack("empty.pack", {});
    EXPECT_EQ(pack, (Bytes{'Z', 'P', 'A', 'C', 0, 0, 0, 0}));
    // A pack with a zero count is refused with its own message, but the file stays open, which is
    // why the close returns 1.
    EXPECT_EQ(ZPAC_ReadPack(path("empty.pack").c_str(), 0), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ZPAC_ReadPack: pack file contains nothing"});
    EXPECT_EQ(ZPAC_CloseReadPack(), 1); // the failed read kept the file open
}

TEST_F(ZpacTest, LevelsOutsideTheRangeAreClamped) {
    std::string block(5000, 'a');
    // Every seventh byte is changed so that the stored form at level 0 and the compressed form at
    // level 9 come out different, as the last check confirms.
    for (int i = 0; i < 5000; i += 7) block[i] = (char)('a' + i % 13);
    const struct {
        int32_t given, same_as;
    } cases[] = {{-5, 0}, {42, 9}, {INT32_MIN, 0}, {INT32_MAX, 9}};
    for (const auto &c : cases) {
        Bytes a = make_pack("a.pack", {block}, 0, c.given);
        Bytes b = make_pack("b.pack", {block}, 0, c.same_as);
        EXPECT_EQ(a, b) << "level " << c.given;
    }
    // The clamp matters: level 0 (stored) and level 9 differ for this block.
    EXPECT_NE(make_pack("a.pack", {block}, 0, 0), make_pack("b.pack", {block}, 0, 9));
}

TEST_F(ZpacTest, BadArgumentsAreReportedInOrderAndWriteNothing) {
    const char block[] = "abc";
    ASSERT_EQ(ZPAC_CreatePack(path("p.pack").c_str(), 0), 1);
    EXPECT_EQ(ZPAC_AddMemoryPack(block, 0, 9), 0);
    EXPECT_EQ(ZPAC_AddMemoryPack(block, -1, 9), 0);
    // With a null pointer and size -1, both problems are reported, the pointer first. The later
    // call with no pack open likewise logs two messages, and the last error holds the last one.
    EXPECT_EQ(ZPAC_AddMemoryPack(nullptr, -1, 9), 0);
    EXPECT_EQ(ZPAC_ClosePack(), 1);
    // None of the refused calls added an entry, so the pack closes as bare magic with a zero
    // count.
    EXPECT_EQ(read_file(path("p.pack")), (Bytes{'Z', 'P', 'A', 'C', 0, 0, 0, 0}));

    EXPECT_EQ(ZPAC_AddMemoryPack(nullptr, 3, 9), 0); // no pack open and a null block
    EXPECT_EQ(ZPAC_GetLastError(), "ZPAC_AddMemoryPack: declared memory pointer is null");
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ZPAC_AddMemoryPack: declared memory size is <= 0",
                              "ZPAC_AddMemoryPack: declared memory size is <= 0",
                              "ZPAC_AddMemoryPack: declared memory pointer is null",
                              "ZPAC_AddMemoryPack: declared memory size is <= 0",
                              "ZPAC_AddMemoryPack: No pack file was opened",
                              "ZPAC_AddMemoryPack: declared memory pointer is null",
                          }));
}

TEST_F(ZpacTest, WrongOrderOfCallsIsRefused) {
    EXPECT_EQ(ZPAC_ClosePack(), 0);
    ASSERT_EQ(ZPAC_CreatePack(path("a.pack").c_str(), 0), 1);
    // The second create is refused, but the first pack stays open, which is why the close returns
    // 1.
    EXPECT_EQ(ZPAC_CreatePack(path("b.pack").c_str(), 0), 0);
    EXPECT_EQ(ZPAC_ClosePack(), 1);
    std::string missing = path("no/such/folder/c.pack");
    // A path inside a folder that does not exist cannot be created, and the failure leaves no pack
    // open.
    EXPECT_EQ(ZPAC_CreatePack(missing.c_str(), 0), 0);
    EXPECT_EQ(ZPAC_AddMemoryPack("x", 1, 9), 0); // the failed create left nothing open
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ZPAC_ClosePack: No pack file opened",
                              "ZPAC_CreatePack: there is already a pack file opened",
                              "ZPAC_CreatePack: Can't create pack file " + missing,
                              "ZPAC_AddMemoryPack: No pack file was opened",
                          }));
}

TEST_F(ZpacTest, WithoutMessagesOnlyTheLastErrorChanges) {
    ZPAC_Init(0);
    EXPECT_EQ(ZPAC_GetLastError(), "");
    EXPECT_EQ(ZPAC_ClosePack(), 0);
    // With ZPAC_Init(0), the failure still sets the last error, which a caller can read with
    // ZPAC_GetLastError.
    EXPECT_EQ(ZPAC_GetLastError(), "ZPAC_ClosePack: No pack file opened");
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(ZpacTest, AddFilePacksTheWholeFileAndReportsBadFiles) {
    std::string data(70000, 0);
    // The 70000 bytes are i * 31 % 251, a non-repeating short run, so the round trip below proves
    // the whole file was packed.
    for (size_t i = 0; i < data.size(); i++) data[i] = (char)(i * 31 % 251);
    write_file(path("in.bin"), Bytes(data.begin(), data.end()));
    write_file(path("empty.bin"), {});
    ASSERT_EQ(ZPAC_CreatePack(path("f.pack").c_str(), 0), 1);
    EXPECT_EQ(ZPAC_AddFile(path("in.bin").c_str(), 9), 1);
    EXPECT_EQ(ZPAC_AddFile(path("missing.bin").c_str(), 9), 0);
    // A zero-length file is refused with its size in the message, and neither refused file adds an
    // entry, so the pack ends with a count of 1.
    EXPECT_EQ(ZPAC_AddFile(path("empty.bin").c_str(), 9), 0);
    EXPECT_EQ(ZPAC_ClosePack(), 1);
    // After the close, AddFile passes on to AddMemoryPack, so the refusal carries that function's
    // name.
    EXPECT_EQ(ZPAC_AddFile(path("in.bin").c_str(), 9), 0); // nothing open any more
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ZPAC_AddFile: Can't open file \"" + path("missing.bin") + "\"",
                              "ZPAC_AddFile: File size is incorrect \"0\"",
                              "ZPAC_AddMemoryPack: No pack file was opened",
                          }));
    ASSERT_EQ(ZPAC_ReadPack(path("f.pack").c_str(), 0), 1);
    EXPECT_EQ(ZPAC_PackFileCount(), 1);
    const char *block = (const char *)ZPAC_NextPackFile();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, ZPAC_PackFileSize()), data);
}

// A stand-in for zlib's compress2 that fails the way zlib does when it runs out of memory.
int failing_compress2(unsigned char *, unsigned long *, const unsigned char *, unsigned long, int) {
    return -4;
}

TEST_F(ZpacTest, CompressFailureIsReportedWithItsCode) {
    ASSERT_EQ(ZPAC_CreatePack(path("c.pack").c_str(), 0), 1);
    // Only the function pointer in g_zlib is swapped. It is restored before the second add, which
    // then compresses with real zlib.
    ZlibCompress2Fn real = g_zlib.zlibCompress2;
    g_zlib.zlibCompress2 = failing_compress2;
    EXPECT_EQ(ZPAC_AddMemoryPack("abc", 3, 9), 0);
    g_zlib.zlibCompress2 = real;
    EXPECT_EQ(ZPAC_AddMemoryPack("abc", 3, 9), 1);
    EXPECT_EQ(ZPAC_ClosePack(), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "ZPAC_AddMemoryPack: zlib compress failed with errorcode: -4"});
    Bytes pack = read_file(path("c.pack"));
    // The failed add wrote nothing and was not counted, so the count is 1 for the single
    // successful entry.
    EXPECT_EQ(pack[4], 1); // the count matches the one entry written
}

TEST_F(ZpacTest, AFullDiskIsReportedNotHidden) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // Opening /dev/full succeeds, but every write to it fails with ENOSPC, so the failure appears
    // only when bytes reach the device.
    ASSERT_EQ(ZPAC_CreatePack("/dev/full", 0), 1);
    Bytes big(100000); // incompressible, so it cannot hide in the file's buffer
    uint32_t x = 1;
    // A linear congruential step whose top byte (>> 24) becomes each output byte, giving data that
    // compression cannot shrink.
    for (unsigned char &b : big) b = (unsigned char)((x = x * 1103515245u + 12345u) >> 24);
    EXPECT_EQ(ZPAC_AddMemoryPack(big.data(), (int32_t)big.size(), 9), 0);
    // The close fails too, because the pack's final write also goes to the full device.
    EXPECT_EQ(ZPAC_ClosePack(), 0);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"ZPAC_AddMemoryPack: Can't write to the pack file",
                                        "ZPAC_ClosePack: Can't write the pack file"}));
}

TEST_F(ZpacTest, ScramblingFollowsTheGenerator) {
    // With seed 0 the generator's first bytes are 139, 200, 169, 96, 60, 159, 163, 107.
    unsigned char bytes[8] = {0};
    zpac_scramble(bytes, 8, 0);
    const unsigned char expected[8] = {139, 201, 171, 99, 64, 164, 169, 114};
    EXPECT_EQ(Bytes(bytes, bytes + 8), Bytes(expected, expected + 8));
    // Unscrambling with the same seed must bring back the original bytes, so the two calls undo
    // each other.
    zpac_unscramble(bytes, 8, 0);
    EXPECT_EQ(Bytes(bytes, bytes + 8), Bytes(8, 0));
}

TEST_F(ZpacTest, ScrambledPackDiffersOnlyInItsStoredBytes) {
    Bytes plain = make_pack("plain.pack", {"100", "hello hello hello"}, 0);
    Bytes scrambled = make_pack("key.pack", {"100", "hello hello hello"}, 12345);
    ASSERT_EQ(plain.size(), scrambled.size());
    // The first 16 bytes, the pack header and the first entry's header, are identical, so the key
    // changes stored data only and leaves sizes and counts readable.
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 16, scrambled.begin()));
    EXPECT_NE(plain, scrambled);
    // Every entry is scrambled with the same sequence: the first stored byte of both entries
    // moves by the same amount.
    size_t second = 8 + 8 + 11;
    EXPECT_EQ((unsigned char)(scrambled[16] ^ plain[16]),
              (unsigned char)(scrambled[second + 8] ^ plain[second + 8]));
}

TEST_F(ZpacTest, WithoutZlibEveryOperationSaysSo) {
    ZlibState saved = g_zlib;
    // A default ZlibState has no library loaded, so ZPAC_Init(1) cannot find zlib and every later
    // call fails at its zlib check.
    g_zlib = ZlibState();
    EXPECT_EQ(ZPAC_Init(1), 0);
    EXPECT_EQ(ZPAC_CreatePack(path("x.pack").c_str(), 0), 0);
    EXPECT_EQ(ZPAC_AddMemoryPack("abc", 3, 9), 0);
    EXPECT_EQ(ZPAC_AddFile(path("x.pack").c_str(), 9), 0);
    EXPECT_EQ(ZPAC_ClosePack(), 0);
    EXPECT_EQ(ZPAC_ReadPack(path("x.pack").c_str(), 0), 0);
    EXPECT_EQ(ZPAC_NextPackFile(), nullptr);
    EXPECT_EQ(ZPAC_CloseReadPack(), 0);
    EXPECT_EQ(ZPAC_End(), 0);
    // The saved state is put back before the checks, so a failing expectation cannot leave later
    // tests without zlib.
    g_zlib = saved;
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ZPAC_Init: can't find zlib library",
                              "ZPAC_CreatePack: zlib library was not opened",
                              "ZPAC_AddMemoryPack: zlib library was not opened",
                              "ZPAC_AddFile: zlib library was not opened",
                              "ZPAC_CreatePack: zlib library was not opened",
                              "ZPAC_ReadPack: zlib library was not opened",
                              "ZPAC_NextPackFile: zlib library was not opened",
                              "ZPAC_CloseReadPack: zlib library was not opened",
                          }));
    // CreatePack was refused before opening anything, so no file was made.
    EXPECT_FALSE(std::filesystem::exists(path("x.pack")));
}

TEST_F(ZpacTest, EndUnloadsZlibAndLaterCallsReportIt) {
    ASSERT_EQ(ZPAC_CreatePack(path("e.pack").c_str(), 0), 1);
    // ZPAC_End closes the pack that was open, clears zlibLibrary, and returns 0 here even though
    // zlib was loaded.
    EXPECT_EQ(ZPAC_End(), 0);
    EXPECT_EQ(g_zlib.zlibLibrary, 0);
    EXPECT_EQ(ZPAC_CreatePack(path("e.pack").c_str(), 0), 0);
    EXPECT_EQ(ZPAC_GetLastError(), "ZPAC_CreatePack: zlib library was not opened");
    // The pack that was open is closed with its provisional count.
    EXPECT_EQ(read_file(path("e.pack")), (Bytes{'Z', 'P', 'A', 'C', 0, 0, 0, 0}));
}

} // namespace

namespace {

// An entry compressed elsewhere is stored byte for byte as AddMemoryPack would store the same
// stream, scrambled with the pack's key alike, so the reader cannot tell the two apart.
TEST_F(ZpacTest, AStoredEntryIsTheSameAsOneCompressedHere) {
    std::string block(3000, 'k');
    // Changing every fifth byte gives the block something to compress, so the stored stream is a
    // real level-9 stream.
    for (int i = 0; i < 3000; i += 5) block[i] = (char)('a' + i % 11);
    for (int32_t key : {0, 12345}) {
        Bytes expected = make_pack("memory.pack", {block}, key, 9);
        unsigned char stream[4000];
        // Starts as the buffer's capacity; compress2 overwrites it with the stream's actual
        // length, which is what ZPAC_AddStoredPack receives.
        unsigned long stored = sizeof stream;
        ASSERT_EQ(g_zlib.zlibCompress2(stream, &stored, (const unsigned char *)block.data(),
                                       block.size(), 9),
                  0);
        ASSERT_EQ(ZPAC_CreatePack(path("stored.pack").c_str(), key), 1);
        // The block's own size is passed as the unpacked size, because it goes into the entry
        // header the reader checks.
        ASSERT_EQ(ZPAC_AddStoredPack(stream, (int32_t)stored, (int32_t)block.size()), 1);
        ASSERT_EQ(ZPAC_ClosePack(), 1);
        EXPECT_EQ(read_file(path("stored.pack")), expected) << "key " << key;
    }
    // With no pack open, the stored variant reports under AddMemoryPack's name, like AddFile.
    EXPECT_EQ(ZPAC_AddStoredPack("x", 1, 1), 0); // no pack open
    EXPECT_EQ(messages().back(), "ZPAC_AddMemoryPack: No pack file was opened");
}

} // namespace
