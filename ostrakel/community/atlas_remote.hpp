// What the atlas contribution service says about one contribution and about itself.
#pragma once

#include "ostrakel/community/atlas_check.hpp"
#include "ostrakel/community/atlas_contribution.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct AtlasRemote {
    std::string id; ///< empty when the reply has none
    std::optional<std::string> clientId{};
    AtlasContribState state = AtlasContribState::draft;
    std::optional<std::string> vizuId{};
    std::string title{};
    std::optional<std::string> kind{};
    std::vector<AtlasCheck> checks{};
    std::optional<std::string> reason{}; ///< never blank

    /// Members of the wrong kind count as absent; never fails. "clientId" and "vizuId" are
    /// looked for at the top first, "title" and "kind" in the nested "contribution" first; the
    /// reason of the last review wins over the top-level one.
    static AtlasRemote from(const AnyJSON::Object& reply);
    friend bool operator==(const AtlasRemote&, const AtlasRemote&) = default;
};

struct AtlasStatus {
    std::string submissions = "off"; ///< "off", "internal" or "public"
    std::int64_t reviewers = 0;
    std::int64_t qualifiedReviewers = 0;

    bool open() const { return submissions == "public"; }
    static AtlasStatus from(const AnyJSON::Object& reply);
    friend bool operator==(const AtlasStatus&, const AtlasStatus&) = default;
};

} // namespace ostrakel
