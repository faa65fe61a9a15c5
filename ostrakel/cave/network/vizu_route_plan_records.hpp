// What a route plan over a surveyed network asks the diver and offers: questions, stage offers,
// the cylinder summary and the gas rows, with their JSON forms.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan_options.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel::VizuRoutePlans {

/// Below this confidence an element read from a map is put to the diver.
inline constexpr double CONF_MIN = 0.7;
/// A position this close (along the leg) to one of its ends is that end station.
inline constexpr double SNAP_M = 1.5;
/// Deepest compiled depth at which the primaries get EAN32 without a gas proposal.
inline constexpr double EAN32_MAX_M = 30;
/// The twinset, or the first sidemount cylinder, that the primary rule writes.
inline constexpr Uuid twinID{Uuid::Bytes{0, 0, 0, 0, 0, 0, 0x40, 0, 0xb0, 0, 0, 0, 0, 0, 0, 1}};
/// The second sidemount cylinder.
inline constexpr Uuid sideID2{Uuid::Bytes{0, 0, 0, 0, 0, 0, 0x40, 0, 0xb0, 0, 0, 0, 0, 0, 0, 2}};

/// Anything put to the diver. The id is built from the element it concerns, so the same
/// situation asks under the same id on every run and an answer finds its question again.
struct Question {
    std::string id{};
    std::int64_t n = 0; ///< display number after numbering
    std::string kind{};
    std::optional<double> x{}; ///< drawing position, network metres
    std::optional<double> y{};
    std::string text{}; ///< rendered in the interface language
    double confidence = 1;
    std::vector<std::string> options{"OPT_ACCEPT", "OPT_FIX"}; ///< route text keys
    bool changesRoute = false;
    bool blocking = false; ///< the plan cannot be calculated before an answer
    bool answered = false;
    std::optional<double> atM{}; ///< metres from the entrance along the route

    bool operator==(const Question&) const = default;
};

struct StageOffer {
    std::string label{}; ///< "S1", "S2" …
    double volumeL = 0;
    double fillBar = 0;
    std::string gas{};
    double dropM = 0;
    double ruleBar = 0;
    std::optional<std::string> landmark{}; ///< kind of the landmark the drop moved to
    std::string text{};

    bool operator==(const StageOffer&) const = default;
};

struct Cylinders {
    VizuPrimaries primaries = VizuPrimaries::twinset;
    std::string primaryText{};
    std::vector<StageOffer> stages{};
    std::string rule{};
    std::string text{};
    bool reachesTarget = false;
    std::string primaryGas{}; ///< empty when none is known
    std::int64_t needed = 0;
    std::int64_t cap = 0;

    bool operator==(const Cylinders&) const = default;
};

struct GasRow {
    std::string name{};
    double startBar = 0;
    double turnBar = 0;
    double exitBar = 0;

    bool operator==(const GasRow&) const = default;
};

/// "x", "y" and "atM" only when present. Reading needs "id", "kind" and "text"; the other keys
/// take their defaults when absent ("x", "y", "atM" also when null); a present value of another
/// kind, or null for the others, throws `DecodingError`.
nlohmann::ordered_json toJson(const Question& question);
Question fromJson(const nlohmann::json& json, std::type_identity<Question>);
/// "landmark" only when present; every other key is required.
nlohmann::ordered_json toJson(const StageOffer& offer);
StageOffer fromJson(const nlohmann::json& json, std::type_identity<StageOffer>);
/// Every key written and required.
nlohmann::ordered_json toJson(const Cylinders& cylinders);
Cylinders fromJson(const nlohmann::json& json, std::type_identity<Cylinders>);
nlohmann::ordered_json toJson(const GasRow& row);
GasRow fromJson(const nlohmann::json& json, std::type_identity<GasRow>);

/// Ordered by distance along the route (questions without one last, ties in the given order),
/// numbered from 1, and marked answered when the diver accepted their id.
std::vector<Question> numbered(std::vector<Question> questions, const Options& options);

} // namespace ostrakel::VizuRoutePlans

template <> struct std::hash<ostrakel::VizuRoutePlans::Question> {
    std::size_t operator()(const ostrakel::VizuRoutePlans::Question& question) const noexcept;
};
