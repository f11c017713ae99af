// Numbered files: open semantics, the shared read/write buffer, and object reuse.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "toolkit/files.h"

namespace {

class FilesTest : public TempFolderTest {
  protected:
    // The files must be closed before the base class clears the folder, so that buffered data is
    // written while the paths still exist.
    void TearDown() override {
        files_stop(); // closes anything a failing test left open
        TempFolderTest::TearDown();
    }
};

// Two bytes are read into a buffer that may already hold more of the file; the write must still
// start at position 2, turning "abcdef" into "abXYZf".
TEST_F(FilesTest, ReadTwoWriteThreeLandsAfterTheBytesRead) {
    write_all(path("f"), "abcdef");
    objnum f = file_open(DYNAMIC_NUMBER, path("f").c_str());
    ASSERT_NE(f, 0);
    char b[2];
    EXPECT_EQ(file_read(f, b, 2), 2);
    EXPECT_EQ(file_write(f, "XYZ", 3), 3);
    file_close(f);
    EXPECT_EQ(read_all(path("f")), "abXYZf");
}

TEST_F(FilesTest, LengthCountsPendingWrites) {
    objnum f = file_create(DYNAMIC_NUMBER, path("f").c_str());
    file_write(f, "0123456789", 10);
    // The length includes bytes still waiting in the buffer; -1 marks a number that is no longer
    // open.
    EXPECT_EQ(file_length(f), 10);
    EXPECT_EQ(file_position(f), 10);
    file_close(f);
    EXPECT_EQ(file_length(f), -1); // closed
}

TEST_F(FilesTest, WriteThenReadBackThroughOneBuffer) {
    objnum f = file_create(DYNAMIC_NUMBER, path("f").c_str());
    // A long is written as 4 little-endian bytes: -2 as FE FF FF FF, 0x01020304 as 04 03 02 01.
    EXPECT_EQ(file_write_long(f, -2), 4);
    EXPECT_EQ(file_write_long(f, 0x01020304), 4);
    EXPECT_EQ(file_write(f, "tail", 4), 4);
    ASSERT_TRUE(file_seek(f, 0));
    EXPECT_EQ(file_read_long(f), -2);
    EXPECT_EQ(file_read_long(f), 0x01020304);
    EXPECT_EQ(file_position(f), 8);
    file_write(f, "TA", 2); // overwrites in place after the read position
    file_close(f);
    // After the seek and two 4-byte reads the position is 8, so "TA" replaces the first two
    // letters of "tail".
    EXPECT_EQ(read_all(path("f")), std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01TAil", 12));
}

// The same pattern of mixed reads, writes and seeks over several buffer sizes must give the
// same bytes as a plain in-memory model.
TEST_F(FilesTest, MixedAccessMatchesAModelForEveryBufferSize) {
    // Buffer sizes run from 0 and a few bytes up to 16384, both well below and well above the
    // chunk lengths used.
    for (int size : {0, 1, 3, 7, 4096, 16384}) {
        std::string model(10000, '\0');
        for (size_t i = 0; i < model.size(); i++) model[i] = (char)(i * 7);
        write_all(path("m"), model);
        objnum f = file_open(DYNAMIC_NUMBER, path("m").c_str());
        ASSERT_NE(f, 0);
        file_buffer_size(f, size);
        int64_t pos = 0;
        std::vector<char> buf(9000);
        for (int step = 0; step < 60; step++) {
            // Lengths run from 1 to 900; every fifth step is about 8500 bytes, longer than any
            // buffer size tried.
            int len = (step * 37) % 900 + 1;
            if (step % 5 == 4) len = 8500 - step; // some longer than any buffer
            // Every third step writes, clamped so the file never grows; other steps divisible by 7
            // seek to (step * 131) mod 9000, so step 7 seeks to 917; all the rest read.
            if (step % 3 == 0) {
                if (pos + len > (int64_t)model.size()) len = (int)(model.size() - pos);
                std::string chunk(len, (char)('A' + step % 26));
                ASSERT_EQ(file_write(f, chunk.data(), len), len);
                model.replace(pos, len, chunk);
                pos += len;
            } else if (step % 7 == 0) {
                pos = (step * 131) % 9000;
                ASSERT_TRUE(file_seek(f, pos));
            } else {
                // A read near the end returns fewer bytes; the expected count is what the model
                // has left after pos.
                int want = (int)std::min<int64_t>(len, model.size() - pos);
                ASSERT_EQ(file_read(f, buf.data(), len), want) << "size " << size;
                ASSERT_EQ(std::string(buf.data(), want), model.substr(pos, want));
                pos += want;
            }
            // The position is checked after every step, so a failure names the exact step and
            // buffer size.
            ASSERT_EQ(file_position(f), pos) << "size " << size << " step " << step;
        }
        file_close(f);
        ASSERT_EQ(read_all(path("m")), model) << "buffer size " << size;
    }
}

TEST_F(FilesTest, OpenSemantics) {
    write_all(path("keep"), "old");
    objnum f = file_open(DYNAMIC_NUMBER, path("keep").c_str());
    EXPECT_EQ(file_length(f), 3);
    file_close(f);
    f = file_create(DYNAMIC_NUMBER, path("keep").c_str());
    EXPECT_EQ(file_length(f), 0);
    file_close(f);
    // A missing file cannot be read-opened, whereas file_open further down creates a missing file
    // empty.
    EXPECT_EQ(file_read_open(DYNAMIC_NUMBER, path("missing").c_str()), 0);
    EXPECT_EQ(path_size(path("missing").c_str()), -1);         // a failed read-open creates nothing
    EXPECT_EQ(file_read_open(DYNAMIC_NUMBER, dir.c_str()), 0); // a folder is not a file
    EXPECT_EQ(file_create(DYNAMIC_NUMBER, path("no/such/dir").c_str()), 0);
    EXPECT_EQ(file_create(DYNAMIC_NUMBER, ""), 0);
    f = file_open(DYNAMIC_NUMBER, path("new").c_str());
    EXPECT_NE(f, 0);
    file_close(f);
    EXPECT_EQ(path_size(path("new").c_str()), 0);
}

TEST_F(FilesTest, ReadOnlyFileRefusesWrites) {
    write_all(path("r"), "data");
    objnum f = file_read_open(DYNAMIC_NUMBER, path("r").c_str());
    file_write(f, "XX", 2);
    // The write goes into the buffer, but the flush reports failure and the file keeps its
    // content.
    EXPECT_FALSE(file_flush(f));
    file_close(f);
    EXPECT_EQ(read_all(path("r")), "data");
}

TEST_F(FilesTest, ReopeningStaticNumberClosesTheFirstFile) {
    ASSERT_NE(file_create(0, path("first").c_str()), 0);
    // Reusing number 0 closes the first file, writing its pending bytes before the second is
    // created.
    file_write(0, "pending", 7); // still in the buffer
    ASSERT_NE(file_create(0, path("second").c_str()), 0);
    EXPECT_EQ(read_all(path("first")), "pending");
    file_write(0, "2", 1);
    file_close(0);
    EXPECT_EQ(read_all(path("second")), "2");
}

TEST_F(FilesTest, OperationsOnClosedNumbersDoNothing) {
    char b[4];
    // Number 7 was never opened: each call returns its failure value, and close accepts unknown
    // and negative numbers.
    EXPECT_EQ(file_read(7, b, 4), 0);
    EXPECT_EQ(file_write(7, "x", 1), 0);
    EXPECT_EQ(file_read_long(7), 0);
    EXPECT_EQ(file_length(7), -1);
    EXPECT_EQ(file_seek(7, 0), 0);
    EXPECT_EQ(file_buffer_size(7, 10), 0);
    file_close(7);
    file_close(-1);
    objnum f = file_create(DYNAMIC_NUMBER, path("z").c_str());
    EXPECT_EQ(file_write(f, nullptr, 3), 0);
    EXPECT_EQ(file_write(f, "abc", 0), 0);
    // The new file is empty, so reading a long yields 0.
    EXPECT_EQ(file_read_long(f), 0); // nothing to read
    file_close(f);
}

TEST_F(FilesTest, StopClosesOpenFilesWritingPendingData) {
    objnum f = file_create(DYNAMIC_NUMBER, path("a").c_str());
    file_create(3, path("b").c_str());
    file_write(f, "one", 3);
    file_write(3, "two", 3);
    // Pending data of both static and dynamic files is written, and the dynamic handle stops
    // resolving.
    files_stop();
    EXPECT_EQ(read_all(path("a")), "one");
    EXPECT_EQ(read_all(path("b")), "two");
    EXPECT_EQ(file_length(f), -1);
}

} // namespace
