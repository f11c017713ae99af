// The background save: snapshot, worker thread, and the finish on the GUI thread.
#include "src/background_save.h"

#include <atomic>
#include <memory>
#include <thread>

#include "format/level_file.h"
#include "src/project_file.h"
#include "toolkit/files.h"

// ---- Types --------------------------------------------------------------------------------------

// One job, from save_job_start until the pass that finishes it.
struct SaveJob {
    SaveJobKind kind;                          // SAVE_JOB_NONE while idle
    std::string path;                          // target file
    int level;                                 // zlib level
    SaveJobDone done;                          // told on the GUI thread
    std::unique_ptr<ProjectSnapshot> snapshot; // the project as it was when the job started
    PackedProject packed;                      // the worker's output
    int written;                               // recovery: the worker wrote the file
    std::thread worker;                        // compresses (and writes a recovery copy)
    std::atomic<int> finished;                 // the worker is done
    std::atomic<int64_t> cells_done;           // cell bytes compressed so far
};

// ---- Module state (lives for the process) -------------------------------------------------------

static SaveJob g_save_job;

// ---- Worker -------------------------------------------------------------------------------------

static void save_job_work(SaveJob *job) {
    project_pack(project_source_snapshot(job->snapshot.get()), job->level, &job->packed,
                 &job->cells_done);
    if (job->kind == SAVE_JOB_RECOVERY && job->packed.why.empty()) {
        std::vector<unsigned char> bytes;
        project_pack_bytes(job->packed, &bytes);
        job->written = file_write_atomic(job->path.c_str(), bytes.data(), (int64_t)bytes.size());
    }
    job->finished = 1;
}

// ---- Jobs ---------------------------------------------------------------------------------------

int save_job_start(SaveJobKind kind, const char *path, int level, SaveJobDone done) {
    SaveJob &job = g_save_job;
    if (job.kind != SAVE_JOB_NONE || kind == SAVE_JOB_NONE || !path || !*path) return 0;
    job.snapshot.reset(new (std::nothrow) ProjectSnapshot());
    if (!job.snapshot || !project_snapshot_take(job.snapshot.get())) {
        job.snapshot.reset();
        return 0;
    }
    job.kind = kind;
    job.path = path;
    job.level = level;
    job.done = done;
    job.packed = PackedProject();
    job.written = 0;
    job.finished = 0;
    job.cells_done = 0;
    job.worker = std::thread(save_job_work, &job);
    return 1;
}

SaveJobKind save_job_running() {
    return g_save_job.kind;
}

int save_job_percent() {
    return (int)(g_save_job.cells_done * 100 / LEVEL_CELL_BYTES);
}

uint64_t save_job_change_count() {
    return g_save_job.snapshot ? g_save_job.snapshot->change_count : 0;
}

const std::string &save_job_path() {
    return g_save_job.path;
}

// The worker has ended: a project file is written here, on the GUI thread, because the pack
// layer and the messages belong to it.
static void save_job_finish() {
    SaveJob &job = g_save_job;
    job.worker.join();
    SaveJobResult result = {job.kind, 0, job.path, job.snapshot->change_count};
    if (job.kind == SAVE_JOB_PROJECT)
        result.ok = project_pack_write(job.packed, job.path.c_str(), 1);
    else
        result.ok = job.written;
    SaveJobDone done = job.done;
    job.kind = SAVE_JOB_NONE;
    job.snapshot.reset();
    job.packed = PackedProject(); // the compressed entries can be large
    if (done) done(result);
}

void save_job_poll() {
    if (g_save_job.kind != SAVE_JOB_NONE && g_save_job.finished) save_job_finish();
}

void save_job_wait() {
    if (g_save_job.kind != SAVE_JOB_NONE) save_job_finish();
}
