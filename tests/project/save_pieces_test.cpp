// The cell entry compressed in pieces on several threads: the joined stream is one standard zlib
// stream (plain zlib's uncompress reads it), whatever the size, piece size and thread count; a
// project saved that way reads back identically; a save keeps the previous file as ".bak"; a
// snapshot is unaffected by later edits.
#include <zlib.h>

#include "src/parallel_deflate.h"
#include "tests/project/project_fixture.h"

namespace {

// Bytes with runs and noise, like cell records: easy and hard stretches for the compressor.
std::vector<unsigned char> sample_bytes(size_t n, uint32_t seed) {
    std::vector<unsigned char> v(n);
    uint32_t x = seed;
    for (size_t i = 0; i < n; i++) {
        x = x * 1664525u + 1013904223u;
        v[i] = (x >> 29) == 0 ? (unsigned char)(x >> 8) : (unsigned char)(i / 4096 % 7);
    }
    return v;
}

std::vector<unsigned char> plain_inflate(const std::vector<unsigned char> &stream, size_t size) {
    std::vector<unsigned char> out(size + 1);
    uLongf length = (uLongf)out.size();
    int rc = uncompress(out.data(), &length, stream.data(), (uLong)stream.size());
    EXPECT_EQ(rc, Z_OK);
    out.resize(rc == Z_OK ? length : 0);
    return out;
}

struct PieceCase {
    size_t size;        // input bytes
    size_t piece_bytes; // input per piece
    int threads;        // workers
    int level;          // zlib level
};

class SavePiecesTest : public ProjectTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(SavePiecesTest, TheJoinedStreamInflatesWithPlainZlibToTheSameBytes) {
    const PieceCase c = GetParam();
    std::vector<unsigned char> input = sample_bytes(c.size, (uint32_t)c.size + 7);
    std::vector<unsigned char> joined;
    ParallelDeflateJob job = {input.data(),  input.size(), c.level,
                              c.piece_bytes, c.threads,    nullptr};
    ASSERT_EQ(parallel_deflate(job, &joined), 1);
    EXPECT_EQ(plain_inflate(joined, c.size), input);
    // The result never depends on how many threads made it.
    std::vector<unsigned char> alone;
    job.threads = 1;
    ASSERT_EQ(parallel_deflate(job, &alone), 1);
    EXPECT_EQ(alone, joined);
}

INSTANTIATE_TEST_SUITE_P(
    SizesPiecesThreads, SavePiecesTest,
    ::testing::Values(PieceCase{0, 1000, 2, 9},          // empty input, one empty piece
                      PieceCase{1, 1000, 2, 9},          // a single byte
                      PieceCase{999, 1000, 2, 9},        // just under one piece
                      PieceCase{1000, 1000, 2, 9},       // exactly one piece
                      PieceCase{1001, 1000, 2, 9},       // one byte into the second piece
                      PieceCase{20000, 7, 3, 9},         // thousands of tiny pieces
                      PieceCase{100000, 40000, 8, 9},    // more threads than pieces
                      PieceCase{400000, 65536, 2, 9},    // pieces larger than the window
                      PieceCase{3000000, 1 << 20, 2, 1}, // the recovery copy's level
                      PieceCase{3000000, 1 << 20, 0, 6}));

TEST_F(ProjectTest, TheProgressCounterReachesTheWholeInput) {
    std::vector<unsigned char> input = sample_bytes(500000, 3), out;
    std::atomic<int64_t> done(0);
    ParallelDeflateJob job = {input.data(), input.size(), 9, 30000, 2, &done};
    ASSERT_EQ(parallel_deflate(job, &out), 1);
    EXPECT_EQ(done.load(), 500000);
}

TEST_F(ProjectTest, AProjectSavedInPiecesReadsBackIdentically) {
    fill_project();
    std::string before = model_state();
    // The cell entry of the file is one zlib stream that plain uncompress reads.
    ASSERT_EQ(project_write(path("p.MVTC").c_str()), 1);
    std::string file = read_all(path("p.MVTC"));
    size_t at = 8;
    std::vector<std::pair<uint32_t, std::vector<unsigned char>>> entries;
    for (int i = 0; i < 5 && at + 8 <= file.size(); i++) {
        uint32_t unpacked, stored;
        std::memcpy(&unpacked, file.data() + at, 4);
        std::memcpy(&stored, file.data() + at + 4, 4);
        entries.push_back({unpacked, std::vector<unsigned char>(file.begin() + at + 8,
                                                                file.begin() + at + 8 + stored)});
        at += 8 + stored;
    }
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(at, file.size());
    std::vector<unsigned char> cells = plain_inflate(entries[2].second, entries[2].first);
    ASSERT_EQ(cells.size(), (size_t)LEVEL_CELL_BYTES);
    EXPECT_EQ(std::memcmp(cells.data(), g_map.cells, cells.size()), 0);
    map_new(50, 50);
    ASSERT_EQ(project_read(path("p.MVTC").c_str()), 1);
    EXPECT_EQ(model_state(), before);
}

TEST_F(ProjectTest, ASnapshotKeepsTheProjectAsItWasWhenTaken) {
    fill_project();
    std::string before = model_state();
    ProjectSnapshot snapshot;
    ASSERT_EQ(project_snapshot_take(&snapshot), 1);
    map_new(60, 60); // edits after the snapshot go to the next save
    PackedProject packed;
    ASSERT_EQ(project_pack(project_source_snapshot(&snapshot), 9, &packed, nullptr), 1);
    ASSERT_EQ(project_pack_write(packed, path("s.MVTC").c_str(), 1), 1);
    ASSERT_EQ(project_read(path("s.MVTC").c_str()), 1);
    EXPECT_EQ(model_state(), before);
}

TEST_F(ProjectTest, ASaveKeepsThePreviousFileAsOneBackup) {
    PackedProject packed;
    std::string target = path("b.MVTC"), backup = target + ".bak";
    const int sizes[] = {70, 80, 90};
    std::vector<std::string> written;
    for (int size : sizes) {
        map_new(size, size);
        ASSERT_EQ(project_pack(project_source_model(), 9, &packed, nullptr), 1);
        ASSERT_EQ(project_pack_write(packed, target.c_str(), 1), 1);
        written.push_back(read_all(target));
    }
    EXPECT_EQ(read_all(backup), written[1]); // one generation: the file before the last save
    ASSERT_EQ(project_read(backup.c_str()), 1);
    EXPECT_EQ(g_map.map_width, 80);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2); // the project and its backup, no temporary left
}

TEST_F(ProjectTest, AFailedSaveLeavesTheBackupAlone) {
    PackedProject packed;
    std::string target = path("f.MVTC");
    ASSERT_EQ(project_pack(project_source_model(), 9, &packed, nullptr), 1);
    ASSERT_EQ(project_pack_write(packed, target.c_str(), 1), 1);
    ASSERT_EQ(project_pack_write(packed, target.c_str(), 1), 1);
    std::string kept = read_all(target + ".bak");
    packed.why = "zlib could not compress the map's cells";
    EXPECT_EQ(project_pack_write(packed, target.c_str(), 1), 0);
    EXPECT_EQ(read_all(target + ".bak"), kept);
    EXPECT_EQ(calls().back(), "Save|The project could not be saved as \"" + target +
                                  "\".\r\nzlib could not compress the map's cells\r\nThe file "
                                  "that was there is unchanged.");
}

} // namespace
