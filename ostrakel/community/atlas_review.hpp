// Whether a reviewer may accept a contribution now, with the reasons that stand in the way.
#pragma once

#include "ostrakel/community/atlas_check.hpp"
#include "ostrakel/util/any_json.hpp"

#include <string>
#include <vector>

namespace ostrakel::AtlasChecks {

struct Acceptance {
    bool ok = false;
    std::vector<std::string> reasons; ///< distinct codes in text order; empty exactly when ok

    friend bool operator==(const Acceptance&, const Acceptance&) = default;
};

/// Members missing or of the wrong kind count as absent; never throws.
Acceptance canAccept(const AnyJSON::Object& contribution, const std::vector<AtlasCheck>& checks,
                     const AnyJSON::Object& reviewer,
                     const std::vector<AnyJSON::Object>& resolutions, bool acceptNumeric);

} // namespace ostrakel::AtlasChecks
