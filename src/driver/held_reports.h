// The reports a pass makes while nobody may be handed them yet (pass 1 while
// the text passes run beside it, which fill what the reader of the reports
// looks at), held in order and handed on later, or dropped with the pass.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output/report_observer.h"

namespace vorn {

class HeldReports final : public ReportObserver {
public:
    void report(Severity severity, Message message, std::string_view text, const SourcePosition& at,
                std::optional<AcceptedRange> accepted) override {
        held_.push_back([=, text = std::string(text), line = std::string(at.line)](ReportObserver& observer) {
            observer.report(severity, message, text, {at.column, line, at.line_number}, accepted);
        });
    }
    void report_program(Severity severity, Message message, std::string_view text, ProgramPlace place) override {
        held_.push_back([=, text = std::string(text)](ReportObserver& observer) {
            observer.report_program(severity, message, text, place);
        });
    }
    void summary(int32_t errors, int32_t warnings) override {
        held_.push_back([=](ReportObserver& observer) { observer.summary(errors, warnings); });
    }

    // Hands the reports held so far on to `observer`, in the order they were made.
    void hand_on(ReportObserver& observer) {
        for (const auto& hand_on_one : held_) hand_on_one(observer);
        held_.clear();
    }

private:
    std::vector<std::function<void(ReportObserver&)>> held_;
};

}  // namespace vorn
