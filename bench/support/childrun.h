// A program run as a process of its own, for the figures a benchmark cannot take of itself: its
// peak memory (the largest resident set it reached) and its time, apart from what the benchmark
// holds. The peak is taken by GNU time (/usr/bin/time, `tools/install-deps --bench`): a process
// forked from the benchmark would count the benchmark's own memory as its peak, since Linux keeps
// the resident set of the copy it execs from.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::bench {

struct ChildRun {
    int exitCode = -1;   // -1 when it did not exit (a signal ended it: see signal)
    int signal = 0;      // the signal that ended it, 0 when it exited
    double seconds = 0;  // wall time
    long peakKb = -1;    // largest resident set, in KiB; -1 without GNU time
    std::string output;  // its output and error output, as it wrote them
};

inline constexpr const char* kGnuTime = "/usr/bin/time";

// Runs `program` with `arguments`; with `addressLimitMb` above 0 under that limit of address
// space (as `ulimit -v` sets it), so that it meets a lack of memory where a small machine would.
inline ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                         long addressLimitMb = 0) {
    char name[] = "/tmp/velmora-bench-child-XXXXXX";
    const int out = ::mkstemp(name);
    char peakName[] = "/tmp/velmora-bench-peak-XXXXXX";
    const int peak = ::mkstemp(peakName);
    const bool timed = ::access(kGnuTime, X_OK) == 0;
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
        std::vector<std::string> words;
        if (timed)
            words = {kGnuTime, "-f", "%M", "-o", peakName};
        words.push_back(program);
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::perror(argv[0]);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    if (timed) {
        // GNU time tells a program that a signal ended by its exit code and a line of its own.
        char text[256] = {};
        ::lseek(peak, 0, SEEK_SET);
        const ssize_t n = ::read(peak, text, sizeof text - 1);
        const std::string said(text, n > 0 ? std::size_t(n) : 0);
        const std::size_t signalAt = said.find("Command terminated by signal ");
        if (signalAt != std::string::npos) {
            run.signal = std::atoi(said.c_str() + signalAt + 29);
            run.exitCode = -1;
        }
        const std::size_t lastLine =
            said.find_last_of('\n', said.size() >= 2 ? said.size() - 2 : 0);
        run.peakKb = std::atol(said.c_str() + (lastLine == std::string::npos ? 0 : lastLine + 1));
    }
    ::close(peak);
    ::unlink(peakName);
    ::lseek(out, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out, buffer, sizeof buffer)) > 0)
        run.output.append(buffer, std::size_t(n));
    ::close(out);
    ::unlink(name);
    return run;
}

// "exit 0 after 3.21 s, peak 45.6 MB" or "killed by signal 6 after ...".
inline std::string describe(const ChildRun& run) {
    char buffer[160];
    char peak[48] = "peak unknown (no /usr/bin/time)";
    if (run.peakKb >= 0)
        std::snprintf(peak, sizeof peak, "peak %.1f MB", run.peakKb / 1024.0);
    if (run.signal)
        std::snprintf(buffer, sizeof buffer, "killed by signal %d after %.2f s, %s", run.signal,
                      run.seconds, peak);
    else
        std::snprintf(buffer, sizeof buffer, "exit %d after %.2f s, %s", run.exitCode, run.seconds,
                      peak);
    return buffer;
}

}  // namespace velmora::bench
