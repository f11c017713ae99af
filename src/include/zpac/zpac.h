// ZPAC: a pack file holding a sequence of zlib-compressed memory blocks, read back in the order
// they were added. Project files and the game's level are ZPAC packs; the game player carries the
// same reader, so the byte layout below never changes:
//
//   "ZPAC"  int32 entry count  { int32 unpacked size, int32 stored size, stored bytes }...
//
// All integers are little-endian. One pack may be open for writing and one for reading at a time.
// Every failure is returned as 0, kept as the last error text and, when messages are on, shown in a
// message box titled "ZPAC Error:". zlib is not linked in: each program loads it at run time into
// g_zlib (the editor from its work folder, the game from its own files) and every operation fails
// while it is missing.
#pragma once
#include <cstdint>
#include <string>

#include "toolkit/objects.h"

#define ZPAC_MESSAGE_TITLE "ZPAC Error:"
#define ZPAC_MESSAGE_LEAD  "There was an error in the ZPAC library:\r\n"
#define ZPAC_READ_BUFFER   16384 // file buffer given to a pack being read

// zlib's compress2 and uncompress, as the loaded library exports them.
typedef int (*ZlibCompress2Fn)(unsigned char *dest, unsigned long *dest_len,
                               const unsigned char *source, unsigned long source_len, int level);
typedef int (*ZlibUncompressFn)(unsigned char *dest, unsigned long *dest_len,
                                const unsigned char *source, unsigned long source_len);

// The streaming deflate calls, for writers that compress a block in pieces (stream = z_stream).
typedef int (*ZlibDeflateInit2Fn)(void *stream, int level, int method, int window_bits,
                                  int mem_level, int strategy, const char *version, int size);
typedef int (*ZlibDeflateFn)(void *stream, int flush);
typedef int (*ZlibDeflateEndFn)(void *stream);
typedef int (*ZlibDeflateSetDictionaryFn)(void *stream, const unsigned char *dict,
                                          unsigned dict_len);
typedef unsigned long (*ZlibDeflateBoundFn)(void *stream, unsigned long source_len);
typedef unsigned long (*ZlibAdler32Fn)(unsigned long adler, const unsigned char *buf, unsigned len);
typedef unsigned long (*ZlibAdler32CombineFn)(unsigned long adler1, unsigned long adler2,
                                              long len2);

// The loaded zlib; lives for the process. The program fills it, the pack library only reads it.
struct ZlibState {
    objnum zlibLibrary;              // loaded "zlib1.dll", 0 when it could not be loaded
    ZlibUncompressFn zlibUncompress; // its "uncompress", 0 when missing
    ZlibCompress2Fn zlibCompress2;   // its "compress2", 0 when missing
    // The streaming calls; any of them 0 means pieces cannot be compressed (compress2 still can).
    ZlibDeflateInit2Fn zlibDeflateInit2;                 // "deflateInit2_"
    ZlibDeflateFn zlibDeflate;                           // "deflate"
    ZlibDeflateEndFn zlibDeflateEnd;                     // "deflateEnd"
    ZlibDeflateSetDictionaryFn zlibDeflateSetDictionary; // "deflateSetDictionary"
    ZlibDeflateBoundFn zlibDeflateBound;                 // "deflateBound"
    ZlibAdler32Fn zlibAdler32;                           // "adler32"
    ZlibAdler32CombineFn zlibAdler32Combine;             // "adler32_combine"
    const char *(*zlibVersionFn)();                      // "zlibVersion"
};

// Process-wide state of the library; zero when the process starts.
struct ZpacState {
    int32_t show_messages;   // non-zero: every error is also shown in a message box
    std::string last_error;  // text of the most recent error
    objnum write_file;       // pack open for writing, 0 if none
    int32_t write_count;     // entries written so far
    int32_t write_key;       // scrambling key of the write file, 0 = none
    int64_t write_offset;    // file offset where the next entry goes
    objnum read_file;        // pack open for reading, 0 if none
    int32_t read_count;      // entry count from the pack's header
    int32_t read_index;      // entries already taken by ZPAC_NextPackFile
    int32_t read_key;        // scrambling key of the read file, 0 = none
    int32_t last_size;       // unpacked size of the entry last returned, 0 after a failure
    int64_t read_offset;     // file offset of the next entry's header
    int64_t read_length;     // length of the read file, for bounds checks
    unsigned char *packed;   // work buffer: an entry's stored bytes (grow-only)
    int32_t packed_capacity; // bytes allocated for `packed`
    unsigned char *output;   // decompressed entry; what ZPAC_NextPackFile returns (grow-only)
    int32_t output_capacity; // bytes allocated for `output`
    int64_t entry_limit;     // largest unpacked size a reader accepts, 0 = any that zlib allows
};

extern ZpacState g_zpac;
extern ZlibState g_zlib;

// Loads the zlib library at `path` into g_zlib and looks up "uncompress" and "compress2".
// Returns the library's handle, 0 when it cannot be loaded. A library without the two functions
// stays loaded with them left 0: every pack operation then reports zlib as missing.
objnum zlib_load_file(const char *path);
// Unloads zlib (when loaded) and clears g_zlib, so later pack operations report it missing.
// ZPAC_End calls it.
void zlib_unload();

// Returns the zlib library handle: non-zero when zlib is usable.
objnum ZPAC_Init(int32_t show_messages);
int ZPAC_End();

// Writing: create, add any number of blocks or files, close. Level is clamped to 0..9.
int ZPAC_CreatePack(const char *path, int32_t key);
int ZPAC_AddMemoryPack(const void *block, int32_t size, int32_t level);
int ZPAC_AddFile(const char *path, int32_t level);
// Appends an entry compressed elsewhere (a complete zlib stream of `unpacked` bytes), scrambled
// with the pack's key like any other entry.
int ZPAC_AddStoredPack(const void *stored, int32_t stored_size, int32_t unpacked);
int ZPAC_ClosePack();

// Reading: open, take each entry in turn, close. The block returned by ZPAC_NextPackFile belongs
// to the library and stays valid until the next ZPAC_NextPackFile, ZPAC_CloseReadPack or ZPAC_End.
int ZPAC_ReadPack(const char *path, int32_t key);
void *ZPAC_NextPackFile();
int32_t ZPAC_PackFileSize();
int32_t ZPAC_PackFileCount();
int ZPAC_CloseReadPack();

std::string ZPAC_GetLastError();

// Readers that know how large their entries can be set this before ZPAC_NextPackFile, so that a
// damaged or hostile pack is refused before anything is allocated for it. 0 lifts the limit.
void zpac_set_entry_limit(int64_t largest_unpacked_size);

// Scrambling of one entry's stored bytes with a non-zero key (exposed for the tests).
void zpac_scramble(unsigned char *bytes, int64_t length, int32_t key);
void zpac_unscramble(unsigned char *bytes, int64_t length, int32_t key);
