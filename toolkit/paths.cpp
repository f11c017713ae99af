// Path and folder operations, whole-file copies and atomic writes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/files.h"
#include "toolkit/native_io.h"

#define PATH_LIMIT 4095    // longest path accepted (the kernel's PATH_MAX less the NUL)
#define COPY_CHUNK 1048576 // bytes moved per read during a copy

// ---- Sizes --------------------------------------------------------------------------------------

static std::string strip_trailing_slashes(const char *path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

int64_t path_size(const char *path) {
    if (!path || !*path) return -1;
    struct stat st;
    if (stat(strip_trailing_slashes(path).c_str(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) return -2;
    return (int64_t)st.st_size;
}

// ---- Folders ------------------------------------------------------------------------------------

static int dir_create_with_mode(const char *path, mode_t mode) {
    if (!path) return 0;
    std::string p = path;
    while (!p.empty() && (p.back() == ' ' || p.back() == '/' || p.back() == '\\')) p.pop_back();
    if (p.empty() || p.size() > PATH_LIMIT) return 0; // never create a cut-off path instead
    return mkdir(p.c_str(), mode) == 0;
}

int dir_create(const char *path) {
    return dir_create_with_mode(path, 0777);
}

int dir_create_private(const char *path) {
    return dir_create_with_mode(path, 0700);
}

// "*" matches any run of bytes, "?" one byte; everything else matches itself.
int path_match(const char *pattern, const char *name) {
    const char *star = nullptr, *resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            pattern++;
            name++;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return 0;
        }
    }
    while (*pattern == '*') pattern++;
    return *pattern == 0;
}

// A file counts as read-only when its owner may not write it; such files are kept unless the
// caller forces (flag 2), which makes them and their folder writable first.
static int entry_delete(const std::string &path, const struct stat &st, int flags) {
    if (!(st.st_mode & S_IWUSR) && !S_ISLNK(st.st_mode)) {
        if (!(flags & 2)) return 0;
        chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
    }
    return unlink(path.c_str()) == 0;
}

int dir_delete(const char *folder, const char *pattern, int flags) {
    if (!folder || !*folder) return 0;
    std::string base = strip_trailing_slashes(folder);
    const char *match = (!pattern || !*pattern || !std::strcmp(pattern, "*.*")) ? "*" : pattern;
    // A link in place of the folder is refused: its target's contents are not ours to delete.
    struct stat folder_st;
    if (lstat(base.c_str(), &folder_st) != 0 || !S_ISDIR(folder_st.st_mode)) return 0;
    if (flags & 2) chmod(base.c_str(), (folder_st.st_mode & 07777) | S_IRWXU);
    DIR *dir = opendir(base.c_str());
    if (!dir) return 0;
    for (dirent *e; (e = readdir(dir)) != nullptr;) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        if (!path_match(match, e->d_name)) continue;
        std::string path = base + "/" + e->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        // NOTE: a link to a folder is removed as a link; its target is never entered.
        if (S_ISDIR(st.st_mode)) {
            if (flags & 1) dir_delete(path.c_str(), pattern, flags);
        } else {
            entry_delete(path, st, flags);
        }
    }
    closedir(dir);
    return rmdir(base.c_str()) == 0;
}

// ---- Whole-file writes through a temporary file -------------------------------------------------

std::string path_folder_part(const char *path) {
    std::string p = path ? path : "";
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

// Opens a fresh temporary file in the target's folder; returns its descriptor or -1.
static int temp_beside(const char *target, std::string *temp_path) {
    std::string t = target;
    size_t slash = t.rfind('/');
    std::string name = slash == std::string::npos ? t : t.substr(slash + 1);
    *temp_path = t.substr(0, t.size() - name.size()) + "." + name + ".XXXXXX";
    if (temp_path->size() > PATH_LIMIT) return -1;
    std::vector<char> buf(temp_path->begin(), temp_path->end());
    buf.push_back(0);
    int fd = mkstemp(buf.data());
    if (fd >= 0) *temp_path = buf.data();
    return fd;
}

// Makes the temporary file durable and puts it in place; removes it on any failure. The mode is
// best effort: a file system without Unix permission bits (a FAT stick) refuses the change, and
// the content still has to arrive.
static int temp_commit(int fd, const std::string &temp_path, const char *target, mode_t mode,
                       int ok) {
    if (ok) fchmod(fd, mode);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp_path.c_str(), target) == 0;
    if (!ok) {
        unlink(temp_path.c_str());
        return 0;
    }
    int dir = open(path_folder_part(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir); // the rename itself survives a crash
        close(dir);
    }
    return 1;
}

// Mode of a new file as open() would give it: 0666 less the process's umask.
static mode_t default_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// An existing target keeps its permission bits; a new one gets the usual default.
static mode_t target_mode(const char *target) {
    struct stat st;
    if (stat(target, &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return default_file_mode();
}

int file_read_whole(const char *path, int64_t limit, std::string *data) {
    data->clear();
    objnum f = path && *path ? file_read_open(DYNAMIC_NUMBER, path) : 0;
    if (!f) return 0;
    int64_t length = file_length(f);
    int ok = length >= 0 && length <= limit && length <= INT32_MAX;
    if (ok && length > 0) {
        data->resize((size_t)length);
        ok = file_read(f, &(*data)[0], (int32_t)length) == (int32_t)length;
    }
    file_close(f);
    if (!ok) data->clear();
    return ok;
}

int file_temp_beside(const char *path, std::string *temp) {
    int fd = temp_beside(path, temp);
    if (fd < 0) return 0;
    close(fd);
    return 1;
}

int file_temp_install(const char *temp, const char *path) {
    int fd = open(temp, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        unlink(temp);
        return 0;
    }
    return temp_commit(fd, temp, path, target_mode(path), 1);
}

int file_write_atomic(const char *path, const void *data, int64_t length) {
    if (!path || !*path || length < 0 || (length > 0 && !data)) return 0;
    if (path_size(path) == -2) return 0;
    std::string temp;
    int fd = temp_beside(path, &temp);
    if (fd < 0) {
        std::fprintf(stderr, "FILEIO: [%s] cannot create a temporary file beside it\n", path);
        return 0;
    }
    int ok = native_write_all(fd, data, length);
    return temp_commit(fd, temp, path, target_mode(path), ok);
}

// The copy takes the source's permission bits, so a copied program stays runnable.
int file_copy(const char *source, const char *destination) {
    if (!source || !*source || !destination || !*destination) return 0;
    int in = open(source, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0) return 0;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || path_size(destination) == -2) {
        close(in);
        return 0;
    }
    std::string temp;
    int out = temp_beside(destination, &temp);
    if (out < 0) {
        close(in);
        return 0;
    }
    std::vector<char> chunk(COPY_CHUNK);
    int ok = 1;
    for (;;) {
        ssize_t n = read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = 0;
        if (n <= 0 || !(ok = native_write_all(out, chunk.data(), n))) break;
    }
    close(in);
    return temp_commit(out, temp, destination, st.st_mode & 07777, ok);
}

// ---- Well-known folders and path parts ----------------------------------------------------------

static int is_folder(const char *path) {
    struct stat st;
    return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string temp_directory() {
    const char *candidates[] = {getenv("XDG_RUNTIME_DIR"), getenv("TMPDIR")};
    std::string dir = "/tmp";
    for (const char *c : candidates) {
        if (!is_folder(c)) continue;
        dir = c;
        break;
    }
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string path_file_part(const char *path) {
    if (!path) return "";
    const char *p = path;
    const char *end = nullptr;
    if (*p == '"') end = std::strchr(++p, '"');
    std::string s(p, end ? (size_t)(end - p) : std::strlen(p));
    size_t cut = s.find_last_of("/\\");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}
