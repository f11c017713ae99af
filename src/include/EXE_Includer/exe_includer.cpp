// Appended records: the writer used by the export and the bounds-checked reader used by the game
// player and mvtc.
#include "src/include/EXE_Includer/exe_includer.h"

#include <cstring>

#include "gfx/memory_packer.h"
#include "toolkit/byte_order.h"
#include "toolkit/files.h"
#include "toolkit/memory.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

// AppendRecord compares its worst-case running total against this, and AppendFile refuses any file
// longer than this before casting its length to 32 bits.
#define APPENDED_BLOCK_LIMIT 0x7FFFFFFF // the trailer is a signed 32-bit length

// ---- Module state -------------------------------------------------------------------------------

ExeIncluderState g_exe_includer;

static int fail(const std::string &reason) {
    g_exe_includer.error = reason;
    return 0;
}

const char *appended_last_error() {
    return g_exe_includer.error.c_str();
}

// ---- Writing ------------------------------------------------------------------------------------

// The header in file order, independent of the host's byte order.
static void header_encode(const AppendedRecordHeader *h, unsigned char *out) {
    le_put32(out + 0, (uint32_t)h->marker);
    std::memcpy(out + 4, h->name, APPENDED_NAME_SIZE);
    le_put32(out + 68, (uint32_t)h->stored_size);
    le_put32(out + 72, (uint32_t)h->unpacked_size);
    le_put32(out + 76, (uint32_t)h->packed);
}

// Writes header + data at the end of exe; 1 when every byte reached the file.
static int record_write(const char *exe, const AppendedRecordHeader *h, const void *data) {
    // A null name becomes "" so that file_open and the string concatenation in the failure reason
    // both get a valid pointer.
    if (!exe) exe = "";
    objnum file = file_open(DYNAMIC_NUMBER, exe);
    if (!file) return fail(std::string("cannot open ") + exe + " for writing");
    unsigned char raw[APPENDED_HEADER_SIZE];
    header_encode(h, raw);
    // The steps run in order: seek to the end, then write the header, then the data. `&&` stops at
    // the first failure. A record with stored_size 0 writes only its header.
    int ok = file_seek(file, file_length(file)) &&
             file_write(file, raw, APPENDED_HEADER_SIZE) == APPENDED_HEADER_SIZE &&
             (h->stored_size == 0 || file_write(file, data, h->stored_size) == h->stored_size);
    // The flush is placed first so it runs even after a failed write. ok stays 0 if any earlier
    // step failed.
    ok = file_flush(file) && ok;
    file_close(file);
    if (!ok) {
        g_exe_includer.failed = 1; // part of a record may be in the file: the block is spoilt
        return fail(std::string("cannot write to ") + exe);
    }
    return 1;
}

int AppendRecord(const char *exe, const char *path, void *data, int32_t length) {
    if (!path) path = "";
    if (!data) return fail("no data to append");
    // Ownership of data was taken, so it is freed on every early return as well.
    if (length <= 0) {
        mem_free(data);
        return fail("nothing to append");
    }
    // The trailer must still be able to count this record and the terminator.
    int64_t worst =
        g_exe_includer.appendedBytes + 2 * APPENDED_HEADER_SIZE + length + APPENDED_PACK_SLACK;
    // For example, with appendedBytes 0 and length 1000, worst is 0 + 160 + 1000 + 4096 = 5256,
    // far below the limit.
    if (worst > APPENDED_BLOCK_LIMIT) {
        mem_free(data);
        return fail("the game would exceed 2 GB");
    }
    // When packed_lookup has a block packed ahead of time, it stores that block in ready and
    // returns its length in n. Otherwise n stays 0 and the record is packed here.
    const void *ready = nullptr;
    int32_t n =
        g_exe_includer.packed_lookup ? g_exe_includer.packed_lookup(data, length, &ready) : 0;
    unsigned char *packed = nullptr;
    if (!n) {
        packed = (unsigned char *)mem_alloc((int64_t)length + APPENDED_PACK_SLACK);
        if (!packed) {
            mem_free(data);
            return fail("not enough memory to pack " + std::string(path));
        }
        // If n is 0 after this call, the record is stored unpacked, with the raw data and packed =
        // 0.
        n = mem_pack(data, packed, length, APPENDED_PACK_LEVEL);
        ready = packed;
    }

    AppendedRecordHeader h;
    // Zeroes the whole header first so that no uninitialised byte reaches the file.
    std::memset(&h, 0, sizeof h);
    h.marker = 1;
    // Only the file part of path is stored, which is what the reader's name_is_plain check
    // expects.
    text_field_set(h.name, APPENDED_NAME_SIZE, path_file_part(path).c_str());
    h.unpacked_size = length;
    // For example, 1000 bytes packed to 400 give stored 400 and packed 1. An unpacked 1000 gives
    // stored 1000 and unpacked 1000, the equal sizes that appended_record_next requires.
    h.stored_size = n ? n : length;
    h.packed = n ? 1 : 0;
    int ok = record_write(exe, &h, n ? ready : data);
    // The warning is shown only after the unpacked record has actually reached the file.
    if (ok && !n) {
        std::string text = std::string("Can't pack file: ") + path;
        message_requester("Warning", text.c_str(), REQ_ICON_EXCLAMATION);
    }
    // Counted only on success. For example, a stored size of 400 adds 480 bytes, header included.
    if (ok) g_exe_includer.appendedBytes += (int64_t)h.stored_size + APPENDED_HEADER_SIZE;
    // Only the buffer allocated here and data are freed; a block supplied by packed_lookup is left
    // alone.
    mem_free(packed);
    mem_free(data);
    return ok;
}

int AppendFile(const char *exe, const char *path) {
    if (!path) path = "";
    objnum file = file_read_open(DYNAMIC_NUMBER, path);
    if (!file) return fail(std::string("cannot open ") + path);
    int64_t length = file_length(file);
    // The length is checked before being narrowed to int32_t for mem_alloc's caller and
    // AppendRecord.
    if (length <= 0 || length > APPENDED_BLOCK_LIMIT) {
        file_close(file);
        return fail(std::string(path) + (length <= 0 ? " is empty" : " is larger than 2 GB"));
    }
    void *data = mem_alloc(length);
    // A failed allocation short-circuits past file_read.
    int ok = data && file_read(file, data, (int32_t)length) == (int32_t)length;
    file_close(file);
    if (!ok) {
        mem_free(data);
        return fail(std::string("cannot read ") + path);
    }
    // AppendRecord now owns data and frees it whatever happens.
    return AppendRecord(exe, path, data, (int32_t)length);
}

int FinishAppendedFiles(const char *exe) {
    if (!exe) exe = "";
    // The total adds the terminator's header. For example, one 480-byte record gives a trailer
    // value of 560.
    int64_t total = g_exe_includer.appendedBytes + APPENDED_HEADER_SIZE;
    int spoilt = g_exe_includer.failed;
    // NOTE: the count starts afresh whatever happens, so no export inherits another's bytes.
    g_exe_includer.appendedBytes = 0;
    g_exe_includer.failed = 0;
    objnum file = file_open(DYNAMIC_NUMBER, exe);
    if (!file) return fail(std::string("cannot open ") + exe + " for writing");
    // The tail is 80 zero bytes forming the terminator, followed by the 4-byte trailer.
    unsigned char tail[APPENDED_HEADER_SIZE + 4];
    std::memset(tail, 0, sizeof tail);
    le_put32(tail + APPENDED_HEADER_SIZE, (uint32_t)total);
    int ok = file_seek(file, file_length(file)) &&
             file_write(file, tail, (int32_t)sizeof tail) == (int32_t)sizeof tail;
    ok = file_flush(file) && ok;
    file_close(file);
    if (!ok) return fail(std::string("cannot write to ") + exe);
    // Checked after writing, so the file does end with a trailer, yet the export is still reported
    // as failed.
    if (spoilt) return fail(std::string("a record of ") + exe + " was cut short");
    return 1;
}

// ---- Reading ------------------------------------------------------------------------------------

static void header_decode(const unsigned char *raw, AppendedRecordHeader *h) {
    // Uses the same offsets as header_encode and the static_asserts in the header.
    h->marker = (int32_t)le_get32(raw + 0);
    std::memcpy(h->name, raw + 4, APPENDED_NAME_SIZE);
    h->stored_size = (int32_t)le_get32(raw + 68);
    h->unpacked_size = (int32_t)le_get32(raw + 72);
    h->packed = (int32_t)le_get32(raw + 76);
}

static int all_zero(const unsigned char *p, int64_t n) {
    for (int64_t i = 0; i < n; i++)
        if (p[i]) return 0;
    return 1;
}

void *appended_block_read(const char *path, int64_t *length, int64_t *image_length) {
    if (!path) path = "";
    objnum file = file_read_open(DYNAMIC_NUMBER, path);
    if (!file) {
        fail(std::string("cannot open ") + path);
        return nullptr;
    }
    int64_t size = file_length(file);
    int32_t value = 0;
    // The trailer is read only when there are more than 4 bytes; otherwise value stays 0.
    if (size > 4 && file_seek(file, size - 4)) value = file_read_long(file);
    unsigned char *block = nullptr;
    std::string why;
    // The checks run in order, and each one assumes the earlier ones passed. The block is
    // allocated only after value has been bounded by the file size.
    if (size <= 4)
        why = "is too short to hold a game";
    else if (value <= 0)
        why = "holds no appended records";
    else if (value > size - 4)
        why = "has a trailer larger than the file (" + int_to_text(value) + ")";
    else if (value < APPENDED_HEADER_SIZE)
        why = "has a trailer too small for a terminator";
    else if (!(block = (unsigned char *)mem_alloc(value)))
        why = "needs more memory than there is";
    else if (!file_seek(file, size - 4 - value) || file_read(file, block, value) != value)
        why = "cannot be read";
    else if (!all_zero(block + value - APPENDED_HEADER_SIZE, APPENDED_HEADER_SIZE))
        why = "has no terminator before its trailer";
    // Reached on every path after a successful open, so the file is always closed.
    file_close(file);
    if (!why.empty()) {
        // Frees a block that was allocated before a later check failed.
        mem_free(block);
        fail(std::string(path) + " " + why);
        return nullptr;
    }
    if (length) *length = value;
    // For example, size 10000 and value 560 read the block from offset 9436, and 9436 is the image
    // length.
    if (image_length) *image_length = size - 4 - value;
    return block;
}

void *ReadAppendedBlock() {
    std::string self = program_path();
    return appended_block_read(self.c_str(), nullptr, nullptr);
}

std::string appended_record_name(const AppendedRecordHeader *header) {
    return text_field_get(header->name, APPENDED_NAME_SIZE);
}

// A record name becomes a file name in the player's folder: it must not lead anywhere else.
static int name_is_plain(const AppendedRecordHeader *h) {
    std::string name = appended_record_name(h);
    // Only whole names are rejected here; a name such as "a..b" passes.
    if (name.empty() || name == "." || name == "..") return 0;
    for (unsigned char c : name)
        if (c < 32 || c == '/' || c == '\\' || c == 127) return 0;
    return 1;
}

// Returns -1 so that damage stays distinct from the 0 that means terminator.
static int damaged(int64_t offset, const std::string &what) {
    fail("damaged record at block offset " + int_to_text(offset) + ": " + what);
    return -1;
}

int appended_record_next(const void *block, int64_t length, int64_t *offset,
                         AppendedRecordHeader *header, const unsigned char **data) {
    const unsigned char *base = (const unsigned char *)block;
    int64_t at = *offset;
    // Written as a subtraction to avoid overflow. For example, with length 560, offset 480 passes
    // and offset 481 fails.
    if (!block || at < 0 || length < 0 || at > length - APPENDED_HEADER_SIZE)
        return damaged(at, "header past the end of the block");
    header_decode(base + at, header);
    // A marker of 0 counts as the terminator only when all 80 bytes are zero.
    if (header->marker == 0) {
        if (!all_zero(base + at, APPENDED_HEADER_SIZE)) return damaged(at, "bad terminator");
        return 0;
    }
    if (header->marker != 1) return damaged(at, "bad marker " + int_to_text(header->marker));
    if (header->stored_size < 0 || header->unpacked_size < 0) return damaged(at, "negative size");
    if (header->packed != 0 && header->packed != 1) return damaged(at, "bad packed flag");
    // Mirrors the writer, which stores unpacked records with equal sizes. This lets
    // appended_record_unpack copy stored_size bytes safely.
    if (!header->packed && header->stored_size != header->unpacked_size)
        return damaged(at, "stored and unpacked sizes differ");
    // stored_size is known to be non-negative here, and the subtraction form cannot overflow.
    if (header->stored_size > length - APPENDED_HEADER_SIZE - at)
        return damaged(at, "data past the end of the block");
    if (!name_is_plain(header)) return damaged(at, "name is not a plain file name");
    *data = base + at + APPENDED_HEADER_SIZE;
    *offset = at + APPENDED_HEADER_SIZE + header->stored_size;
    return 1;
}

int appended_record_unpack(const AppendedRecordHeader *header, const unsigned char *data,
                           unsigned char **out) {
    *out = nullptr;
    // The name is fetched up front because each failure reason starts with it.
    std::string name = appended_record_name(header);
    // An empty record succeeds with *out left null.
    if (header->unpacked_size == 0) return 1;
    // The packed stream's own size field is compared before allocating. The minimum stored_size
    // keeps reading that field inside the data.
    if (header->packed && (header->stored_size < MEM_PACK_HEADER_SIZE ||
                           mem_unpacked_size(data) != header->unpacked_size))
        return fail(name + ": packed data does not match its header");
    unsigned char *buffer = (unsigned char *)mem_alloc(header->unpacked_size);
    if (!buffer) return fail(name + ": not enough memory to unpack");
    if (!header->packed) {
        // appended_record_next has already ensured that stored_size equals unpacked_size and lies
        // inside the block.
        std::memcpy(buffer, data, (size_t)header->unpacked_size);
    } else if (mem_unpack_checked(data, header->stored_size, buffer, header->unpacked_size) !=
               header->unpacked_size) {
        // On damage the buffer is freed and *out stays null.
        mem_free(buffer);
        return fail(name + ": packed data is damaged");
    }
    *out = buffer;
    return 1;
}
