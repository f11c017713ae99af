// The appended-records writer and reader: layout, names, trailer arithmetic, and refusal of
// damaged games.
#include <cstring>
#include <random>

#include "gfx/memory_packer.h"
#include "src/include/EXE_Includer/exe_includer.h"
#include "tests/export/export_fixture.h"
#include "toolkit/memory.h"

namespace {

// Every test starts from a fresh game.exe in its private folder that holds only the pretend image,
// so record offsets can be measured from image.size().
class AppendedRecordsTest : public ExportFolderTest {
  protected:
    std::string exe;   // the "executable" records are appended to
    std::string image; // its bytes before any record

    void SetUp() override {
        ExportFolderTest::SetUp();
        exe = path("game.exe");
        // The literal is split after "\x7f" because E is a hex digit: written as one literal, the
        // escape would take in the E and the image would lose its first letter.
        image = "\x7f"
                "ELF pretend program image";
        write_all(exe, image);
    }

    // A file with this content appended through AppendFile.
    int append(const std::string &name, const std::string &content) {
        write_all(path(name), content);
        return AppendFile(exe.c_str(), path(name).c_str());
    }

    // Reads through game_records, so any damage gives an empty vector and the reason in *error.
    std::vector<GameRecord> records(std::string *error) { return game_records(exe, error); }
};

// Keeps only the low byte of each mt19937 output. The same seed always gives the same bytes, and
// such data hardly shrinks when packed.
std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char &c : s) c = (char)gen();
    return s;
}

// Repeats one phrase, so the result packs well. The layout test relies on this to see a record
// stored smaller than its content.
std::string text_bytes(size_t n) {
    std::string s;
    while (s.size() < n) s += "the quick brown knight jumps over the lazy wolf; ";
    return s.substr(0, n);
}

TEST_F(AppendedRecordsTest, LayoutTrailerAndRoundTrip) {
    std::string a = text_bytes(100000), b = random_bytes(5000, 1), c = "x";
    ASSERT_EQ(append("R3IEngine.dll", a), 1);
    ASSERT_EQ(append("zlib1.dll", b), 1);
    ASSERT_EQ(append("Map.MVTC", c), 1);
    ASSERT_EQ(FinishAppendedFiles(exe.c_str()), 1);
    // A successful finish resets the count of bytes appended since the last finish.
    EXPECT_EQ(g_exe_includer.appendedBytes, 0);

    std::string file = read_all(exe);
    ASSERT_EQ(file.compare(0, image.size(), image), 0) << "the image stays in front";
    // The trailer is the file's last four bytes, read little-endian.
    int32_t trailer = get32(file, file.size() - 4);
    // Sum of (80 + stored size) over the records, plus the terminator.
    int64_t sum = 0;
    size_t at = image.size();
    // Each header is 80 bytes: the marker 1 at +0, a 64-byte name at +4, the stored size at +68,
    // the unpacked size at +72 and the packed flag at +76. The header is followed by stored-size
    // bytes of data, so the next header starts at 80 + stored size.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(get32(file, at), 1);
        sum += 80 + get32(file, at + 68);
        at += 80 + (size_t)get32(file, at + 68);
    }
    // The trailer counts the 80-byte zero terminator but not its own four bytes. With stored sizes
    // s1, s2 and s3 it is 240 + s1 + s2 + s3 + 80.
    EXPECT_EQ(trailer, sum + 80);
    EXPECT_EQ(file.substr(at, 80), std::string(80, '\0')) << "terminator";
    EXPECT_EQ(at + 80 + 4, file.size());
    // Stepping back trailer + 4 bytes from the end lands on the first record's marker.
    EXPECT_EQ(file.size() - 4 - (size_t)trailer, image.size());
    EXPECT_EQ(get32(file, file.size() - 4 - (size_t)trailer), 1);
    // The 100000 bytes of repeated text must be stored in fewer bytes than that.
    EXPECT_LT(get32(file, image.size() + 68), (int32_t)a.size()) << "text is packed smaller";

    std::string error;
    std::vector<GameRecord> got = records(&error);
    ASSERT_EQ(got.size(), 3u) << error;
    EXPECT_EQ(got[0].name, "R3IEngine.dll");
    EXPECT_EQ(got[1].name, "zlib1.dll");
    EXPECT_EQ(got[2].name, "Map.MVTC");
    EXPECT_EQ(got[0].content, a);
    EXPECT_EQ(got[1].content, b);
    EXPECT_EQ(got[2].content, c);
}

// appended_block_read returns the bytes from the first marker up to, but not including, the
// trailer. It reports their count, which equals the trailer value, and where the image ends. The
// caller frees the block with mem_free.
TEST_F(AppendedRecordsTest, BlockLengthAndImageLengthAreReported) {
    ASSERT_EQ(append("Data.dat", text_bytes(3000)), 1);
    ASSERT_EQ(FinishAppendedFiles(exe.c_str()), 1);
    int64_t length = 0, image_length = 0;
    void *block = appended_block_read(exe.c_str(), &length, &image_length);
    ASSERT_NE(block, nullptr) << appended_last_error();
    std::string file = read_all(exe);
    EXPECT_EQ(image_length, (int64_t)image.size());
    EXPECT_EQ(length, get32(file, file.size() - 4));
    EXPECT_EQ(std::memcmp(block, file.data() + image.size(), (size_t)length), 0);
    mem_free(block);
}

TEST_F(AppendedRecordsTest, NamesLoseTheirFolderAndFillSixtyFourBytes) {
    // At 70 characters the name is longer than the 64-byte name field.
    std::string long_name(70, 'n');
    ASSERT_EQ(append("Music.ogg", "RIFF....WAVEfmt "), 1);
    ASSERT_EQ(append(long_name, "abc"), 1);
    void *data = mem_alloc(5);
    std::memcpy(data, "hello", 5);
    // The folder part of a backslash path is stripped, so only Logo.png is stored as the name.
    ASSERT_EQ(AppendRecord(exe.c_str(), "C:\\Users\\me\\Logo.png", data, 5), 1);
    ASSERT_EQ(FinishAppendedFiles(exe.c_str()), 1);

    std::string file = read_all(exe);
    // The second header starts after the image, the first 80-byte header and the first record's
    // stored bytes.
    size_t second = image.size() + 80 + (size_t)get32(file, image.size() + 68);
    // A name that fills all 64 bytes is cut off with no zero byte after it. The reader still
    // returns exactly 64 characters.
    EXPECT_EQ(file.substr(second + 4, 64), std::string(64, 'n')) << "no terminating zero";
    std::string error;
    std::vector<GameRecord> got = records(&error);
    ASSERT_EQ(got.size(), 3u) << error;
    EXPECT_EQ(got[0].name, "Music.ogg");
    EXPECT_EQ(got[0].content, "RIFF....WAVEfmt ") << "content kept whatever its format";
    EXPECT_EQ(got[1].name, std::string(64, 'n'));
    EXPECT_EQ(got[2].name, "Logo.png");
    EXPECT_EQ(got[2].content, "hello");
}

// An empty file, a missing file and a null buffer each return 0. None of them writes a byte or
// changes the count, and the error text for the missing file names its path.
TEST_F(AppendedRecordsTest, MissingOrEmptyFilesAddNoRecord) {
    write_all(path("empty"), "");
    EXPECT_EQ(AppendFile(exe.c_str(), path("empty").c_str()), 0);
    EXPECT_EQ(AppendFile(exe.c_str(), path("missing").c_str()), 0);
    EXPECT_NE(std::string(appended_last_error()).find("missing"), std::string::npos);
    EXPECT_EQ(AppendRecord(exe.c_str(), "x", nullptr, 10), 0);
    EXPECT_EQ(read_all(exe), image);
    EXPECT_EQ(g_exe_includer.appendedBytes, 0);
}

// The finish targets a path that cannot be written and returns 0, yet the count is reset all the
// same.
TEST_F(AppendedRecordsTest, CountStartsAfreshEvenWhenTheFinishFails) {
    ASSERT_EQ(append("a", "aaaa"), 1);
    EXPECT_GT(g_exe_includer.appendedBytes, 0);
    EXPECT_EQ(FinishAppendedFiles(path("no/such/folder/x").c_str()), 0);
    EXPECT_EQ(g_exe_includer.appendedBytes, 0);
}

// Appending to a folder fails and leaves the count at zero.
TEST_F(AppendedRecordsTest, RecordsThatCannotBeWrittenAreReported) {
    std::string folder = path("folder");
    std::filesystem::create_directory(folder);
    void *data = mem_alloc(3);
    EXPECT_EQ(AppendRecord(folder.c_str(), "x", data, 3), 0);
    EXPECT_EQ(g_exe_includer.appendedBytes, 0);
}

TEST_F(AppendedRecordsTest, EveryRecordUnpacksOnlyWithItsOwnBytes) {
    ASSERT_EQ(append("Data.dat", text_bytes(20000)), 1);
    ASSERT_EQ(FinishAppendedFiles(exe.c_str()), 1);
    std::string file = read_all(exe);
    // Offset 40 past the 80-byte header lies inside the packed data of the only record. The reader
    // must report it as damaged and must not return wrong content.
    file[image.size() + 80 + 40] ^= 0x5A; // inside the packed stream
    write_all(exe, file);
    std::string error;
    records(&error);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

// A record the packer could not shrink is stored as it is (packed flag 0); the reader takes it
// back byte for byte beside packed ones.
TEST_F(AppendedRecordsTest, StoredRecordsReadBackUnchanged) {
    std::string stored = "stored bytes";
    // A stored record written by hand: marker 1, a name, equal stored and unpacked sizes, and a
    // packed flag left at zero.
    std::string header(80, '\0');
    put32(&header, 0, 1);
    // The two zeros end the name, and the rest of the 64-byte field is already zero.
    header.replace(4, 10, "Logo.png\0\0", 10);
    put32(&header, 68, (uint32_t)stored.size());
    put32(&header, 72, (uint32_t)stored.size());
    // There is no finish here, so the file holds the image and one packed record with no
    // terminator or trailer yet.
    ASSERT_EQ(append("Map.MVTC", text_bytes(2000)), 1);
    std::string file = read_all(exe);
    int32_t first = (int32_t)(file.size() - image.size());
    file += header + stored + std::string(80, '\0');
    // The trailer covers the packed record, the 80-byte header plus its 12 stored bytes, and the
    // terminator.
    file += le32((uint32_t)(first + 80 + stored.size() + 80));
    write_all(exe, file);
    // The file was finished by hand, so the global count left over from the append is cleared
    // here.
    g_exe_includer.appendedBytes = 0;

    std::string error;
    std::vector<GameRecord> got = records(&error);
    ASSERT_EQ(got.size(), 2u) << error;
    EXPECT_EQ(got[0].packed, 1);
    EXPECT_EQ(got[1].name, "Logo.png");
    EXPECT_EQ(got[1].packed, 0);
    EXPECT_EQ(got[1].content, stored);
}

// ---- Damaged games ------------------------------------------------------------------------------

struct DamageCase {
    const char *what;                           // the fault
    void (*spoil)(std::string *, size_t image); // turns a sound game into a damaged one
    const char *message;                        // expected part of the error text
};

// Cutting two bytes makes the last four bytes two terminator zeros followed by the trailer's low
// two bytes. What that value means depends on the sizes, so this case expects only some error: an
// empty expected text matches any message.
void cut_trailer(std::string *f, size_t) {
    f->resize(f->size() - 2);
}
// A trailer far larger than this small file.
void huge_trailer(std::string *f, size_t) {
    put32(f, f->size() - 4, 0x7FFFFFF0);
}
// Read as a signed 32-bit value this trailer is -256.
void negative_trailer(std::string *f, size_t) {
    put32(f, f->size() - 4, 0xFFFFFF00);
}
void zero_trailer(std::string *f, size_t) {
    put32(f, f->size() - 4, 0);
}
// Three bytes cannot even hold the 4-byte trailer.
void short_file(std::string *f, size_t) {
    f->resize(3);
}
// 12 is less than one 80-byte header.
void small_trailer(std::string *f, size_t) {
    put32(f, f->size() - 4, 12);
}
// Ten bytes from the end lies inside the 80-byte terminator, which ends four bytes before the end
// of the file.
void no_terminator(std::string *f, size_t) {
    (*f)[f->size() - 10] = 1;
}
// The per-record cases get the image size, which is where the only record's header starts.
void bad_marker(std::string *f, size_t at) {
    put32(f, at, 2);
}
// This stored size runs far past the end of the block.
void stored_too_big(std::string *f, size_t at) {
    put32(f, at + 68, 0x00FFFFFF);
}
void negative_size(std::string *f, size_t at) {
    put32(f, at + 72, 0xFFFFFFFF);
}
// Packed flags other than 0 and 1 are refused.
void bad_packed_flag(std::string *f, size_t at) {
    put32(f, at + 76, 5);
}
// After unpacking, the byte count no longer matches the header's unpacked size.
void unpacked_mismatch(std::string *f, size_t at) {
    put32(f, at + 72, get32(*f, at + 72) + 1);
}
void name_with_folder(std::string *f, size_t at) {
    // Copies four characters and their zero byte, giving a name with a folder in it.
    std::memcpy(&(*f)[at + 4], "../x", 5);
}
void empty_name(std::string *f, size_t at) {
    (*f)[at + 4] = 0;
}
void control_in_name(std::string *f, size_t at) {
    (*f)[at + 5] = '\n';
}

// Every case spoils a new copy of the same sound one-record game. Each must yield no records at
// all and an error holding its expected text.
TEST_F(AppendedRecordsTest, DamagedGamesGiveAClearError) {
    const DamageCase cases[] = {
        {"cut trailer", cut_trailer, ""},
        {"huge trailer", huge_trailer, "larger than the file"},
        {"negative trailer", negative_trailer, "no appended records"},
        {"zero trailer", zero_trailer, "no appended records"},
        {"file of 3 bytes", short_file, "too short"},
        {"trailer below one header", small_trailer, "too small"},
        {"terminator overwritten", no_terminator, "terminator"},
        {"bad marker", bad_marker, "marker"},
        {"stored size past the end", stored_too_big, "past the end"},
        {"negative unpacked size", negative_size, "negative"},
        {"packed flag 5", bad_packed_flag, "packed flag"},
        {"unpacked size off by one", unpacked_mismatch, "does not match"},
        {"name with a folder", name_with_folder, "plain file name"},
        {"empty name", empty_name, "plain file name"},
        {"control byte in name", control_in_name, "plain file name"},
    };
    ASSERT_EQ(append("Map.MVTC", text_bytes(5000)), 1);
    ASSERT_EQ(FinishAppendedFiles(exe.c_str()), 1);
    const std::string sound = read_all(exe);
    for (const DamageCase &c : cases) {
        std::string file = sound;
        c.spoil(&file, image.size());
        write_all(exe, file);
        std::string error;
        std::vector<GameRecord> got = records(&error);
        EXPECT_TRUE(got.empty()) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(AppendedRecordsTest, WalkerNeverReadsPastItsBlock) {
    // A block holding one header that claims more data than the block has.
    std::string block(80, '\0');
    put32(&block, 0, 1);
    std::memcpy(&block[4], "a", 1);
    put32(&block, 68, 1);
    put32(&block, 72, 1);
    int64_t offset = 0;
    AppendedRecordHeader h;
    const unsigned char *data;
    // The header claims one stored byte, but the block ends right after the header.
    EXPECT_EQ(appended_record_next(block.data(), (int64_t)block.size(), &offset, &h, &data), -1);
    // From offset 40, a full 80-byte header would run 40 bytes past the block's end.
    offset = 40; // a header straddling the end
    EXPECT_EQ(appended_record_next(block.data(), (int64_t)block.size(), &offset, &h, &data), -1);
    offset = -80;
    EXPECT_EQ(appended_record_next(block.data(), (int64_t)block.size(), &offset, &h, &data), -1);
}

// ReadAppendedBlock takes no path. Here it runs in a test program with nothing appended, so it
// returns null and leaves an error text.
TEST(ReadAppendedBlock, AProgramWithoutRecordsHasNone) {
    EXPECT_EQ(ReadAppendedBlock(), nullptr);
    EXPECT_STRNE(appended_last_error(), "");
}

} // namespace
