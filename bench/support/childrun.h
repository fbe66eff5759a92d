// A program run as a process of its own, for the figures a benchmark cannot take of itself: its
// peak memory (the largest resident set it reached) and its time, apart from what the benchmark
// holds. POSIX only, as the benchmarks are.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace velmora::bench {

struct ChildRun {
    int exitCode = -1;     // -1 when it did not exit (a signal ended it: see signal)
    int signal = 0;        // the signal that ended it, 0 when it exited
    double seconds = 0;    // wall time
    long peakKb = 0;       // largest resident set, in KiB
    std::string output;    // its output and error output, as it wrote them
};

// Runs `program` with `arguments`; with `addressLimitMb` above 0 under that limit of address
// space (as `ulimit -v` sets it), so that it meets a lack of memory where a small machine would.
inline ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                         long addressLimitMb = 0) {
    char name[] = "/tmp/velmora-bench-child-XXXXXX";
    const int out = ::mkstemp(name);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (addressLimitMb > 0) {
            const rlim_t bytes = rlim_t(addressLimitMb) << 20;
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        std::perror(program.c_str());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    ::lseek(out, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out, buffer, sizeof buffer)) > 0)
        run.output.append(buffer, std::size_t(n));
    ::close(out);
    ::unlink(name);
    return run;
}

// "0 after 3.21 s, peak 45.6 MB" or "killed by signal 6 after ...".
inline std::string describe(const ChildRun& run) {
    char buffer[160];
    if (run.signal)
        std::snprintf(buffer, sizeof buffer, "killed by signal %d after %.2f s, peak %.1f MB",
                      run.signal, run.seconds, run.peakKb / 1024.0);
    else
        std::snprintf(buffer, sizeof buffer, "exit %d after %.2f s, peak %.1f MB", run.exitCode,
                      run.seconds, run.peakKb / 1024.0);
    return buffer;
}

}  // namespace velmora::bench
