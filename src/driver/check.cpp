#include "driver/check.h"

#include "driver/report_collector.h"
#include "driver/run.h"

namespace vorn {

// A run whose directory reads through the overlay and discards every write,
// with a collector for its reports.
CheckResult check(std::string_view command_line, const platform::Environment& environment,
                  const SourceOverlay& overlay) {
    platform::Environment quiet = environment;
    quiet.terminal_diagnostics = nullptr;
    const platform::Directory directory = platform::Directory::read_only(environment.working_directory, overlay);
    ReportCollector collector;
    run_in(command_line, quiet, directory, &collector);
    return collector.result(directory);
}

}  // namespace vorn
