// Numbered files with one buffer each (read-ahead or pending writes, never both), path and folder
// operations, and the program's own path and arguments.
#include "toolkit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/byte_order.h"
#include "toolkit/memory.h"
#include "toolkit/native_io.h"

#define FILE_GROWTH         16
#define FILE_DEFAULT_BUFFER 4096

enum FileMode {
    FILE_WRITING = 0, // the buffer holds pending bytes
    FILE_READING = 1, // the buffer holds read-ahead (or nothing)
};

struct FileRecord {
    intptr_t handle;       // descriptor + 1, so that a live record never starts with 0
    unsigned char *buffer; // nullptr = unbuffered
    int32_t buffer_size;   // bytes of the buffer
    int32_t count;         // writing: free space left; reading: unread bytes left
    int32_t valid;         // reading: bytes delivered by the last refill
    int32_t mode;          // FileMode
    int32_t failed;        // a native write failed since the file was opened
};

// ---- Module state -------------------------------------------------------------------------------

static struct {
    ObjectTable table; // file objects
    int started;       // table initialised
} g_files;

static ObjectTable *file_table() {
    if (!g_files.started) files_start();
    return &g_files.table;
}

static void file_free(objnum file) {
    file_close(file);
}

void files_start() {
    if (g_files.started) return;
    object_table_init(&g_files.table, sizeof(FileRecord), FILE_GROWTH, file_free);
    g_files.started = 1;
}

void files_stop() {
    if (!g_files.started) return;
    object_table_close(&g_files.table);
    g_files.started = 0;
}

// ---- Native helpers -----------------------------------------------------------------------------

static int fd_of(const FileRecord *f) {
    return (int)(f->handle - 1);
}

static FileRecord *file_find(objnum file) {
    return (FileRecord *)object_find(file_table(), file);
}

int native_write_all(int fd, const void *data, int64_t length) {
    const char *p = (const char *)data;
    while (length > 0) {
        ssize_t n = write(fd, p, (size_t)length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        p += n;
        length -= n;
    }
    return 1;
}

int64_t native_read_full(int fd, void *data, int64_t length) {
    char *p = (char *)data;
    int64_t total = 0;
    while (total < length) {
        ssize_t n = read(fd, p + total, (size_t)(length - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += n;
    }
    return total;
}

// ---- Buffer reconciliation ----------------------------------------------------------------------

// Writes bytes past the buffer; a failure is remembered for file_flush. The length or 0.
static int32_t file_write_direct(FileRecord *f, const void *data, int32_t length) {
    if (native_write_all(fd_of(f), data, length)) return length;
    f->failed = 1;
    return 0;
}

// Writes the pending bytes of a file in writing mode; the buffer is then wholly free.
static void file_write_pending(FileRecord *f) {
    if (f->mode != FILE_WRITING || !f->buffer) return;
    int32_t pending = f->buffer_size - f->count;
    if (pending > 0) file_write_direct(f, f->buffer, pending);
    f->count = f->buffer_size;
}

// Gives back unread read-ahead: the native position moves back to what the caller has consumed.
static void file_drop_readahead(FileRecord *f) {
    if (f->mode == FILE_READING && f->count > 0) lseek(fd_of(f), -(off_t)f->count, SEEK_CUR);
    f->count = 0;
    f->valid = 0;
}

static void file_enter_writing(FileRecord *f) {
    if (f->mode == FILE_WRITING) return;
    file_drop_readahead(f);
    f->mode = FILE_WRITING;
    f->count = f->buffer_size;
}

static void file_enter_reading(FileRecord *f) {
    if (f->mode == FILE_READING) return;
    file_write_pending(f);
    f->mode = FILE_READING;
    f->count = 0;
    f->valid = 0;
}

// Empties the buffer in either mode so that the native position is the logical one.
static void file_settle(FileRecord *f) {
    file_write_pending(f);
    file_drop_readahead(f);
    f->mode = FILE_READING;
}

// ---- Opening and closing ------------------------------------------------------------------------

// Shared by the three open operations: prepares the number, opens, attaches a default buffer.
static objnum file_open_with(objnum number, const char *path, int flags, int fallback_flags) {
    if (!path || !*path) return 0;
    ObjectTable *t = file_table();
    FileRecord *rec = (FileRecord *)object_prepare(t, number); // closes a file on this number
    if (!rec) return 0;
    int fd = open(path, flags | O_CLOEXEC, 0666);
    if (fd < 0 && fallback_flags) fd = open(path, fallback_flags | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        object_abandon(t, number, rec);
        return 0;
    }
    rec->handle = (intptr_t)fd + 1;
    rec->mode = FILE_READING;
    rec->buffer = (unsigned char *)mem_alloc(FILE_DEFAULT_BUFFER);
    rec->buffer_size = rec->buffer ? FILE_DEFAULT_BUFFER : 0;
    objnum result = object_commit(t, number, rec);
    return number == DYNAMIC_NUMBER ? result : rec->handle;
}

objnum file_create(objnum number, const char *path) {
    return file_open_with(number, path, O_RDWR | O_CREAT | O_TRUNC, O_WRONLY | O_TRUNC);
}

objnum file_open(objnum number, const char *path) {
    return file_open_with(number, path, O_RDWR | O_CREAT, 0);
}

objnum file_read_open(objnum number, const char *path) {
    return file_open_with(number, path, O_RDONLY, 0);
}

void file_close(objnum file) {
    if (file == -1) return;
    FileRecord *f = file_find(file);
    if (!f) return;
    file_write_pending(f);
    mem_free(f->buffer);
    close(fd_of(f));
    object_release(file_table(), file);
}

// ---- Positions and sizes ------------------------------------------------------------------------

int64_t file_length(objnum file) {
    FileRecord *f = file_find(file);
    if (!f) return -1;
    file_write_pending(f);
    struct stat st;
    return fstat(fd_of(f), &st) == 0 ? (int64_t)st.st_size : -1;
}

int64_t file_position(objnum file) {
    FileRecord *f = file_find(file);
    if (!f) return -1;
    off_t native = lseek(fd_of(f), 0, SEEK_CUR);
    if (native < 0) return -1;
    if (f->mode == FILE_READING) return (int64_t)native - f->count;
    return (int64_t)native + (f->buffer_size - f->count);
}

int file_eof(objnum file) {
    int64_t position = file_position(file);
    return position >= 0 && position >= file_length(file);
}

int file_seek(objnum file, int64_t position) {
    FileRecord *f = file_find(file);
    if (!f || position < 0) return 0;
    file_settle(f);
    return lseek(fd_of(f), (off_t)position, SEEK_SET) >= 0;
}

int file_buffer_size(objnum file, int32_t size) {
    FileRecord *f = file_find(file);
    if (!f) return 0;
    file_settle(f);
    mem_free(f->buffer);
    f->buffer = size > 0 ? (unsigned char *)mem_alloc(size) : nullptr;
    f->buffer_size = f->buffer ? size : 0; // file_settle left the buffer empty (count, valid 0)
    return f->buffer != nullptr || size <= 0;
}

int file_flush(objnum file) {
    FileRecord *f = file_find(file);
    if (!f) return 0;
    file_write_pending(f);
    if (fsync(fd_of(f)) != 0 && errno != EINVAL && errno != EROFS) f->failed = 1;
    return !f->failed;
}

// ---- Reading and writing ------------------------------------------------------------------------

int32_t file_write(objnum file, const void *address, int32_t length) {
    FileRecord *f = file_find(file);
    if (!f || !address || length <= 0) return 0;
    if (!f->buffer) return file_write_direct(f, address, length);
    file_enter_writing(f);
    if (length >= f->count) {
        file_write_pending(f);
        if (length >= f->buffer_size) return file_write_direct(f, address, length);
    }
    std::memcpy(f->buffer + (f->buffer_size - f->count), address, (size_t)length);
    f->count -= length;
    return length;
}

int32_t file_read(objnum file, void *address, int32_t length) {
    FileRecord *f = file_find(file);
    if (!f || !address || length <= 0) return 0;
    if (!f->buffer) return (int32_t)native_read_full(fd_of(f), address, length);
    file_enter_reading(f);
    unsigned char *out = (unsigned char *)address;
    int32_t taken = length < f->count ? length : f->count;
    std::memcpy(out, f->buffer + (f->valid - f->count), (size_t)taken);
    f->count -= taken;
    int32_t remainder = length - taken;
    if (remainder == 0) return length;
    if (remainder >= f->buffer_size)
        return taken + (int32_t)native_read_full(fd_of(f), out + taken, remainder);
    f->valid = (int32_t)native_read_full(fd_of(f), f->buffer, f->buffer_size);
    int32_t more = remainder < f->valid ? remainder : f->valid;
    std::memcpy(out + taken, f->buffer, (size_t)more);
    f->count = f->valid - more;
    return taken + more;
}

// A short read gives the bytes that arrived, zero-extended; nothing read gives 0.
int32_t file_read_long(objnum file) {
    unsigned char b[4] = {0, 0, 0, 0};
    file_read(file, b, 4);
    return (int32_t)le_get32(b);
}

int32_t file_write_long(objnum file, int32_t value) {
    unsigned char b[4];
    le_put32(b, (uint32_t)value);
    return file_write(file, b, 4);
}
