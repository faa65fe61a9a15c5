// What one certification card stands for: its levels, grant, instructor rating and unit.
#pragma once

#include "ostrakel/cert/cert_grant.hpp"
#include "ostrakel/cert/diver_certification.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct CardReading {
    std::string cardId;              ///< the card's id, lower-case hyphenated
    std::vector<std::string> levels; ///< level keys, each once, in the order found
    std::optional<std::string> unit; ///< the rebreather unit the card names
    bool instructor = false;
    CertGrant grant;
    bool manual = false;  ///< the levels come from the diver's override
    bool neutral = false; ///< a known course that is no diving level

    bool grants() const { return !levels.empty() || instructor; }
    bool recognized() const { return grants() || neutral; }

    friend bool operator==(const CardReading&, const CardReading&) = default;
};

namespace CertificationRules {

/// The override value of a card the diver does not want counted.
inline constexpr std::string_view ignore = "none";

/// The agency key of a card; for `other` found in the typed agency name, else "other".
std::string agencyKey(const DiverCertification& card);

/// Reads a card: the override when it names a level of the table, else the level text.
CardReading read(const DiverCertification& card);

} // namespace CertificationRules

} // namespace ostrakel
