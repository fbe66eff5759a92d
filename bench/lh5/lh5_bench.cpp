// Measures the -lh5- codec on table text of realistic size and compares it with gzip -6 and a
// standard LHA archiver's -lh5- output. Never run by ./test.
//
//   lh5_bench [--mb N] [--text FILE] [--keep FILE]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "lh5/Lh5.h"
#include "table_text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall time, and CPU time, which stays steady when the machine is shared.
struct Timing {
    // Starts at 1e30 so the first finished run always replaces it through std::min.
    double wall = 1e30;
    double cpu = 1e30;
};

// Sums user and system time, seconds plus microseconds, for the process or for its waited-for
// children: 1 s 400000 µs user and 100000 µs system give 1.5.
double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Keeps the best of several runs of `work`; `who` says whose CPU time counts.
template <typename Work>
bool time_best(Timing& best, int who, Work&& work) {
    const double cpu_before = cpu_seconds(who);
    const auto start = Clock::now();
    // A failed run returns false before either minimum changes, so best reflects successful runs
    // only.
    if (!work()) {
        return false;
    }
    // Each field is minimized on its own, so wall and CPU may come from different runs.
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    best.cpu = std::min(best.cpu, cpu_seconds(who) - cpu_before);
    return true;
}

double mb_per_s(std::size_t bytes, double seconds) {
    // Decimal megabytes: 20,000,000 bytes in 0.5 s give 40.0.
    return static_cast<double>(bytes) / seconds / 1e6;
}

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The peak of the whole process so far, in kilobytes on Linux, so it never drops between the
    // readings in main.
    return usage.ru_maxrss;
}

bool have(const char* program) {
    // The shell's command -v exits with 0 only when the program is found.
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<Timing> time_command(const std::string& command, int runs) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        // std::system waits for its shell, so the child's CPU time is already in RUSAGE_CHILDREN
        // when time_best reads it; the first nonzero exit abandons all runs.
        if (!time_best(best, RUSAGE_CHILDREN, [&] { return std::system(command.c_str()) == 0; })) {
            return std::nullopt;
        }
    }
    return best;
}

// Size of the -lh5- data of the first member of a level-2 archive (jlha's default).
std::optional<std::size_t> lh5_member_size(const std::string& archive) {
    // Needs "-lh5-" at bytes 2 to 6 and at least 22 bytes; an empty or other archive gives no
    // size.
    if (archive.size() < 22 || archive.compare(2, 5, "-lh5-") != 0) {
        return std::nullopt;
    }
    std::size_t packed = 0;
    // Bytes 7 to 10 are read little-endian: 10 27 00 00 (hex) gives 0x2710 = 10000.
    for (int i = 3; i >= 0; --i) {
        packed = (packed << 8) | static_cast<unsigned char>(archive[7 + i]);
    }
    return packed;
}

void row(const char* name, std::size_t n, const Timing& t, const std::string& rest) {
    std::printf("%-14s %10.1f %10.1f   %s\n", name, mb_per_s(n, t.wall), mb_per_s(n, t.cpu),
                rest.c_str());
}

std::string size_text(std::size_t size, std::size_t of) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%zu bytes (%.1f%%)", size, 100.0 * size / of);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t mb = 20;
    std::string text_file;
    std::string keep_file;
    // Options come in name-value pairs; an unknown name is skipped with its value, a trailing lone
    // argument is ignored, and a non-numeric --mb makes std::stoul throw.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--mb") {
            mb = std::stoul(argv[i + 1]);
        } else if (arg == "--text") {
            text_file = argv[i + 1];
        } else if (arg == "--keep") {
            keep_file = argv[i + 1];
        }
    }

    // The default 20 asks for 20,000,000 bytes; --text replaces the generated text with the file's
    // bytes.
    const std::string text =
        text_file.empty() ? velmora::bench::make_table_text(mb * 1000 * 1000) : read_all(text_file);
    const std::size_t n = text.size();
    // A view, not a copy: text must outlive every use of input.
    const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              n);
    const long rss_text = peak_rss_kb();
    std::printf("table text: %zu bytes (%s)\n\n", n,
                text_file.empty() ? "generated, Thai code page 874 CSV" : text_file.c_str());
    std::printf("%-14s %10s %10s   %s\n", "", "MB/s wall", "MB/s CPU", "output");

    std::vector<std::uint8_t> stream;
    Timing compress;
    for (int run = 0; run < 3; ++run) {
        std::vector<std::uint8_t>().swap(stream);  // so that the peak memory is that of one run
        // stream keeps the last run's output, which expand and the size comparison then use.
        time_best(compress, RUSAGE_SELF, [&] {
            stream = velmora::lh5::compress(input);
            return true;
        });
    }
    const long rss_compress = peak_rss_kb();
    row("lh5 compress", n, compress, size_text(stream.size(), n));

    std::vector<std::uint8_t> back;
    Timing expand;
    for (int run = 0; run < 5; ++run) {
        std::vector<std::uint8_t>().swap(back);
        time_best(expand, RUSAGE_SELF, [&] {
            back = velmora::lh5::expand(stream, n);
            return true;
        });
    }
    const long rss_expand = peak_rss_kb();
    // The length test comes first because std::equal reads back.size() bytes of input.
    const bool same = back.size() == n && std::equal(back.begin(), back.end(), input.begin());
    row("lh5 expand", n, expand, same ? "round trip exact" : "round trip WRONG");

    const fs::path dir = fs::temp_directory_path() / "velmora-lh5-bench";
    fs::create_directories(dir);
    const fs::path file = dir / "table.txt";
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(n));

    std::optional<Timing> gzip;
    if (have("gzip")) {
        // The time covers the whole shell pipeline, file read and write included.
        gzip = time_command("gzip -6 -c '" + file.string() + "' > '" + file.string() + ".gz'", 3);
    }
    if (gzip) {
        row("gzip -6", n, *gzip,
            size_text(static_cast<std::size_t>(fs::file_size(file.string() + ".gz")), n));
    } else {
        std::printf("gzip -6: not installed\n");
    }

    std::optional<std::size_t> jlha_size;
    if (have("jlha")) {
        // Run from dir so the command can use the bare names table.lzh and table.txt.
        const auto jlha =
            time_command("cd '" + dir.string() + "' && jlha co5 table.lzh table.txt >/dev/null", 1);
        // The jlha row is printed only when the archive exists and its first member is -lh5-.
        jlha_size = jlha ? lh5_member_size(read_all(dir / "table.lzh")) : std::nullopt;
        if (jlha_size) {
            row("jlha -lh5-", n, *jlha, size_text(*jlha_size, n));
        }
    } else {
        std::printf("jlha -lh5-: not installed (Debian jlha-utils)\n");
    }

    std::printf(
        "\npeak memory: %.1f MB holding the text, %.1f MB after compress, %.1f MB after "
        "expand\n",
        rss_text / 1024.0, rss_compress / 1024.0, rss_expand / 1024.0);
    std::printf("targets:\n");
    if (gzip) {
        // Above 1 means lh5 compresses faster than gzip; the figure in parentheses is the target.
        std::printf("  compress vs gzip -6 throughput: %.2fx wall, %.2fx CPU (>= 1)\n",
                    gzip->wall / compress.wall, gzip->cpu / compress.cpu);
    }
    std::printf("  expand: %.1f MB/s wall (>= 100)\n", mb_per_s(n, expand.wall));
    if (jlha_size) {
        // Negative means smaller: 4,950,000 against 5,000,000 prints -1.00%.
        std::printf("  size vs standard -lh5-: %+.2f%% (<= 0)\n",
                    100.0 * (static_cast<double>(stream.size()) - static_cast<double>(*jlha_size)) /
                        static_cast<double>(*jlha_size));
    }

    if (!keep_file.empty()) {
        // Saves the input text, not the compressed stream.
        std::ofstream(keep_file, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(n));
    }
    fs::remove_all(dir);
    // Only a wrong round trip fails the exit status; missing tools and missed targets do not.
    return same ? 0 : 1;
}
