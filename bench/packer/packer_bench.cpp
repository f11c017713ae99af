// Packer figures against zlib on the same bytes: packed size and pack speed at level 9 (zlib's
// compress2 at 9), unpack speed (zlib's uncompress). The corpus is what any Debian machine has
// (the cmake program, the C++ runtime this tool itself loaded, bash), a project saved by the
// built `mvtc new` (what an export packs as "Map.MVTC"; its entries are zlib-packed already) and
// a map-like buffer: the editor's 2050 x 2050 cells of 12 bytes, mostly empty, with a 100 x 100
// pattern of objects. More files can be named on the command line.
//
//   packer_bench [--quick] [FILE...]     --quick: one pack run per file, for a smoke check
//
// Full runs take each figure as the best of at least three runs (and a second): on a shared
// machine the other processes only ever make a run slower.
#include <link.h>
#include <unistd.h>
#include <zlib.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/memory_packer.h"

struct BenchInput {
    std::string name;          // shown in the table
    std::vector<uint8_t> data; // the bytes
    bool executable;           // the goal "smaller than zlib by 5%" applies
};

struct BenchRow {
    double ours_size, zlib_size;     // packed bytes
    double ours_pack, zlib_pack;     // MB/s
    double ours_unpack, zlib_unpack; // MB/s
};

// CPU time of this thread: on a shared machine, wall time mostly measures the other processes.
static double now_seconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

static bool read_file(const char *path, std::vector<uint8_t> *out) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    out->resize(n > 0 ? (size_t)n : 0);
    bool ok = n > 0 && std::fread(out->data(), 1, out->size(), f) == out->size();
    std::fclose(f);
    return ok;
}

// The C++ runtime's real path, as the dynamic loader found it for this very program.
static int find_runtime(struct dl_phdr_info *info, size_t, void *result) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "libstdc++.so")) {
        *(std::string *)result = info->dlpi_name;
        return 1;
    }
    return 0;
}

static void add_file(std::vector<BenchInput> &inputs, const std::string &path, bool executable) {
    char real[4096];
    BenchInput in;
    if (!realpath(path.c_str(), real) || !read_file(real, &in.data)) {
        std::fprintf(stderr, "packer_bench: skipping %s (cannot read it)\n", path.c_str());
        return;
    }
    in.name = real;
    in.executable = executable;
    inputs.push_back(in);
}

// A 300 x 300 project written by mvtc, when the build made one (MV_MVTC is its path).
static void add_project(std::vector<BenchInput> &inputs) {
#ifdef MV_MVTC
    char folder[] = "/tmp/packer_bench_XXXXXX";
    if (!mkdtemp(folder)) return;
    std::string project = std::string(folder) + "/Map.MVTC";
    std::string command = std::string("'") + MV_MVTC + "' new --width 300 --height 300 '" +
                          project + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
        BenchInput in = {"project (mvtc new, 300x300)", {}, false};
        if (read_file(project.c_str(), &in.data)) inputs.push_back(in);
    }
    unlink(project.c_str());
    rmdir(folder);
#else
    (void)inputs;
#endif
    if (inputs.empty() || inputs.back().name.compare(0, 7, "project") != 0)
        std::fprintf(stderr, "packer_bench: no project file could be made (mvtc missing)\n");
}

static BenchInput map_like_buffer() {
    const int side = 2050, cell = 12;
    BenchInput in = {"map-like buffer 2050x2050x12",
                     std::vector<uint8_t>((size_t)side * side * cell, 0), false};
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++) {
            if ((x * 7 + y * 3) % 11 && (x + y) % 9)
                continue; // about a fifth of the cells hold an object
            uint8_t *c = &in.data[((size_t)x * side + y) * cell];
            c[0] = (uint8_t)((x + 2 * y) % 29);
            if (c[0] >= 10 && c[0] <= 14) c[4] = 150, c[8] = 100; // creatures: life, attack
        }
    return in;
}

// The best time of one call of `fn` over at least `min_runs` timed runs and `min_seconds`. Calls
// shorter than 2 ms are timed in batches: the CPU clock is too coarse for them one by one.
template <typename Fn> static double best_time(Fn fn, int min_runs, double min_seconds) {
    double t = now_seconds();
    if (!fn()) return -1;
    t = now_seconds() - t;
    int batch = t >= 0.002 ? 1 : (int)(0.002 / (t > 1e-7 ? t : 1e-7)) + 1;
    double best = t >= 0.002 ? t : 1e30, start = now_seconds();
    for (int runs = 0; runs < min_runs || now_seconds() - start < min_seconds; runs++) {
        t = now_seconds();
        for (int i = 0; i < batch; i++)
            if (!fn()) return -1;
        t = (now_seconds() - t) / batch;
        if (t < best) best = t;
    }
    return best;
}

static bool bench_one(const BenchInput &in, bool quick, BenchRow *row) {
    const std::vector<uint8_t> &src = in.data;
    double mb = src.size() / 1e6;
    std::vector<uint8_t> ours(mem_pack_bound(src.size())), back(src.size());
    int32_t ours_len = 0;
    double t = best_time(
        [&] { return (ours_len = mem_pack(src.data(), ours.data(), (int32_t)src.size(), 9)) > 0; },
        quick ? 1 : 3, quick ? 0 : 1.0);
    if (t < 0)
        return std::fprintf(stderr, "packer_bench: %s did not pack: %s\n", in.name.c_str(),
                            mem_packer_error()),
               false;
    row->ours_size = ours_len;
    row->ours_pack = mb / t;
    t = best_time(
        [&] {
            return mem_unpack_checked(ours.data(), ours_len, back.data(), back.size()) ==
                   (int32_t)src.size();
        },
        3, quick ? 0 : 1.0);
    if (t < 0 || back != src)
        return std::fprintf(stderr, "packer_bench: %s did not unpack\n", in.name.c_str()), false;
    row->ours_unpack = mb / t;

    uLongf zlen = compressBound(src.size());
    std::vector<uint8_t> z(zlen);
    t = best_time(
        [&] {
            zlen = z.size();
            return compress2(z.data(), &zlen, src.data(), src.size(), 9) == Z_OK;
        },
        quick ? 1 : 3, quick ? 0 : 1.0);
    row->zlib_size = zlen;
    row->zlib_pack = mb / t;
    t = best_time(
        [&] {
            uLongf n = back.size();
            return uncompress(back.data(), &n, z.data(), zlen) == Z_OK && n == src.size();
        },
        3, quick ? 0 : 1.0);
    row->zlib_unpack = mb / t;
    return true;
}

int main(int argc, char **argv) {
    bool quick = false;
    std::vector<BenchInput> inputs;
    std::vector<std::string> extra;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--quick"))
            quick = true;
        else
            extra.push_back(argv[i]);
    }
    std::string runtime;
    dl_iterate_phdr(find_runtime, &runtime);
    add_file(inputs, "/usr/bin/cmake", true);
    if (!runtime.empty()) add_file(inputs, runtime, true);
    add_file(inputs, "/bin/bash", true);
    for (const std::string &path : extra) add_file(inputs, path, false);
    add_project(inputs);
    inputs.push_back(map_like_buffer());

    std::printf("%-44s %10s %10s %10s %7s | %9s %9s | %9s %9s | %s\n", "input", "bytes", "ours L9",
                "zlib -9", "vs zlib", "pack MB/s", "zlib", "unpk MB/s", "zlib", "goals");
    int misses = 0;
    for (const BenchInput &in : inputs) {
        BenchRow r;
        if (!bench_one(in, quick, &r)) {
            misses++;
            continue;
        }
        double gain = 100.0 * (1.0 - r.ours_size / r.zlib_size);
        std::string name =
            in.name.size() > 44 ? "..." + in.name.substr(in.name.size() - 41) : in.name;
        // Goals: programs 5% smaller than zlib -9; packing 5 MB/s and unpacking 250 MB/s on
        // inputs of a megabyte or more (small ones measure the set-up).
        std::string goals;
        if (in.executable && gain < 5.0) goals += " size";
        if (in.data.size() >= 1000000 && r.ours_pack < 5.0) goals += " pack-speed";
        if (in.data.size() >= 1000000 && r.ours_unpack < 250.0) goals += " unpack-speed";
        std::printf("%-44s %10zu %10.0f %10.0f %+6.1f%% | %9.1f %9.1f | %9.1f %9.1f | %s\n",
                    name.c_str(), in.data.size(), r.ours_size, r.zlib_size, gain, r.ours_pack,
                    r.zlib_pack, r.ours_unpack, r.zlib_unpack,
                    goals.empty() ? "met" : ("missed:" + goals).c_str());
        if (!goals.empty()) misses++;
    }
    std::printf(
        "vs zlib: how much smaller our level-9 block is than compress2 at level 9. Speeds in\n"
        "MB of unpacked data per second of this thread's CPU time (best of several runs).\n");
    return misses ? 1 : 0;
}
