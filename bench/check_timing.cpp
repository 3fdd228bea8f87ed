// Times vorn::check beside a whole run of the same program, in-process, in one
// invocation: `vorn_check_timing DIRECTORY [REPEAT]` compiles DIRECTORY/prog.hll
// REPEAT times (default 20) each way and prints the best wall time of each.
// bench/check_timing builds it and runs it on the generated benchmark program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "driver/check.h"
#include "driver/run.h"
#include "platform/memory.h"

namespace {

double best_milliseconds(int repeat, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: vorn_check_timing DIRECTORY [REPEAT]\n", stderr);
        return 2;
    }
    const int repeat = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    // The heap as vornc and vornc-lsp keep it, so the repeats measure the work
    // and not the system mapping fresh pages for each one.
    vorn::platform::keep_freed_memory_for_reuse();
    vorn::platform::Environment environment;
    environment.working_directory = argv[1];
    const std::time_t epoch = 0;
    gmtime_r(&epoch, &environment.start_time);

    vorn::CheckResult result;
    const double check_ms = best_milliseconds(repeat, [&] { result = vorn::check("prog", environment); });
    if (result.errors > 0 || result.stopped) {
        std::fprintf(stderr, "the program does not check cleanly: %d errors\n", result.errors);
        return 1;
    }
    const double run_ms = best_milliseconds(repeat, [&] { vorn::run("prog", environment); });
    std::printf("check %.2f ms   whole run %.2f ms   (best of %d; %zu diagnostics, %zu symbols, %zu references)\n",
                check_ms, run_ms, repeat, result.diagnostics.size(), result.symbols.size(),
                result.references.size());
    return 0;
}
