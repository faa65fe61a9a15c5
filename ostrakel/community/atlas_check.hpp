// One finding of the contribution rules, and whether a set of findings allows submitting.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <string>
#include <vector>

namespace ostrakel {

struct AtlasCheck {
    std::string code;
    std::string severity; ///< "block", "conflict", "hold" or "info"
    std::string ref;      ///< empty for the whole contribution, else the element's name

    AnyJSON toJSON() const;
    /// The finding as a line for the user; the ref follows in brackets unless it names a file
    /// not yet uploaded ("local:...").
    std::string message() const;

    friend bool operator==(const AtlasCheck&, const AtlasCheck&) = default;
};

namespace AtlasChecks {

/// No finding blocks.
bool canSubmit(const std::vector<AtlasCheck>& checks);

/// The object elements of an array of findings, in order: a non-text "code" or "ref" reads as
/// empty, a non-text "severity" as "info"; other elements are skipped. Empty for anything but
/// an array.
std::vector<AtlasCheck> read(const AnyJSON* checks);

} // namespace AtlasChecks

} // namespace ostrakel
