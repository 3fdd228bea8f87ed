// Microbenchmarks of the compiler's inner loops: the scanner, keyword lookup,
// the controller float, instruction emission, and the whole run in-process.
// All of them work on one program written by bench/generate_program.py.
//
//     vorn_microbench [--benchmark_filter=REGEX] [other Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/run.h"
#include "lex/char_classes.h"
#include "lex/keywords.h"
#include "lex/scanner.h"
#include "output/diagnostics.h"
#include "output/emission.h"
#include "platform/files.h"
#include "prep/prep.h"
#include "stmt/controller_float.h"
#include "support/compile.h"
#include "support/temp_dir.h"

namespace {

constexpr int program_lines = 10'000;

// The sinks a scanner or an emission writes to, as one compiler pass has them.
struct Outputs {
    vorn::Listing listing;
    std::string log;
    vorn::Instruction instruction;
    vorn::DownloadFile download;
    vorn::Diagnostics diagnostics{listing, log, instruction, download};
};

// A scanner over a prepared program as pass 1 reads it: no echo, silent reports.
struct SilentScanner {
    explicit SilentScanner(const std::string& program) {
        outputs.diagnostics.silent = true;
        scanner.echo = false;
        scanner.start(program);
        scanner.next_char();
    }
    Outputs outputs;
    vorn::Scanner scanner{outputs.listing, outputs.diagnostics};
};

// The generated program in its directory, and what the benchmarks take from it.
struct Workload {
    Workload() {
        std::string command = "python3 '" VORN_PROGRAM_GENERATOR "' " + std::to_string(program_lines) + " '" +
                              directory.path().string() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot generate the program: " + command);
        prepare();
        compile_once();
        collect_words();
    }

    // The text the scanner reads: the program after the preparation passes.
    void prepare() {
        vorn::platform::Directory files(directory.path());
        const vorn::prep::PrepFiles names{"prog.TMP", "prog.TM1", "prog.hll"};
        prepared = vorn::prep::prepare_source(files.read_text("prog.hll").value(), names, files);
    }

    // The instructions the program compiles to, for the emission benchmark.
    void compile_once() {
        vorn::testing::CompileOptions options;
        for (const char* name : {"cell.inc", "hll/system.lib"}) options.files[name] = directory.read(name);
        vorn::testing::CompileResult result = vorn::testing::compile_program(directory.read("prog.hll"), options);
        if (result.error_status) throw std::runtime_error("the generated program does not compile cleanly");
        for (const vorn::testing::DecodedInstruction& decoded : result.instructions) {
            vorn::Instruction& instruction = instructions.emplace_back();
            instruction.start(decoded.hllcode);
            for (uint16_t word : decoded.words) instruction.append(word);
        }
    }

    // The words the scanner looks up in the program, each followed by a near miss:
    // the same word with its last letter changed, mostly not a keyword.
    void collect_words() {
        SilentScanner reader(prepared);
        for (reader.scanner.next_token(); reader.scanner.kind != vorn::TokenKind::END_OF_FILE; reader.scanner.next_token()) {
            const std::string_view text = reader.scanner.text;
            if (text.empty() || vorn::char_class(static_cast<unsigned char>(text[0])) != vorn::LETTER) continue;
            words.emplace_back(reader.scanner.word);
            std::string miss(reader.scanner.word);
            miss.back() = miss.back() == 'q' ? 'z' : 'q';
            words.push_back(std::move(miss));
        }
    }

    vorn::testing::TempDir directory;
    std::string prepared;
    std::vector<vorn::Instruction> instructions;
    std::vector<std::string> words;
};

void scan_program(benchmark::State& state, const Workload& workload) {
    int64_t tokens = 0;
    for (auto _ : state) {
        SilentScanner reader(workload.prepared);
        do {
            reader.scanner.next_token();
            ++tokens;
        } while (reader.scanner.kind != vorn::TokenKind::END_OF_FILE);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(workload.prepared.size()));
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}

void find_keywords(benchmark::State& state, const Workload& workload) {
    int64_t found = 0;
    for (auto _ : state)
        for (const std::string& word : workload.words) {
            const vorn::TokenKind code = vorn::find_keyword(word);
            benchmark::DoNotOptimize(code);
            found += code != vorn::TokenKind::NONE;
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(workload.words.size()));
    state.counters["keyword share"] = static_cast<double>(found) /
                                      static_cast<double>(state.iterations() * workload.words.size());
}

// Constants as programs write them: integers, decimal fractions of every scale,
// powers of two, both signs, zero, and values beyond the controller's range.
std::vector<double> varied_doubles() {
    std::mt19937_64 random(6);
    std::uniform_int_distribution<int> integer(-50'000, 50'000), scale(-6, 6), power(-130, 130);
    std::uniform_real_distribution<double> fraction(-1.0, 1.0);
    std::vector<double> values;
    for (int i = 0; i < 1024; ++i) {
        switch (i % 4) {
        case 0: values.push_back(integer(random)); break;
        case 1: values.push_back(fraction(random) * std::pow(10.0, scale(random))); break;
        case 2: values.push_back((i % 8 == 2 ? -1.0 : 1.0) * std::ldexp(1.0, power(random))); break;
        default: values.push_back(i % 64 == 3 ? 0.0 : integer(random) / 1000.0); break;
        }
    }
    return values;
}

void encode_floats(benchmark::State& state) {
    const std::vector<double> values = varied_doubles();
    for (auto _ : state)
        for (double value : values) benchmark::DoNotOptimize(vorn::encode_controller_float(value));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// Emits the program's instructions as pass 2 does, into a listing and download
// file restarted for each round.
void emit_instructions(benchmark::State& state, const Workload& workload) {
    Outputs outputs;
    for (auto _ : state) {
        outputs.listing.restart();
        outputs.download.restart();
        for (const vorn::Instruction& instruction : workload.instructions)
            vorn::emit_instruction(instruction, outputs.listing, outputs.download);
        benchmark::DoNotOptimize(outputs.download.checksum());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(workload.instructions.size()));
}

void run_whole_program(benchmark::State& state, const Workload& workload) {
    vorn::platform::Environment environment;
    environment.working_directory = workload.directory.path();
    std::time_t epoch = 0;
    gmtime_r(&epoch, &environment.start_time);
    for (auto _ : state)
        if (vorn::run("prog", environment) != 0) state.SkipWithError("the run failed");
    state.counters["lines"] = benchmark::Counter(static_cast<double>(state.iterations()) * program_lines,
                                                 benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const Workload workload;
    const auto on_program = std::cref(workload);
    benchmark::RegisterBenchmark("scanner/prepared_program", scan_program, on_program)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("find_keyword/program_words_and_near_misses", find_keywords, on_program)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("encode_controller_float/1024_values", encode_floats)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("emit_instruction/program_instructions", emit_instructions, on_program)
        ->Unit(benchmark::kMicrosecond);
    const std::string run_name = "run/" + std::to_string(program_lines) + "_lines";
    benchmark::RegisterBenchmark(run_name.c_str(), run_whole_program, on_program)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
