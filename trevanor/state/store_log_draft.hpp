// Log entries drafted from the open plan in the state, reviewed in the log editor and then saved,
// and the breathing rates a logged dive hands back to the planner.
#pragma once

#include "trevanor/state/log_draft.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <optional>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its draft is announced as the state's
/// `Field::logDraft`.
class StoreLogDraft {
public:
    explicit StoreLogDraft(Store& store);

    /// The new entry waiting in the log editor.
    const std::optional<LogDraft>& logDraft() const { return logDraft_; }
    /// Set by the screens: none when the editor closes.
    void setLogDraft(std::optional<LogDraft> draft);
    /// Sets `logDraft` to a draft of the current plan, its run time (none while computing or
    /// after a failed calculation) and its site's name; false with the log switch off or a cave
    /// plan open.
    bool openLogDraftFromPlan(std::optional<double> weightsKg);
    /// A valid entry goes to the front of the log, which is then ordered newest first (stable)
    /// and saved, saying catalogue text 558; an invalid one says catalogue text 15.
    void saveLogDraft(const ostrakel::DiveLogEntry& entry);
    /// Both rates rounded to 0.5 L/min within 5 to 50 into the open plan and the plan defaults,
    /// saved, and said with catalogue text 913. Rates that are not numbers change nothing.
    void useLoggedSAC(double bottom, double deco);

private:
    Store& store_;
    std::optional<LogDraft> logDraft_;
};

} // namespace trevanor
