// The game's files: the private folder they are unpacked into, and the unpacking of the records
// appended to the executable.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "player/player.h"
#include "src/include/EXE_Includer/exe_includer.h"
#include "toolkit/files.h"
#include "toolkit/memory.h"
#include "toolkit/text.h"

// ---- Module state -------------------------------------------------------------------------------

PlayerState g_player;

double player_clock_ms() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Paths to remove when a signal ends the process: plain arrays, so that the handler needs no
// allocation. Filled as the files are written; the folders come last.
static struct {
    char paths[PLAYER_RECORDS_MAX + 2][4096]; // files first, then the two folders
    volatile sig_atomic_t count;              // entries in use
} g_cleanup;

int player_fail(const std::string &reason) {
    g_player.error = reason;
    return 0;
}

// ---- Cleanup ------------------------------------------------------------------------------------

static void cleanup_remember(const std::string &path) {
    if (g_cleanup.count >= PLAYER_RECORDS_MAX + 2 || path.size() >= sizeof g_cleanup.paths[0])
        return;
    memcpy(g_cleanup.paths[g_cleanup.count], path.c_str(), path.size() + 1);
    g_cleanup.count = g_cleanup.count + 1;
}

// Newest first, so that the files go before their folders. Only async-signal-safe calls.
static void cleanup_run() {
    for (int i = g_cleanup.count - 1; i >= 0; i--)
        if (unlink(g_cleanup.paths[i]) != 0) rmdir(g_cleanup.paths[i]);
    g_cleanup.count = 0;
}

static void cleanup_on_signal(int sig) {
    cleanup_run();
    signal(sig, SIG_DFL);
    raise(sig);
}

// ---- Folder -------------------------------------------------------------------------------------

int player_folder_create() {
    std::string pattern = temp_directory() + PLAYER_FOLDER_PREFIX "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) // mkdtemp makes the folder 0700, fresh and ours
        return player_fail("cannot create a folder in " + temp_directory() + ": " +
                           strerror(errno));
    g_player.base_folder = std::string(name.data()) + "/";
    g_player.folder = g_player.base_folder + PLAYER_FOLDER_NAME "/";
    cleanup_remember(name.data());
    if (mkdir(g_player.folder.c_str(), 0700) != 0)
        return player_fail("cannot create " + g_player.folder + ": " + strerror(errno));
    cleanup_remember(g_player.folder.substr(0, g_player.folder.size() - 1));
    // An interrupted game removes its files too.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, cleanup_on_signal);
    return 1;
}

void player_folder_remove() {
    cleanup_run();
    // Whatever a library dropped into the private folder goes too; it is ours alone (0700).
    if (!g_player.base_folder.empty() && path_size(g_player.base_folder.c_str()) == -2)
        dir_delete(g_player.base_folder.c_str(), "", 1 | 2);
    g_player.folder.clear();
    g_player.base_folder.clear();
}

// ---- Writing one file ---------------------------------------------------------------------------

// Creates the file exclusively (never through a link or over something already there).
static int write_new_file(const std::string &path, const unsigned char *data, int64_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    cleanup_remember(path);
    int64_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, (size_t)(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return close(fd) == 0 && done == size;
}

int player_read_file(const std::string &path, std::vector<uint8_t> *out) {
    objnum file = file_read_open(DYNAMIC_NUMBER, path.c_str());
    if (!file) return 0;
    int64_t size = file_length(file);
    int ok = size >= 0 && size <= PLAYER_RECORD_MAX;
    if (ok) {
        out->resize((size_t)size);
        ok = size == 0 || file_read(file, out->data(), (int32_t)size) == (int32_t)size;
    }
    file_close(file);
    return ok;
}

// ---- Records ------------------------------------------------------------------------------------

// The message names the file; bytes that a terminal would act on are shown as "?".
static int extract_failed(const std::string &name, const std::string &why) {
    std::string shown = name;
    for (char &c : shown)
        if ((unsigned char)c < 32 || c == 127) c = '?';
    return player_fail(PLAYER_EXTRACT_ERROR + shown + "': " + why);
}

static int extract_record(const AppendedRecordHeader *header, const unsigned char *data) {
    GameRecord record;
    record.name = appended_record_name(header);
    record.stored_size = header->stored_size;
    record.unpacked_size = header->unpacked_size;
    record.packed = header->packed;
    record.path = g_player.folder + record.name;
    if ((uint32_t)header->unpacked_size > PLAYER_RECORD_MAX)
        return extract_failed(record.name, "larger than a game's file can be");
    if (player_record(record.name.c_str()))
        return extract_failed(record.name, "the game holds two files of this name");
    unsigned char *bytes = nullptr;
    if (!appended_record_unpack(header, data, &bytes))
        return extract_failed(record.name, appended_last_error());
    int ok = write_new_file(record.path, bytes, header->unpacked_size);
    mem_free(bytes);
    if (!ok) return extract_failed(record.name, std::string("cannot write ") + record.path);
    g_player.records.push_back(record);
    return 1;
}

int player_extract(const char *exe) {
    int64_t length = 0, offset = 0;
    g_player.records.clear();
    unsigned char *block = (unsigned char *)appended_block_read(exe, &length, nullptr);
    if (!block) return player_fail(std::string("no game data: ") + appended_last_error());
    int ok = 1;
    for (;;) {
        AppendedRecordHeader header;
        const unsigned char *data = nullptr;
        int64_t at = offset;
        int step = appended_record_next(block, length, &offset, &header, &data);
        if (step == 0) {
            if (offset + APPENDED_HEADER_SIZE != length)
                ok = player_fail("the game data has bytes after its last record");
            break;
        }
        if (step < 0 || g_player.records.size() >= PLAYER_RECORDS_MAX) {
            std::string name = step < 0 ? "" : appended_record_name(&header);
            if (step < 0 && at <= length - APPENDED_HEADER_SIZE)
                name = text_field_get((const char *)block + at + 4, APPENDED_NAME_SIZE);
            ok = extract_failed(name, step < 0 ? appended_last_error() : "too many files");
            break;
        }
        if (!(ok = extract_record(&header, data))) break;
    }
    mem_free(block);
    return ok;
}

const GameRecord *player_record(const char *name) {
    for (const GameRecord &r : g_player.records)
        if (r.name == name) return &r;
    return nullptr;
}
