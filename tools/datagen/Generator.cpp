/*
 * Runs the jobs on a small thread pool, each job writing into its own FileSet. It then merges
 * their files, sorts them by path and rejects any path produced twice. writeDataTree puts the
 * result on disk. The threads share only the next-job counter and the failed flag; sets and
 * seconds are indexed by job, so no two threads write the same slot. The reported error comes from
 * the lowest-numbered failing job, not the earliest one in time.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace datagen {

namespace fs = std::filesystem;

GenerationResult generate(const std::vector<Job>& jobs, const Context& context, int threads)
{
    GenerationResult result;
    std::vector<FileSet> sets(jobs.size());
    std::vector<double> seconds(jobs.size(), 0.0);
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> failed{false};

    auto worker = [&]() {
        // After a failure no new job starts: the run is lost anyway.
        while (!failed) {
            // fetch_add hands out each index to exactly one thread.
            size_t i = nextJob.fetch_add(1);
            if (i >= jobs.size())
                return;
            auto t0 = std::chrono::steady_clock::now();
            jobs[i].run(context, sets[i]);
            // A job already running on another thread still finishes after this flag is set.
            if (sets[i].failed())
                failed = true;
            seconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    };
    // Clamped to 1..jobs.size(): 8 threads for 3 jobs become 3, and 0 jobs still give 1. The
    // calling thread is one of the workers, so only threads - 1 are spawned.
    threads = std::max(1, std::min<int>(threads, static_cast<int>(jobs.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();

    for (size_t i = 0; i < jobs.size(); ++i) {
        // Job times are summed per stage, so with several threads a stage can report more than the
        // elapsed wall time.
        result.stageSeconds[jobs[i].stage] += seconds[i];
        if (sets[i].failed() && result.error.empty())
            result.error = sets[i].error();
        for (OutputFile& f : sets[i].files())
            result.files.push_back(std::move(f));
    }
    std::sort(result.files.begin(), result.files.end(),
              [](const OutputFile& a, const OutputFile& b) { return a.path < b.path; });
    // Sorting puts equal paths next to each other, so one pass finds every duplicate.
    for (size_t i = 1; i < result.files.size() && result.error.empty(); ++i)
        if (result.files[i].path == result.files[i - 1].path)
            result.error = result.files[i].path + ": written by two jobs";
    return result;
}

namespace {

std::string writeFile(const fs::path& path, const std::vector<uint8_t>& data)
{
    std::error_code ec;
    // Parent folders of nested paths such as fonts/x.vft are created as needed.
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        return path.parent_path().string() + ": " + ec.message();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return path.string() + ": " + std::strerror(errno);
    size_t written = std::fwrite(data.data(), 1, data.size(), f);
    int closeResult = std::fclose(f);
    // A failing fclose also counts, because buffered bytes may reach the file only on close.
    if (written != data.size() || closeResult != 0)
        return path.string() + ": write failed";
    return {};
}

} // namespace

std::string writeDataTree(const std::string& directory, const std::vector<OutputFile>& files)
{
    // lexically_normal keeps a trailing slash as an empty filename. Stripping it makes "data/"
    // give the siblings data.new and data.old, not names inside the folder.
    fs::path target = fs::path(directory).lexically_normal();
    if (target.filename().empty())
        target = target.parent_path();
    fs::path fresh = target;
    fresh += ".new";
    fs::path old = target;
    old += ".old";
    std::error_code ec;
    // Leftovers from an earlier interrupted run are cleared first.
    fs::remove_all(fresh, ec);
    if (ec)
        return fresh.string() + ": " + ec.message();
    fs::create_directories(fresh, ec);
    if (ec)
        return fresh.string() + ": " + ec.message();
    for (const OutputFile& f : files) {
        std::string error = writeFile(fresh / f.path, f.data);
        if (!error.empty())
            return error;
    }
    fs::remove_all(old, ec);
    if (fs::exists(target)) {
        // The target is moved aside before the new tree takes its name. If this rename fails, the
        // target stays untouched and the .new folder is left on disk.
        fs::rename(target, old, ec);
        if (ec)
            return target.string() + ": " + ec.message();
    }
    fs::rename(fresh, target, ec);
    if (ec)
        return target.string() + ": " + ec.message();
    // The old data is removed only after the swap has succeeded.
    fs::remove_all(old, ec);
    return {};
}

} // namespace datagen
