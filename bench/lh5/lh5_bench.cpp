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
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "lh5/lh5.h"
#include "table_text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double mb_per_s(std::size_t bytes, double seconds) {
    return bytes / seconds / 1e6;
}

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Best wall time of `runs` runs of a shell command.
std::optional<double> time_command(const std::string& command, int runs) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) {
            return std::nullopt;
        }
        best = std::min(best, seconds_since(start));
    }
    return best;
}

// Size of the -lh5- data of the first member of a level-2 archive (jlha's default).
std::optional<std::size_t> lh5_member_size(const std::string& archive) {
    if (archive.size() < 22 || archive.compare(2, 5, "-lh5-") != 0) {
        return std::nullopt;
    }
    std::size_t packed = 0;
    for (int i = 3; i >= 0; --i) {
        packed = (packed << 8) | static_cast<unsigned char>(archive[7 + i]);
    }
    return packed;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t mb = 20;
    std::string text_file;
    std::string keep_file;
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

    const std::string text =
        text_file.empty() ? velmora::bench::make_table_text(mb * 1000 * 1000) : read_all(text_file);
    const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const long rss_text = peak_rss_kb();
    std::printf("table text: %zu bytes (%s)\n", text.size(),
                text_file.empty() ? "generated, Thai code page 874 CSV" : text_file.c_str());

    std::vector<std::uint8_t> stream;
    double compress_s = 1e30;
    for (int run = 0; run < 3; ++run) {
        stream = {};  // so that the peak memory is that of one run
        const auto start = Clock::now();
        stream = velmora::lh5::compress(input);
        compress_s = std::min(compress_s, seconds_since(start));
    }
    const long rss_compress = peak_rss_kb();

    std::vector<std::uint8_t> back;
    double expand_s = 1e30;
    for (int run = 0; run < 5; ++run) {
        back.clear();
        back.shrink_to_fit();
        const auto start = Clock::now();
        back = velmora::lh5::expand(stream, text.size());
        expand_s = std::min(expand_s, seconds_since(start));
    }
    const long rss_expand = peak_rss_kb();
    const bool same =
        back.size() == text.size() && std::equal(back.begin(), back.end(), input.begin());

    std::printf("lh5 compress: %8.1f MB/s  %zu bytes (%.1f%%)\n", mb_per_s(text.size(), compress_s),
                stream.size(), 100.0 * stream.size() / text.size());
    std::printf("lh5 expand:   %8.1f MB/s  round trip %s\n", mb_per_s(text.size(), expand_s),
                same ? "exact" : "WRONG");
    std::printf(
        "peak memory:  %.1f MB with the text, %.1f MB after compress, %.1f MB after expand\n",
        rss_text / 1024.0, rss_compress / 1024.0, rss_expand / 1024.0);

    const fs::path dir = fs::temp_directory_path() / "velmora-lh5-bench";
    fs::create_directories(dir);
    const fs::path file = dir / "table.txt";
    std::ofstream(file, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    if (have("gzip")) {
        const auto gz =
            time_command("gzip -6 -c '" + file.string() + "' > '" + file.string() + ".gz'", 3);
        if (gz) {
            const auto gz_size = fs::file_size(file.string() + ".gz");
            std::printf("gzip -6:      %8.1f MB/s  %zu bytes (%.1f%%)\n",
                        mb_per_s(text.size(), *gz), static_cast<std::size_t>(gz_size),
                        100.0 * gz_size / text.size());
            std::printf("  compress vs gzip -6 throughput: %.2fx (target >= 1)\n",
                        mb_per_s(text.size(), compress_s) / mb_per_s(text.size(), *gz));
        }
    } else {
        std::printf("gzip -6:      not installed\n");
    }

    if (have("jlha")) {
        const fs::path archive = dir / "table.lzh";
        fs::remove(archive);
        const auto jl =
            time_command("cd '" + dir.string() + "' && jlha co5 table.lzh table.txt >/dev/null", 1);
        const auto size = jl ? lh5_member_size(read_all(archive)) : std::nullopt;
        if (size) {
            std::printf("jlha -lh5-:   %8.1f MB/s  %zu bytes (%.1f%%), ours %+.2f%%\n",
                        mb_per_s(text.size(), *jl), *size, 100.0 * *size / text.size(),
                        100.0 * (static_cast<double>(stream.size()) - *size) / *size);
        }
    } else {
        std::printf("jlha -lh5-:   not installed (Debian jlha-utils)\n");
    }

    std::printf("targets: expand >= 100 MB/s: %s\n",
                mb_per_s(text.size(), expand_s) >= 100 ? "met" : "MISSED");
    if (!keep_file.empty()) {
        std::ofstream(keep_file, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    fs::remove_all(dir);
    return same ? 0 : 1;
}
