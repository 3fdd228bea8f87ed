#include "driver/run.h"
#include "driver/run_with_strategy.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "compile/context.h"
#include "driver/statement_loop.h"
#include "output/emission.h"
#include "output/file_names.h"
#include "output/format.h"
#include "output/hllcodes.h"
#include "driver/report_collector.h"
#include "driver/diagnostic_documents.h"
#include "driver/held_reports.h"
#include "driver/program_file.h"
#include "driver/work_beside.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/output_lock.h"
#include "platform/path_names.h"
#include "platform/standard_streams.h"
#include "platform/text_reader.h"
#include "platform/threads.h"
#include "prep/macros.h"
#include "prep/prep.h"

namespace vorn {
namespace {

constexpr const char* log_name = "WINDOWS.TXT";
constexpr const char* ok_status_name = "VORNCOK.TMP";
constexpr const char* error_status_name = "VORNCERR.TMP";
constexpr const char* warning_status_name = "VORNCWRN.TMP";

constexpr const char* no_input_file_text =
    " ERROR: No input file name.\n\n"
    " >> Usage: VORNC filename(.hll)\n\n"
    "       filename:\n"
    "          The name of the VORN source file.  The (.hll)\n"
    "          is assumed if an extension is not specified.\n\n";

// Words are separated by runs of blanks, commas, TABs and newlines.
std::vector<std::string> split_command_line(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == ',' || c == '\t' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The driver's fatal stops: the log says "ERROR: what!", as the language writes them.
EarlyEnd fatal_stop(const std::string& what, std::string reason = {}) {
    return EarlyEnd::fatal_stop({"\n ERROR: " + what + "!\n\n", what}, std::move(reason));
}

std::string lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class Run {
public:
    Run(const platform::Environment& environment, Strategy strategy, const platform::Directory& directory,
        ReportCollector* collector)
        : environment_(environment), strategy_(strategy), directory_(directory), collector_(collector) {}

    int execute(std::string_view command_line) {
        // Held until the run has left its status files, the last of its writes.
        const std::optional<platform::OutputLock> lock = lock_outputs();
        if (lock && lock->state() == platform::OutputLock::State::busy) {
            complain(format("vornc: gave up after %g seconds: another run in %s still holds %s and the status "
                            "files; this run wrote nothing\n",
                            std::chrono::duration<double>(environment_.output_lock_wait).count(),
                            platform::utf8_from_path(directory_.root()).c_str(), log_name));
            return -1;
        }
        for (const char* name : {error_status_name, warning_status_name, ok_status_name}) directory_.remove(name);
        // The log is emptied now and written at the end through the same file.
        std::error_code error;
        log_file_ = directory_.create(log_name, error);
        if (!log_file_) {
            complain(format("vornc: cannot create the log file %s in %s: %s\n", log_name,
                            platform::utf8_from_path(environment_.working_directory).c_str(),
                            error.message().c_str()));
            return -1;
        }
        log_ += "\n Brenmoor, Inc.";
        log_ += format("\n Zr6 VORN Compiler, Version %4.3f\n\n",
                       DownloadFile::major_version + DownloadFile::minor_version * 0.001);
        log_ += "----------------------------------\n\n";
        try {
            compile(split_command_line(command_line));
        } catch (const EarlyEnd& end) {
            end_early(end);
        } catch (const std::bad_alloc&) {
            temporary_.reset();  // it may hold the largest text a run keeps, so that the rest can still be written
            end_early(EarlyEnd::out_of_memory());
        } catch (const platform::UnreadableText& failure) {
            end_early(EarlyEnd::read_failure(names_->temporary, failure.code()));
        }
        finish();
        return exit_status_;
    }

private:
    // Every run of a folder writes the same log and status files, and two
    // programs may share a base name (big.hll, big.alt): a run holds the
    // folder's lock before it deletes the status files, so another run waits
    // for it. A run whose writes go nowhere (a check) takes none.
    std::optional<platform::OutputLock> lock_outputs() {
        if (directory_.writes_discarded()) return std::nullopt;
        platform::OutputLock lock = platform::OutputLock::take(directory_.root(), directory_.path_of(log_name),
                                                               environment_.output_lock_wait);
        if (lock.state() == platform::OutputLock::State::unavailable)
            complain(format("vornc: note: the outputs in %s are not locked against other runs: %s\n",
                            platform::utf8_from_path(directory_.root()).c_str(), lock.error().message().c_str()));
        return lock;
    }

    void compile(const std::vector<std::string>& words) {
        if (words.empty()) throw EarlyEnd::fatal_stop({no_input_file_text, "No input file name"});
        Options options;
        options.settings = environment_.settings;
        options.strategy = strategy_;
        options.cancel = environment_.cancel;
        for (size_t i = 1; i < words.size(); ++i) take_switch(words[i], options);

        ProgramFile source = open_files(words[0]);
        if (!prepares_beside(source) || !prepare_beside_pass_1(source, options))
            prepare_before_pass_1(source, options);
        Context& context = *context_;
        const platform::StoredText& program = *temporary_;
        if (collector_) {
            collector_->compiling(program, context);
            if (collector_->collects_symbols()) context.scanner.label_uses = &collector_->label_uses;
        }
        run_pass_2(context, program);
        check_program_end(context.diagnostics, context.records.end_counts());
        context.diagnostics.write_summary();
        ending_ = context.diagnostics.summary_ending();
    }

    // Both passes read a large prepared program back from the temporary
    // source file, which the text passes write it into and which holds it as
    // an early end leaves it, so that it is not kept in memory while they run
    // (StoredText says where it is kept otherwise).
    void prepare_source(ProgramFile& source, std::string& library_not_read, platform::TextHandOver* hand_over) {
        prep::prepare_source(source,
                             {names_->temporary, names_->scratch, names_->source, environment_.prepared_in_memory_below},
                             directory_, collector_ ? &collector_->lines : nullptr,
                             collector_ ? &collector_->record : nullptr, environment_.cancel, &temporary_,
                             &library_not_read, hand_over);
    }

    // What the run does once the text passes are through.
    void prepared(const ProgramFile& source, const std::string& library_not_read) {
        if (collector_) collector_->program_ends_at(source.end().last_line, source.end().column);
        // A macro library that cannot be read is passed over, as one that is not there.
        if (!library_not_read.empty())
            complain(format("vornc: note: macro library %s not read: %s\n", std::string(prep::macro_library_name).c_str(),
                            library_not_read.c_str()));
        prepared_ = true;
    }

    // The text passes and then pass 1, one after another.
    void prepare_before_pass_1(ProgramFile& source, const Options& options) {
        std::string library_not_read;
        prepare_source(source, library_not_read, nullptr);
        prepared(source, library_not_read);
        Context& context = context_.emplace(options, listing_, log_, download_);
        context.diagnostics.observer = collector_;
        run_pass_1_over(*temporary_, context);
    }

    // A thread beside pays where the text passes and pass 1 take long enough
    // to outweigh its start, and where the text passes run together: one
    // after another, they finish the program only with their last pass.
    bool prepares_beside(const ProgramFile& source) const {
        return environment_.work_beside && platform::threads_available() && source.size_hint() >= pass_1_beside_from &&
               prep::passes_run_together(collector_ ? &collector_->lines : nullptr,
                                         collector_ ? &collector_->record : nullptr);
    }

    // Pass 1 on a thread beside the text passes, compiling the prepared
    // program as they make it; the run then goes on as after the two one
    // after another. (The text passes keep the run's thread, which is busy
    // from the start on; the thread beside is started on another processor,
    // WorkBeside.) Until the join nothing on pass 1's thread touches
    // what the text passes fill (the temporary source file, the collector's
    // map and record): pass 1 writes nothing, and its reports wait. Whatever
    // ends the text passes early ends the run so, and pass 1's work is
    // dropped; when pass 1 ends early, the text passes still finish all their
    // work, as they had before it began. False, having done nothing, when the
    // system starts no thread (at a limit of its resources).
    bool prepare_beside_pass_1(ProgramFile& source, const Options& options) {
        platform::TextHandOver hand_over;
        HeldReports held;
        Context& context = context_.emplace(options, listing_, log_, download_);
        context.diagnostics.observer = collector_ ? &held : nullptr;
        bool abandoned = false;
        std::optional<WorkBeside> pass_1;
        try {
            pass_1.emplace([&] {
                try {
                    context.scanner.start(hand_over);
                    run_pass_1(context);
                } catch (const platform::AbandonedText&) {
                    abandoned = true;
                } catch (...) {
                    hand_over.stop_reading();  // the text passes go on without waiting for it
                    throw;
                }
                hand_over.stop_reading();
            });
        } catch (const std::system_error&) {
            return false;
        }
        std::string library_not_read;
        try {
            prepare_source(source, library_not_read, &hand_over);
            hand_over.abandon();  // nothing once the text ended: pass 1 never waits for more
        } catch (...) {
            hand_over.abandon();
            (void)pass_1->join();
            context_.reset();
            throw;
        }
        const std::exception_ptr pass_1_end = pass_1->join();
        prepared(source, library_not_read);
        if (abandoned) {
            // The pipeline stopped, yet the passes one after another made the
            // whole program: pass 1 compiles that from its start.
            Context& again = context_.emplace(options, listing_, log_, download_);
            again.diagnostics.observer = collector_;
            run_pass_1_over(*temporary_, again);
            return true;
        }
        context.diagnostics.observer = collector_;
        if (collector_) held.hand_on(*collector_);
        if (!pass_1_end) return true;
        try {
            std::rethrow_exception(pass_1_end);
        } catch (const EarlyEnd& end) {
            echo_lines_read(context, end, *temporary_);
            throw;
        }
    }

    // "/turbo" in any case switches TURBO mode on; any other switch is ignored with a warning.
    void take_switch(const std::string& word, Options& options) {
        std::string lowered = lowercase(word);
        if (is_known_switch(lowered)) {
            options.turbo = true;
            log_ += " TURBO Mode is on.\n\n";
        } else {
            std::string warning = format("Invalid input flag '%s' ignored", lowered.c_str());
            log_ += " WARNING: " + warning + "\n\n";
            if (auto error = directory_.write(warning_status_name, ""))
                throw EarlyEnd::write_failure(warning_status_name, error);
            if (collector_) collector_->report_program(Severity::warning, Message::NO_ERROR, warning, ProgramPlace::none);
        }
    }

    // Derives the names, opens the source and creates the listing and download
    // files. The source is read whole at once where someone keeps the reports.
    ProgramFile open_files(const std::string& word) {
        names_ = derive_file_names(word);
        if (!names_) throw fatal_stop(format("File name %s is too long", word.c_str()));
        listing_.set_page_header(names_->source, platform::date_text(environment_.start_time));
        const std::optional<std::filesystem::path> found = directory_.locate(names_->source);
        if (!found) throw program_not_found(names_->source, directory_.why_unreadable(names_->source));
        ProgramFile source(directory_, *found, *names_);
        if (environment_.prepare_for_source) environment_.prepare_for_source(source.size_hint());
        // The passes one after another that keep every symbol read the text whole.
        source.read_ahead(collector_ && collector_->collects_symbols());
        if (collector_) {
            collector_->lines.files.assign(1, directory_.display_name_of_located(*found));
            collector_->program_opened(directory_);
            source.follow_end();
        }
        note_surprising_names(word);
        open_listing();
        open_download();
        return source;
    }

    // The files keep the names the language gives them; when the cut at the first
    // "." falls in a folder's name or leaves no name, standard error says which
    // files the run writes and deletes.
    void note_surprising_names(const std::string& word) {
        const BaseCut cut = base_cut(word);
        if (cut == BaseCut::expected || directory_.writes_discarded()) return;
        complain(format("vornc: note: %s is cut at its first \".\" (%s) to name this run's files: it writes %s and %s "
                        "and deletes %s, %s and %s\n",
                        word.c_str(), cut == BaseCut::in_folder_name ? "in a folder's name" : "leaving no name",
                        names_->download.c_str(), names_->listing.c_str(), names_->temporary.c_str(),
                        names_->scratch.c_str(), names_->reserved.c_str()));
    }

    // Standard error names an output that cannot be created and the system's
    // reason; the log keeps the language's message.
    void open_listing() {
        std::error_code error;
        listing_file_ = directory_.create(names_->listing, error);
        if (!listing_file_)
            throw fatal_stop(format("Cannot open %s as listing file", names_->listing.c_str()),
                             cannot_create(names_->listing, error) + "\n");
        listing_.write_to(&*listing_file_);
    }

    // A download file of an earlier run that cannot be replaced is deleted where
    // the folder allows, so that no old program stands beside a failed run.
    void open_download() {
        std::error_code error;
        download_file_ = directory_.create(names_->download, error);
        if (download_file_) {
            download_.write_to(&*download_file_);
            return;
        }
        std::string reason = cannot_create(names_->download, error);
        std::error_code removal_error;
        switch (directory_.remove_file(names_->download, removal_error)) {
            case platform::Directory::Removal::none_there: break;
            case platform::Directory::Removal::removed: reason += "; the old " + names_->download + " is deleted"; break;
            case platform::Directory::Removal::kept:
                reason += "; the old " + names_->download + " stays, it cannot be deleted: " + removal_error.message();
                break;
        }
        throw fatal_stop(format("Cannot open %s as download file", names_->download.c_str()), reason + "\n");
    }

    static std::string cannot_create(const std::string& name, std::error_code error) {
        return "vornc: cannot create " + name + ": " + error.message();
    }

    // Pass 1, over the program the scanner was started on, lists only the echo
    // of the lines it reads, which pass 2 replaces; so it reads silently, and
    // an early end echoes the lines read so far (echo_lines_read). It writes
    // nothing to the listing or the download file: pass 2 finds both as they
    // were created, empty.
    static void run_pass_1(Context& context) {
        context.pass = Pass::one;
        context.diagnostics.silent = true;
        context.scanner.echo = false;
        context.scanner.keep_piece_sizes(true);
        context.instruction_counter = 1;
        run_statement_loop(context);
    }

    // Pass 1 over the stored program.
    static void run_pass_1_over(const platform::StoredText& program, Context& context) {
        context.scanner.start(program);
        try {
            run_pass_1(context);
        } catch (const EarlyEnd& end) {
            echo_lines_read(context, end, program);
            throw;
        }
    }

    // The echo of the lines pass 1 read before its early end, read again from the stored program.
    static void echo_lines_read(Context& context, const EarlyEnd& end, const platform::StoredText& program) {
        if (end.was_cancelled()) return;
        const int32_t lines_read = context.scanner.source_line_number;
        context.scanner.start(program);
        context.scanner.echo_lines(lines_read);
    }

    void run_pass_2(Context& context, const platform::StoredText& program) {
        context.pass = Pass::two;
        context.diagnostics.silent = false;
        context.plc_section = false;
        context.diagnostics.errors = context.diagnostics.warnings = 0;
        context.scanner.keep_piece_sizes(false);
        context.scanner.start(program);
        context.scanner.echo = strategy_.build_outputs;
        context.scanner.label_names = context.records.label_names();
        listing_.restart();
        context.records.restart_counts();
        download_.restart();

        context.instruction_counter = 1;
        Instruction plc_entry;
        plc_entry.start(hllcode::plc_entry);
        plc_entry.append(context.records.plc_start_index);
        if (strategy_.build_outputs) emit_instruction(plc_entry, listing_, download_);

        run_statement_loop(context);
        // Every instruction reaches the file under the zero header before the
        // final header replaces it, so a failing write never leaves the final
        // count and checksum over a cut stream.
        download_.flush();
        download_header_final_ = true;
        download_.rewrite_header(download_.instruction_count());
    }

    // Takes in how the run ends early: its message, its status files and exit
    // status, added to what an earlier end left. Of the writes that fail, the
    // first is reported; the run is aborted already when more follow.
    void end_early(const EarlyEnd& end) {
        const bool write_failure = !end.failed_file().empty();
        if (write_failure && names_ && end.failed_file() == names_->download && download_header_final_)
            remove_download_ = true;
        if (write_failure && write_failed_) return;
        write_failed_ = write_failed_ || write_failure;
        if (!end.complaint().empty()) {
            complain(end.complaint());
        } else {
            if (!end.reason().empty()) complain(end.reason());
            if (collector_ && !end.stop_text().empty()) collector_->report_stop(end.stop_text(), end.stop_place());
        }
        if (collector_ && end.was_cancelled()) collector_->cancelled();
        log_ += end.log_text();
        ending_.error_status |= end.ending().error_status;
        ending_.warning_status |= end.ending().warning_status;
        ending_.ok_status |= end.ending().ok_status;
        ending_.delete_temporary_files |= end.ending().delete_temporary_files;
        if (end.exit_status() != 0) exit_status_ = end.exit_status();
    }

    void check_write(std::string_view name, std::error_code error) {
        if (error) end_early(EarlyEnd::write_failure(name, error));
    }

    // Closes every output: writes what is open, removes the temporaries when the
    // run reached its summary (otherwise the temporary source file keeps the
    // prepared program once there is one), writes the log and leaves the status
    // files, last, so that they are there only once everything else is.
    void finish() {
        if (auto failure = close_output(listing_, listing_file_)) end_early(*failure);
        // As where it cannot be created, no old program stands beside the failed run.
        const bool old_download_kept = download_file_ && download_file_->kept_old_contents();
        if (auto failure = close_output(download_, download_file_)) end_early(*failure);
        if (remove_download_ || old_download_kept) directory_.remove(names_->download);
        close_temporary();
        if (names_ && ending_.delete_temporary_files) {
            directory_.remove(names_->temporary);
            directory_.remove(names_->reserved);
        }
        check_write(log_name, write_log());
        leave_status_files();
    }

    // The prepared program stands in the temporary source file already, unless
    // it was kept in memory: then it is written there when the run keeps the file.
    void close_temporary() {
        if (!temporary_) return;
        if (const std::optional<std::string_view> text = temporary_->in_memory();
            text && prepared_ && !ending_.delete_temporary_files)
            check_write(names_->temporary, directory_.write(names_->temporary, *text));
        check_write(names_->temporary, temporary_->close());
        temporary_.reset();
    }

    // Writes the log into the file emptied at the start and closes it.
    std::error_code write_log() {
        std::error_code error = log_file_->append(log_);
        const std::error_code closing = log_file_->close();
        log_file_.reset();
        return error ? error : closing;
    }

    // A status file that cannot be created aborts the run, which may then want
    // status files it did not want before; the log is written again to hold the message.
    void leave_status_files() {
        const bool aborted_before = write_failed_;
        create_status_files();
        if (write_failed_ && !aborted_before) {
            (void)directory_.write(log_name, log_);
            create_status_files();
        }
    }

    void create_status_files() {
        if (ending_.error_status) check_write(error_status_name, directory_.write(error_status_name, ""));
        if (ending_.warning_status) check_write(warning_status_name, directory_.write(warning_status_name, ""));
        if (ending_.ok_status) check_write(ok_status_name, directory_.write(ok_status_name, ""));
    }

    // Writes what the output holds and closes its file; the failure, if any.
    template <class Output>
    static std::optional<EarlyEnd> close_output(Output& output, std::optional<platform::OutputFile>& file) {
        std::optional<EarlyEnd> failure;
        try {
            output.flush();
        } catch (const EarlyEnd& end) {
            failure = end;
        }
        output.write_to(nullptr);
        if (file) {
            const std::error_code error = file->close();
            if (error && !failure) failure = EarlyEnd::write_failure(file->name(), error);
            file.reset();
        }
        return failure;
    }

    void complain(std::string_view text) {
        if (environment_.standard_error)
            *environment_.standard_error << text << std::flush;
        else
            platform::standard_error_stream() << text << std::flush;
    }

    const platform::Environment& environment_;
    Strategy strategy_;
    const platform::Directory& directory_;
    ReportCollector* collector_;  // gets every report for people to read; null when nobody will
    std::string log_;
    Listing listing_;
    DownloadFile download_;
    std::optional<FileNames> names_;
    std::optional<platform::StoredText> temporary_;  // the temporary source file, once it is created
    bool prepared_ = false;  // the temporary source file holds the prepared program
    std::optional<platform::OutputFile> log_file_;       // from the start until the log is written
    std::optional<platform::OutputFile> listing_file_;   // while the listing is open
    std::optional<platform::OutputFile> download_file_;  // while the download file is open
    std::optional<Context> context_;                     // once the text passes are through
    Ending ending_;                      // what the run leaves behind, as far as it is decided
    int exit_status_ = 0;
    bool write_failed_ = false;          // a write failed and aborted the run
    bool download_header_final_ = false; // the final header has been handed to the download file
    bool remove_download_ = false;       // its header may claim more than the file holds
};

int run_with(std::string_view command_line, const platform::Environment& environment,
             const platform::Directory& directory, ReportCollector* collector, Strategy strategy) {
    const int status = Run(environment, strategy, directory, collector).execute(command_line);
    if (collector) collector->finished();
    return status;
}

}  // namespace

bool is_known_switch(std::string_view word) { return lowercase(std::string(word)) == "/turbo"; }

int run_in(std::string_view command_line, const platform::Environment& environment,
           const platform::Directory& directory, ReportCollector* collector) {
    // Where every write goes nowhere (a check), the listing and download file are not built.
    return run_with(command_line, environment, directory, collector,
                    Strategy{.build_outputs = !directory.writes_discarded() || directory.writes_kept()});
}

int run(std::string_view command_line, const platform::Environment& environment) {
    return run_with_strategy(command_line, environment, Strategy{});
}

int run_with_strategy(std::string_view command_line, const platform::Environment& environment, Strategy strategy) {
    platform::Directory directory(environment.working_directory, environment.write_fault);
    if (environment.work_beside && platform::threads_available()) directory.empty_files_beside();
    if (!environment.terminal_diagnostics) return run_with(command_line, environment, directory, nullptr, strategy);
    ReportCollector collector(CollectedPositions::reports_only);
    const int status = run_with(command_line, environment, directory, &collector, strategy);
    const CheckResult result = collector.result(directory);
    const CheckedProgram program{result, directory};
    write_diagnostics(*environment.terminal_diagnostics, std::span(&program, 1), environment.diagnostics_format,
                      {.colour = environment.terminal_colour, .summary = collector.summary_reached()});
    return status;
}

}  // namespace vorn
