// Time per byte of the filter-list walks, set against one plain strlen pass over the same
// list: how close each walk comes to a single pass over memory. Prints a Markdown table.
//
//   filter_walk_bench [--quick]
//
// Lists of 10 to 100,000 description/pattern pairs, NUL-separated and ended by an empty
// string as the dialog keeps them. Every walk is timed at its longest: a lookup that matches
// nothing or the last pair. Each cell is the median of several batches; the batches of the
// baseline and of the walks alternate, so that a drift of the machine touches all of them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchLists.h"
#include "CoreTestSupport.h"
#include "ImageSaveRules.h"

namespace {

using benchlists::Median;
using imagesave::LeadByteFn;

// Keeps the compiler from dropping a result or from taking a pure call out of the loop.
template <typename T>
inline void Keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}
inline const char* Launder(const char* p) {
    asm volatile("" : "+r"(p));
    return p;
}

struct Subject {
    const char* list;
    int pairs;
    LeadByteFn lead;
};

using Walk = long (*)(const Subject&);

// The baseline: one strlen per string until the empty one.
long StrlenPass(const Subject& s) {
    long total = 0;
    const char* p = s.list;
    while (*p != '\0') {
        const std::size_t len = std::strlen(p);
        total += static_cast<long>(len);
        p += len + 1;
    }
    return total;
}

long FindExtensionMiss(const Subject& s) {
    return imagesave::FindExtensionInFilter(s.list, ".none", s.lead);
}

long FindFilterLast(const Subject& s) {
    return reinterpret_cast<long>(imagesave::FindFilterByIndex(s.list, s.pairs - 1, s.lead));
}

long NamesExtendedMiss(const Subject& s) {
    return imagesave::NamesExtendedType(s.list, s.lead) ? 1 : 0;
}

long DefaultExtensionLast(const Subject& s) {
    return reinterpret_cast<long>(imagesave::DefaultExtension(s.list, s.pairs - 1, s.lead));
}

struct Column {
    const char* title;
    Walk walk;
};

const Column kColumns[] = {
    {"strlen pass", StrlenPass},
    {"FindExtensionInFilter, no match", FindExtensionMiss},
    {"FindFilterByIndex, last", FindFilterLast},
    {"NamesExtendedType, no match", NamesExtendedMiss},
    {"DefaultExtension, last", DefaultExtensionLast},
};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];

using Clock = std::chrono::steady_clock;

// Nanoseconds per call of `walk`, over `calls` calls.
double TimeBatch(Walk walk, const Subject& s, long calls) {
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) {
        Subject each = s;
        each.list = Launder(s.list);
        Keep(walk(each));
    }
    const auto end = Clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() /
           static_cast<double>(calls);
}

// Enough calls for a batch of at least `minNs` nanoseconds.
long Calibrate(Walk walk, const Subject& s, double minNs) {
    long calls = 1;
    while (calls < (1L << 30)) {
        const double perCall = TimeBatch(walk, s, calls);
        if (perCall * static_cast<double>(calls) >= minNs) break;
        calls *= 2;
    }
    return calls;
}

// Each walk must do what it is timed for: walk the whole list.
bool CheckWalks(const Subject& s) {
    const std::string last = ".f" + std::to_string(s.pairs - 1);
    const std::string lastExt = "f" + std::to_string(s.pairs - 1);
    const char* defExt = imagesave::DefaultExtension(s.list, s.pairs - 1, s.lead);
    return imagesave::FindExtensionInFilter(s.list, last.c_str(), s.lead) == s.pairs - 1 &&
           imagesave::FindExtensionInFilter(s.list, ".none", s.lead) == 0 &&
           last == imagesave::FindFilterByIndex(s.list, s.pairs - 1, s.lead) &&
           !imagesave::NamesExtendedType(s.list, s.lead) && defExt != nullptr && lastExt == defExt;
}

std::string CpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 10, "model name") == 0) {
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) return line.substr(colon + 2);
        }
    }
    return "unknown CPU";
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 7 : 25;
    const double batchNs = quick ? 2e5 : 1e6;
    const int sizes[] = {10, 100, 1000, 10000, 100000};
    struct CodePage {
        const char* name;
        LeadByteFn lead;
    };
    // In code page 932 the walks step by characters through a lead-byte test, as they do in a
    // double-byte code page on Windows.
    const CodePage codePages[] = {{"single-byte", nullptr},
                                  {"932 (double-byte)", coretest::Cp932Lead}};

    std::printf("### Filter-list walks, native\n\n");
    std::printf(
        "%s; g++ %s -O2, no sanitizers. Nanoseconds per byte of the list, median of %d "
        "batches of at least %.1f ms; in brackets the ratio to the strlen pass over the "
        "same list.\n\n",
        CpuName().c_str(), __VERSION__, rounds, batchNs / 1e6);

    std::printf("| code page | pairs | bytes |");
    for (const Column& c : kColumns) std::printf(" %s |", c.title);
    std::printf("\n|---|--:|--:|");
    for (int i = 0; i < kColumnCount; ++i) std::printf("--:|");
    std::printf("\n");

    int status = 0;
    for (const CodePage& cp : codePages) {
        for (int pairs : sizes) {
            // Entries such as "Image format 12 (*.f12)" / "*.f12" only.
            const std::string list = benchlists::NulFilter(benchlists::HostFilter(pairs, 0));
            const Subject s{list.data(), pairs, cp.lead};
            if (!CheckWalks(s)) {
                std::fprintf(
                    stderr, "filter_walk_bench: a walk over %d pairs gave a wrong answer\n", pairs);
                status = 1;
                continue;
            }
            long calls[kColumnCount];
            for (int i = 0; i < kColumnCount; ++i)
                calls[i] = Calibrate(kColumns[i].walk, s, batchNs);
            std::vector<double> samples[kColumnCount];
            for (int r = 0; r < rounds; ++r) {
                for (int i = 0; i < kColumnCount; ++i) {
                    samples[i].push_back(TimeBatch(kColumns[i].walk, s, calls[i]));
                }
            }
            const double bytes = static_cast<double>(list.size());
            const double base = Median(samples[0]) / bytes;
            std::printf("| %s | %d | %zu | %.3f |", cp.name, pairs, list.size(), base);
            for (int i = 1; i < kColumnCount; ++i) {
                const double perByte = Median(samples[i]) / bytes;
                std::printf(" %.3f (%.2f) |", perByte, perByte / base);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return status;
}
