/*
 * Builds two optional one-line notes from a log entry, each a looked-up heading, a colon and the
 * labels found. Both functions give nothing rather than a bare heading, so a caller can leave the
 * whole line out.
 */
#include "ostrakel/divelog/cylinder_log_text.hpp"

#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/cylinder_text.hpp"

#include <vector>

namespace ostrakel::CylinderLogText {

std::optional<std::string> undersuit(const DiveLogEntry& entry, bool catalogueOn) {
    if (!catalogueOn || entry.suit != SuitType::dry) {
        return std::nullopt;
    }
    auto label = Undersuit::label(entry.undersuitKind, entry.undersuitName);
    if (!label) {
        return std::nullopt;
    }
    std::string out = Cylinders::text("UNDER");
    out += ": ";
    out += *label;
    return out;
}

std::optional<std::string> models(const DiveLogEntry& entry, bool catalogueOn) {
    if (!catalogueOn) {
        return std::nullopt;
    }
    std::string joined;
    for (const auto& cylinder : entry.cylinders) {
        if (auto label = Cylinders::label(cylinder.body)) {
            // The separator waits for something to separate, so unlabelled cylinders leave no gap:
            // labels A, none and B give "A + B".
            if (!joined.empty()) {
                joined += " + ";
            }
            joined += *label;
        }
    }
    if (joined.empty()) {
        return std::nullopt;
    }
    std::string out = Cylinders::text("LOG_MODELS");
    out += ": ";
    out += joined;
    return out;
}

} // namespace ostrakel::CylinderLogText
