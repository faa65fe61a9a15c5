// A new log entry waiting in the log editor.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/util/uuid.hpp"

namespace trevanor {

struct LogDraft {
    ostrakel::Uuid id = ostrakel::Uuid::random();
    ostrakel::DiveLogEntry entry;
    bool fromPlan = false; ///< drafted from the open plan
    bool operator==(const LogDraft&) const = default;
};

} // namespace trevanor
