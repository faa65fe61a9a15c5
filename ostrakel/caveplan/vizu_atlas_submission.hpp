// One of the signed-in user's submissions of a surveyed cave to the community atlas.
#pragma once

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ostrakel::VizuAtlasSubmit {

/// Where a submission stands in review.
enum class State { pending, approved, rejected, takedown, unknown };

/// The state named by a text, matched exactly; `unknown` for any other text.
State stateOf(std::string_view text);

struct Submission {
    std::string id;
    std::string state = "pending"; ///< the server's text, kept as sent
    std::string name{};
    std::string siteName{};
    std::string licence{};
    std::int64_t stations = 0;
    bool hasPhoto = false;
    std::optional<std::string> vizuId{}; ///< the published cave, once there is one
    std::string reason{};                ///< the moderator's reason
    std::int64_t createdAt = 0;          ///< the server's stamps, in its own unit
    std::int64_t updatedAt = 0;

    State status() const { return stateOf(state); }

    friend bool operator==(const Submission&, const Submission&) = default;
};

/// The words for where a submission stands, in the interface language: the moderator's reason
/// (a dash when blank) goes with a refusal or a takedown; a state this version does not know
/// shows as the server sent it.
std::string statusText(const Submission& submission);

/// One key per field, "vizuId" left out when absent.
nlohmann::ordered_json toJson(const Submission& submission);
/// "id" required as a text; every other key missing, null or of another kind takes its
/// default. Throws `DecodingError` when the value is not an object or has no text "id".
Submission fromJson(const nlohmann::json& json, std::type_identity<Submission>);

} // namespace ostrakel::VizuAtlasSubmit

namespace ostrakel {

template <> struct RawEnum<VizuAtlasSubmit::State> {
    static constexpr std::array cases{
        std::pair{VizuAtlasSubmit::State::pending, std::string_view{"pending"}},
        std::pair{VizuAtlasSubmit::State::approved, std::string_view{"approved"}},
        std::pair{VizuAtlasSubmit::State::rejected, std::string_view{"rejected"}},
        std::pair{VizuAtlasSubmit::State::takedown, std::string_view{"takedown"}},
        std::pair{VizuAtlasSubmit::State::unknown, std::string_view{"unknown"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
