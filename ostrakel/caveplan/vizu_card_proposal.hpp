// One of the signed-in user's proposals of a new cave card or of a change to a card.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// Proposals exist only as read from a reply.
struct VizuCardProposal {
    std::int64_t id = 0; ///< the server's identifier; the proposal's identity in lists
    std::string cardId{};
    std::string kind{};  ///< "edit" for a change to an existing card; kept as sent
    std::string state{}; ///< "approved", "rejected", anything else while waiting; kept as sent
    std::string reason{};
    std::int64_t createdAt = 0; ///< milliseconds since 1970
    std::optional<std::int64_t> decidedAt{};
    std::string name{};
    std::vector<std::string> fields{}; ///< facts an edit changes, in the server's order

    friend bool operator==(const VizuCardProposal&, const VizuCardProposal&) = default;
};

nlohmann::ordered_json toJson(const VizuCardProposal& proposal);
/// Every key read tolerantly as in a card; any JSON object reads. Throws `DecodingError` when
/// the value is not an object.
VizuCardProposal fromJson(const nlohmann::json& json, std::type_identity<VizuCardProposal>);

} // namespace ostrakel
