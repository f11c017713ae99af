// ZPAC pack files: writer, reader, error reporting and entry scrambling.
#include "src/include/zpac/zpac.h"

#include <climits>
#include <cstring>
#include <vector>

#include "toolkit/byte_order.h"
#include "toolkit/files.h"
#include "toolkit/memory.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

static const unsigned char ZPAC_MAGIC[4] = {'Z', 'P', 'A', 'C'};
static const int ZPAC_HEADER_SIZE = 8;       // magic + entry count
static const int ZPAC_ENTRY_HEADER_SIZE = 8; // unpacked size + stored size
// Deflate cannot expand one stored byte into more than 1032 bytes; a header that claims more is
// damaged, and is refused before its buffer is allocated.
static const int64_t ZPAC_MAX_RATIO = 1032;
static const int64_t ZPAC_RATIO_SLACK = 1024;
static const int ZLIB_OK = 0;
static const int ZLIB_BUF_ERROR = -5;

// ---------------------------------------------------------------------------------------------
// Module state
// ---------------------------------------------------------------------------------------------

ZpacState g_zpac;
ZlibState g_zlib;

// ---------------------------------------------------------------------------------------------
// Private helpers
// ---------------------------------------------------------------------------------------------

static std::string zpac_text(const char *s) {
    return s ? s : "";
}

// Keeps the text as the last error and shows it when messages are on. Always returns 0.
static int zpac_report(const std::string &text) {
    g_zpac.last_error = text;
    if (g_zpac.show_messages)
        message_requester(ZPAC_MESSAGE_TITLE, (ZPAC_MESSAGE_LEAD + text).c_str(), REQ_ICON_STOP);
    return 0;
}

// zlib counts as loaded only when both functions were found, so a damaged library copy cannot
// make the packer call through a null address.
static void *zpac_report_null(const std::string &text) {
    zpac_report(text);
    return nullptr;
}

static int zpac_zlib_loaded() {
    return g_zlib.zlibLibrary != 0 && g_zlib.zlibCompress2 && g_zlib.zlibUncompress;
}

static void zpac_free_read_buffers() {
    mem_free(g_zpac.packed);
    mem_free(g_zpac.output);
    g_zpac.packed = nullptr;
    g_zpac.output = nullptr;
    g_zpac.packed_capacity = 0;
    g_zpac.output_capacity = 0;
}

static void zpac_close_files() {
    if (g_zpac.write_file) file_close(g_zpac.write_file);
    if (g_zpac.read_file) file_close(g_zpac.read_file);
    g_zpac.write_file = 0;
    g_zpac.read_file = 0;
}

static int zpac_write_all(objnum file, const void *data, int32_t length) {
    return file_write(file, data, length) == length;
}

static int zpac_read_all(objnum file, void *data, int32_t length) {
    return file_read(file, data, length) == length;
}

// ---------------------------------------------------------------------------------------------
// Scrambling (the generator is re-seeded per entry, so every entry sees the same byte sequence)
// ---------------------------------------------------------------------------------------------

void zpac_scramble(unsigned char *bytes, int64_t length, int32_t key) {
    random_seed((uint32_t)key);
    for (int64_t i = 0; i < length; i++)
        bytes[i] = (unsigned char)((bytes[i] ^ random_number(255)) + (unsigned)i);
}

void zpac_unscramble(unsigned char *bytes, int64_t length, int32_t key) {
    random_seed((uint32_t)key);
    for (int64_t i = 0; i < length; i++)
        bytes[i] = (unsigned char)((unsigned char)(bytes[i] - (unsigned)i) ^ random_number(255));
}

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------

objnum ZPAC_Init(int32_t show_messages) {
    // Anything a previous run left open is released rather than leaked.
    zpac_close_files();
    zpac_free_read_buffers();
    g_zpac = ZpacState();
    g_zpac.show_messages = show_messages;
    if (!zpac_zlib_loaded()) {
        zpac_report("ZPAC_Init: can't find zlib library");
        return 0;
    }
    return g_zlib.zlibLibrary;
}

static void zlib_load_stream_calls(objnum lib) {
    g_zlib.zlibDeflateInit2 = (ZlibDeflateInit2Fn)library_symbol(lib, "deflateInit2_");
    g_zlib.zlibDeflate = (ZlibDeflateFn)library_symbol(lib, "deflate");
    g_zlib.zlibDeflateEnd = (ZlibDeflateEndFn)library_symbol(lib, "deflateEnd");
    g_zlib.zlibDeflateSetDictionary =
        (ZlibDeflateSetDictionaryFn)library_symbol(lib, "deflateSetDictionary");
    g_zlib.zlibDeflateBound = (ZlibDeflateBoundFn)library_symbol(lib, "deflateBound");
    g_zlib.zlibAdler32 = (ZlibAdler32Fn)library_symbol(lib, "adler32");
    g_zlib.zlibAdler32Combine = (ZlibAdler32CombineFn)library_symbol(lib, "adler32_combine");
    g_zlib.zlibVersionFn = (const char *(*)())library_symbol(lib, "zlibVersion");
}

objnum zlib_load_file(const char *path) {
    g_zlib.zlibLibrary = library_open(DYNAMIC_NUMBER, path);
    if (!g_zlib.zlibLibrary) return 0;
    g_zlib.zlibUncompress = (ZlibUncompressFn)library_symbol(g_zlib.zlibLibrary, "uncompress");
    g_zlib.zlibCompress2 = (ZlibCompress2Fn)library_symbol(g_zlib.zlibLibrary, "compress2");
    zlib_load_stream_calls(g_zlib.zlibLibrary);
    return g_zlib.zlibLibrary;
}

void zlib_unload() {
    if (g_zlib.zlibLibrary) library_close(g_zlib.zlibLibrary);
    g_zlib = ZlibState();
}

int ZPAC_End() {
    zpac_free_read_buffers();
    zpac_close_files();
    g_zpac.write_count = 0;
    g_zpac.read_count = 0;
    g_zpac.read_index = 0;
    g_zpac.last_size = 0;
    // NOTE: clears the program's zlib record too, so a pack call after the end reports zlib as
    // missing instead of calling into an unloaded library.
    zlib_unload();
    return 0;
}

void zpac_set_entry_limit(int64_t largest_unpacked_size) {
    g_zpac.entry_limit = largest_unpacked_size > 0 ? largest_unpacked_size : 0;
}

std::string ZPAC_GetLastError() {
    return g_zpac.last_error;
}
int32_t ZPAC_PackFileSize() {
    return g_zpac.last_size;
}
int32_t ZPAC_PackFileCount() {
    return g_zpac.read_count;
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

int ZPAC_CreatePack(const char *path, int32_t key) {
    if (!zpac_zlib_loaded()) return zpac_report("ZPAC_CreatePack: zlib library was not opened");
    if (g_zpac.write_file)
        return zpac_report("ZPAC_CreatePack: there is already a pack file opened");
    g_zpac.write_count = 0;
    g_zpac.write_file = file_create(DYNAMIC_NUMBER, zpac_text(path).c_str());
    g_zpac.write_key = key;
    if (!g_zpac.write_file)
        return zpac_report("ZPAC_CreatePack: Can't create pack file " + zpac_text(path));
    const unsigned char header[ZPAC_HEADER_SIZE] = {'Z', 'P', 'A', 'C', 0, 0, 0, 0};
    if (!zpac_write_all(g_zpac.write_file, header, ZPAC_HEADER_SIZE)) {
        file_close(g_zpac.write_file);
        g_zpac.write_file = 0;
        return zpac_report("ZPAC_CreatePack: Can't write pack file " + zpac_text(path));
    }
    g_zpac.write_offset = ZPAC_HEADER_SIZE;
    return 1;
}

// Appends one entry; on a failed write the file position goes back to the entry's start, so
// the header's count keeps matching the entries in the file.
static int zpac_write_entry(int32_t size, const unsigned char *data, int32_t stored) {
    objnum f = g_zpac.write_file;
    if (file_write_long(f, size) == 4 && file_write_long(f, stored) == 4 &&
        zpac_write_all(f, data, stored)) {
        g_zpac.write_offset += ZPAC_ENTRY_HEADER_SIZE + (int64_t)stored;
        g_zpac.write_count++;
        return 1;
    }
    file_seek(f, g_zpac.write_offset);
    return zpac_report("ZPAC_AddMemoryPack: Can't write to the pack file");
}

int ZPAC_AddMemoryPack(const void *block, int32_t size, int32_t level) {
    if (!zpac_zlib_loaded()) return zpac_report("ZPAC_AddMemoryPack: zlib library was not opened");
    // Every reason that applies is reported, in this order, before the call fails.
    if (!g_zpac.write_file) zpac_report("ZPAC_AddMemoryPack: No pack file was opened");
    if (!block) zpac_report("ZPAC_AddMemoryPack: declared memory pointer is null");
    if (size <= 0) zpac_report("ZPAC_AddMemoryPack: declared memory size is <= 0");
    if (!g_zpac.write_file || !block || size <= 0) return 0;

    int64_t capacity = (int64_t)size * 2 + 32; // always above zlib's worst case
    unsigned char *work = (unsigned char *)mem_alloc(capacity);
    if (!work)
        return zpac_report("ZPAC_AddMemoryPack: Can't create temporary buffer with size " +
                           int_to_text(capacity));
    if (level < 0) level = 0;
    if (level > 9) level = 9;

    unsigned long stored = (unsigned long)capacity;
    int rc = g_zlib.zlibCompress2(work, &stored, (const unsigned char *)block, (unsigned long)size,
                                  level);
    if (rc == ZLIB_OK && stored > (unsigned long)INT32_MAX) rc = ZLIB_BUF_ERROR;
    if (rc != ZLIB_OK) {
        mem_free(work);
        return zpac_report("ZPAC_AddMemoryPack: zlib compress failed with errorcode: " +
                           int_to_text(rc));
    }
    if (g_zpac.write_key) zpac_scramble(work, (int64_t)stored, g_zpac.write_key);
    int ok = zpac_write_entry(size, work, (int32_t)stored);
    mem_free(work);
    return ok;
}

int ZPAC_AddStoredPack(const void *stored, int32_t stored_size, int32_t unpacked) {
    if (!zpac_zlib_loaded()) return zpac_report("ZPAC_AddMemoryPack: zlib library was not opened");
    if (!g_zpac.write_file) return zpac_report("ZPAC_AddMemoryPack: No pack file was opened");
    if (!stored || stored_size <= 0 || unpacked <= 0)
        return zpac_report("ZPAC_AddMemoryPack: declared memory size is <= 0");
    if (!g_zpac.write_key)
        return zpac_write_entry(unpacked, (const unsigned char *)stored, stored_size);
    std::vector<unsigned char> copy((const unsigned char *)stored,
                                    (const unsigned char *)stored + stored_size);
    zpac_scramble(copy.data(), stored_size, g_zpac.write_key);
    return zpac_write_entry(unpacked, copy.data(), stored_size);
}

int ZPAC_AddFile(const char *path, int32_t level) {
    if (!zpac_zlib_loaded()) return zpac_report("ZPAC_AddFile: zlib library was not opened");
    std::string name = zpac_text(path);
    objnum f = file_read_open(DYNAMIC_NUMBER, name.c_str());
    if (!f) return zpac_report("ZPAC_AddFile: Can't open file \"" + name + "\"");
    int64_t length = file_length(f);
    // A file beyond the 32-bit size field is refused rather than packed in part.
    if (length <= 0 || length > INT32_MAX) {
        file_close(f);
        return zpac_report("ZPAC_AddFile: File size is incorrect \"" + int_to_text(length) + "\"");
    }
    void *buffer = mem_alloc(length);
    if (!buffer) {
        file_close(f);
        return zpac_report("ZPAC_AddFile: Can't create temporary buffer with size \"" +
                           int_to_text(length) + "\"");
    }
    int result = 0;
    if (zpac_read_all(f, buffer, (int32_t)length))
        result = ZPAC_AddMemoryPack(buffer, (int32_t)length, level);
    else
        zpac_report("ZPAC_AddFile: Can't read file \"" + name + "\"");
    mem_free(buffer);
    file_close(f);
    return result;
}

int ZPAC_ClosePack() {
    // NOTE: the text names ZPAC_CreatePack on purpose; callers and users know it by these words.
    if (!zpac_zlib_loaded()) return zpac_report("ZPAC_CreatePack: zlib library was not opened");
    if (!g_zpac.write_file) return zpac_report("ZPAC_ClosePack: No pack file opened");
    objnum f = g_zpac.write_file;
    int ok = file_seek(f, 4) && file_write_long(f, g_zpac.write_count) == 4;
    ok = file_flush(f) && ok; // written and on disk before anyone renames or reads it
    file_close(f);
    g_zpac.write_file = 0;
    g_zpac.write_count = 0;
    if (!ok) return zpac_report("ZPAC_ClosePack: Can't write the pack file");
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

int ZPAC_ReadPack(const char *path, int32_t key) {
    if (!zpac_zlib_loaded()) return zpac_report("ZPAC_ReadPack: zlib library was not opened");
    // NOTE: the two texts below name ZPAC_CreatePack on purpose, as they always have.
    if (g_zpac.read_file)
        return zpac_report("ZPAC_CreatePack: there is already a pack file opened");
    std::string name = zpac_text(path);
    g_zpac.read_file = file_read_open(DYNAMIC_NUMBER, name.c_str());
    g_zpac.read_key = key;
    g_zpac.last_size = 0;
    if (!g_zpac.read_file) return zpac_report("ZPAC_CreatePack: Can't read pack file " + name);

    // From here on a failure leaves the file open as the read file; ZPAC_CloseReadPack ends it.
    file_buffer_size(g_zpac.read_file, ZPAC_READ_BUFFER);
    g_zpac.read_length = file_length(g_zpac.read_file);
    unsigned char header[ZPAC_HEADER_SIZE] = {0};
    int got = file_read(g_zpac.read_file, header, ZPAC_HEADER_SIZE);
    if (got < 4 || std::memcmp(header, ZPAC_MAGIC, 4) != 0)
        return zpac_report("ZPAC_ReadPack: File \"" + name + "\" is not a valid pack file");
    g_zpac.read_count = got == ZPAC_HEADER_SIZE ? (int32_t)le_get32(header + 4) : 0;
    g_zpac.read_index = 0;
    g_zpac.read_offset = ZPAC_HEADER_SIZE;
    if (g_zpac.read_count < 1) return zpac_report("ZPAC_ReadPack: pack file contains nothing");
    return 1;
}

// A damaged entry ends the pack: what follows it cannot be located any more.
static int zpac_refuse_entry(const std::string &why) {
    std::string text =
        "ZPAC_NextPackFile: entry " + int_to_text(g_zpac.read_index) + " is damaged (" + why + ")";
    g_zpac.read_index = g_zpac.read_count;
    return zpac_report(text);
}

static void *zpac_refuse_null(const std::string &why) {
    zpac_refuse_entry(why);
    return nullptr;
}

// Checks an entry's sizes against the file and the reader's limit before anything is allocated.
static int zpac_entry_sizes_ok(int32_t unpacked, int32_t stored) {
    int64_t left = g_zpac.read_length - g_zpac.read_offset - ZPAC_ENTRY_HEADER_SIZE;
    std::string sizes =
        "unpacked size " + int_to_text(unpacked) + ", stored size " + int_to_text(stored);
    if (unpacked <= 0 || stored <= 0) return zpac_refuse_entry(sizes);
    if (stored > left) return zpac_refuse_entry(sizes + ", the file ends before its data");
    if (unpacked > (int64_t)stored * ZPAC_MAX_RATIO + ZPAC_RATIO_SLACK)
        return zpac_refuse_entry(sizes + ", more than its data can hold");
    if (g_zpac.entry_limit && unpacked > g_zpac.entry_limit)
        return zpac_refuse_entry(sizes + ", larger than " + int_to_text(g_zpac.entry_limit));
    return 1;
}

// Buffers only grow: many entries cost at most one allocation per increase in size.
static unsigned char *zpac_grow(unsigned char **buffer, int32_t *capacity, int32_t needed) {
    if (*buffer && *capacity >= needed) return *buffer;
    mem_free(*buffer);
    *buffer = (unsigned char *)mem_alloc(needed);
    *capacity = *buffer ? needed : 0;
    return *buffer;
}

void *ZPAC_NextPackFile() {
    g_zpac.last_size = 0;
    if (!zpac_zlib_loaded())
        return zpac_report_null("ZPAC_NextPackFile: zlib library was not opened");
    if (!g_zpac.read_file) return zpac_report_null("ZPAC_NextPackFile: No pack file was opened");
    if (g_zpac.read_index >= g_zpac.read_count)
        return zpac_report_null("ZPAC_NextPackFile: There are no further files in this package");
    g_zpac.read_index++;

    objnum f = g_zpac.read_file;
    unsigned char header[ZPAC_ENTRY_HEADER_SIZE];
    if (!zpac_read_all(f, header, ZPAC_ENTRY_HEADER_SIZE))
        return zpac_refuse_null("the file ends inside its header");
    int32_t unpacked = (int32_t)le_get32(header);
    int32_t stored = (int32_t)le_get32(header + 4);
    if (!zpac_entry_sizes_ok(unpacked, stored)) return nullptr;
    int64_t next_offset = g_zpac.read_offset + ZPAC_ENTRY_HEADER_SIZE + stored;
    g_zpac.read_offset = next_offset;

    if (!zpac_grow(&g_zpac.packed, &g_zpac.packed_capacity, stored) ||
        !zpac_grow(&g_zpac.output, &g_zpac.output_capacity, unpacked)) {
        file_seek(f, next_offset); // the following entries stay readable
        return zpac_report_null("ZPAC_NextPackFile: can't allocate needed memory");
    }
    if (!zpac_read_all(f, g_zpac.packed, stored))
        return zpac_refuse_null("its data cannot be read");
    if (g_zpac.read_key) zpac_unscramble(g_zpac.packed, stored, g_zpac.read_key);

    unsigned long length = (unsigned long)unpacked;
    int rc = g_zlib.zlibUncompress(g_zpac.output, &length, g_zpac.packed, (unsigned long)stored);
    if (rc != ZLIB_OK)
        return zpac_report_null("ZPAC_NextPackFile: zlib uncompress failed with errorcode " +
                                int_to_text(rc));
    // A stream that ends early would leave stale bytes of an earlier entry in the block.
    if (length != (unsigned long)unpacked)
        return zpac_report_null("ZPAC_NextPackFile: entry " + int_to_text(g_zpac.read_index) +
                                " holds " + int_to_text((int64_t)length) + " bytes instead of " +
                                int_to_text(unpacked));
    g_zpac.last_size = unpacked;
    return g_zpac.output;
}

int ZPAC_CloseReadPack() {
    if (!zpac_zlib_loaded()) return zpac_report("ZPAC_CloseReadPack: zlib library was not opened");
    if (!g_zpac.read_file) return zpac_report("ZPAC_CloseReadPack: No pack file opened");
    file_close(g_zpac.read_file);
    g_zpac.read_file = 0;
    g_zpac.read_count = 0;
    g_zpac.read_index = 0;
    g_zpac.last_size = 0;
    zpac_free_read_buffers();
    return 1; // the read key stays; the next ZPAC_ReadPack sets it
}
