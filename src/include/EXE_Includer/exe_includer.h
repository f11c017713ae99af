// Appended records: files packed onto the end of an executable, each behind an 80-byte header,
// closed by an all-zero header and a 32-bit trailer holding the length of records + terminator.
//
//   [executable image][header][data]...[header][data][80 zero bytes][int32 block length]
//
// The writer (AppendFile, AppendRecord, FinishAppendedFiles) is used by the export; the reader
// (appended_block_read, appended_record_next, appended_record_unpack) by the game player and by
// mvtc. Nothing here needs a window or the map model: link mv_exe_includer (mv_core, mv_packer).
// All integers in the file are 32-bit signed little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#define APPENDED_HEADER_SIZE 80
#define APPENDED_NAME_SIZE   64
#define APPENDED_PACK_LEVEL  9    // mem_pack level of every packed record
#define APPENDED_PACK_SLACK  4096 // the packer's destination holds length + this many bytes

// One record header; the terminator is a header whose every byte is 0.
struct AppendedRecordHeader {
    int32_t marker;                // 1 in a record, 0 in the terminator
    char name[APPENDED_NAME_SIZE]; // file name without folder, zero-filled, no NUL when full
    int32_t stored_size;           // data bytes that follow the header
    int32_t unpacked_size;         // length of the file that was appended
    int32_t packed;                // 1: data is a mem_pack block; 0: the file itself
};
static_assert(sizeof(AppendedRecordHeader) == APPENDED_HEADER_SIZE, "header is 80 bytes");
static_assert(offsetof(AppendedRecordHeader, marker) == 0, "marker at 0");
static_assert(offsetof(AppendedRecordHeader, name) == 4, "name at 4");
static_assert(offsetof(AppendedRecordHeader, stored_size) == 68, "stored size at 68");
static_assert(offsetof(AppendedRecordHeader, unpacked_size) == 72, "unpacked size at 72");
static_assert(offsetof(AppendedRecordHeader, packed) == 76, "packed flag at 76");

// A source of blocks packed ahead of time: the packed block of `length` bytes at `data` (what
// mem_pack at level 9 makes of them) with its length, or 0 when it has none.
typedef int32_t (*PackedLookupFn)(const void *data, int32_t length, const void **packed);

// Process-wide writer state; lives from one FinishAppendedFiles to the next.
struct ExeIncluderState {
    PackedLookupFn packed_lookup; // asked before packing a record; null: always pack
    int64_t appendedBytes;        // bytes appended since the last trailer, headers included
    int failed;        // 1 once a record could not be written completely since the last trailer
    std::string error; // reason of the last failure, "" when none
};
extern ExeIncluderState g_exe_includer;

// ---- Writing ------------------------------------------------------------------------------------

// Reads the whole file at `path` and appends it as one record named after its file part.
// Returns 1 when the record was written, 0 when the file was missing, empty or unreadable, or the
// record could not be written (reason in appended_last_error()).
int AppendFile(const char *exe, const char *path);

// Appends one record made of `length` bytes at `data`, packed at level 9 when the packer manages,
// else stored with the "Can't pack file: " warning. Takes ownership of `data` (a mem_alloc block)
// and frees it in every case. Returns 1 when the record was written completely, else 0.
int AppendRecord(const char *exe, const char *path, void *data, int32_t length);

// Appends the terminator and the trailer, and starts the count afresh. Returns 1 on success, 0
// when the file could not be written or an earlier record failed since the last trailer (the
// block is then unusable and the caller must not ship the file).
int FinishAppendedFiles(const char *exe);

// ---- Reading ------------------------------------------------------------------------------------

// The block of records and terminator appended to the running program's own file, in a new
// mem_alloc block, or 0 when there is none or the trailer does not fit the file.
void *ReadAppendedBlock();

// The same for any file: returns the block (mem_alloc, free with mem_free) and stores its length
// in *length and the length of the executable image before it in *image_length (either may be
// null). Returns 0 with a reason in appended_last_error() when the file is missing, is 4 bytes
// or shorter, has a trailer <= 0, or a trailer larger than the file.
void *appended_block_read(const char *path, int64_t *length, int64_t *image_length);

// Steps through a block. `*offset` starts at 0. Returns 1 with the header copied to *header and
// *data pointing at its stored bytes (inside the block) and *offset moved past the record; 0 at
// the terminator; -1 when the block is damaged: a header or its data past the block's end, a
// marker other than 0 or 1, negative or inconsistent sizes, a packed flag other than 0 or 1, or a
// name that is empty or not a plain file name (folders, "..", control bytes). Reason in
// appended_last_error().
int appended_record_next(const void *block, int64_t length, int64_t *offset,
                         AppendedRecordHeader *header, const unsigned char **data);

// A record's name as text (up to the first NUL or the 64 bytes of the field).
std::string appended_record_name(const AppendedRecordHeader *header);

// Unpacks (or copies) a record returned by appended_record_next into a new mem_alloc block of
// header->unpacked_size bytes, checking the packed stream's bounds and checksum. Returns 1 with
// *out (0 for an empty record) on success, 0 with a reason when the data is damaged.
int appended_record_unpack(const AppendedRecordHeader *header, const unsigned char *data,
                           unsigned char **out);

// Reason of the last failure of this module, "" when none.
const char *appended_last_error();
