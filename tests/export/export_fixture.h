// Shared helpers of the export suites: a private folder per test, whole-file reads and writes,
// and little-endian fields.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/include/EXE_Includer/exe_includer.h"
#include "tests/support/temp_folder.h"
#include "toolkit/memory.h"

typedef TempFolderTest ExportFolderTest;

inline int32_t get32(const std::string &s, size_t at) {
    const unsigned char *p = (const unsigned char *)s.data() + at;
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

inline void put32(std::string *s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) (*s)[at + i] = (char)(v >> (8 * i));
}

inline std::string le32(uint32_t v) {
    std::string s(4, '\0');
    put32(&s, 0, v);
    return s;
}

inline std::string le16(uint32_t v) {
    return std::string{(char)v, (char)(v >> 8)};
}

// Exit status of a program run through the shell, -1 when it did not exit normally.
inline int run_status(const std::string &command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int file_mode(const std::string &p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

// An .ico file in memory: one 16-byte directory entry per image, images after the directory.
// Image i is `sizes[i]` bytes of the letter 'A' + i; width and height are 16 * (i + 1).
inline std::string make_ico(const std::vector<int> &sizes) {
    std::string head = le16(0) + le16(1) + le16((uint32_t)sizes.size());
    std::string body;
    uint32_t offset = 6 + 16 * (uint32_t)sizes.size();
    for (size_t i = 0; i < sizes.size(); i++) {
        std::string entry;
        entry += (char)(16 * (i + 1));    // width
        entry += (char)(16 * (i + 1));    // height
        entry += (char)(i == 0 ? 16 : 0); // colours
        entry += (char)0;                 // reserved
        entry += le16(1) + le16(i == 0 ? 4 : 32) + le32((uint32_t)sizes[i]) +
                 le32(offset + (uint32_t)body.size());
        head += entry;
        body += std::string((size_t)sizes[i], (char)('A' + i));
    }
    return head + body;
}

// One record of a game, unpacked.
struct GameRecord {
    std::string name;    // record name
    std::string content; // unpacked bytes
    int packed;          // packed flag
    int32_t stored_size; // bytes stored in the game
};

// Every record of a game through the same reader the player uses; on damage the records read so
// far are dropped and *error holds the reason.
inline std::vector<GameRecord> game_records(const std::string &game, std::string *error) {
    std::vector<GameRecord> out;
    int64_t length = 0;
    void *block = appended_block_read(game.c_str(), &length, nullptr);
    if (!block) {
        *error = appended_last_error();
        return out;
    }
    int64_t offset = 0;
    AppendedRecordHeader h;
    const unsigned char *data;
    int r;
    while ((r = appended_record_next(block, length, &offset, &h, &data)) == 1) {
        unsigned char *bytes = nullptr;
        if (!appended_record_unpack(&h, data, &bytes)) {
            r = -1;
            break;
        }
        out.push_back({appended_record_name(&h),
                       std::string((const char *)bytes, (size_t)h.unpacked_size), h.packed,
                       h.stored_size});
        mem_free(bytes);
    }
    if (r != 0) {
        *error = appended_last_error();
        out.clear();
    }
    mem_free(block);
    return out;
}
