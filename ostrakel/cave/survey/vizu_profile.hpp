// A surveyed cave: stations joined by legs, with features, sharing terms and time stamps.
#pragma once

#include "ostrakel/caveplan/vizu_profile_kinds.hpp"
#include "ostrakel/caveplan/vizu_provenance.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// A new random version-4 UUID: 36 characters, lower case.
std::string vizuUUID();
/// Wall-clock milliseconds since 1970, rounded halves away from zero.
std::int64_t vizuNowMs();

/// Where a profile came from; `shared` is another user's profile received from the server.
enum class VizuProfileSource { manual, csv, survex, therion, compass, shared, walls };
enum class VizuVisibility { mine, shared };
enum class VizuLineStatus { laid, explored, primary };
/// Water flows from the leg's `from` station toward its `to` station, or back.
enum class VizuFlowDir { fromTo, toFrom };
enum class VizuFlowStrength { weak, medium, strong };

/// 1.25, 1.5 or 2.
double factor(VizuFlowStrength strength);

struct VizuFeature {
    VizuFeatureKind kind;
    std::string name{};
    std::optional<VizuFlowDir> flow{};
    std::optional<VizuFlowStrength> strength{};
    std::optional<double> depthM{};
    std::string note{};
    std::optional<std::string> towardId{}; ///< the station the feature points toward

    bool operator==(const VizuFeature&) const = default;
};

struct VizuStation {
    std::string id; ///< unique within its profile; legs refer to it
    std::string name{};
    double depthM = 0;                 ///< positive down; a placeholder when `depthKnown` is false
    std::optional<double> distanceM{}; ///< from the entrance along the line
    std::optional<double> x{};         ///< east of the survey's origin
    std::optional<double> y{};         ///< north
    std::optional<double> z{};         ///< up
    bool entrance = false;
    std::vector<VizuFeature> features{};
    std::string note{};
    bool depthKnown = true;

    /// The name when not blank; else the entry text for an entrance, "T" + id for an id of ASCII
    /// digits, "" for an auxiliary "jump-" point, else the id.
    std::string label() const;

    bool operator==(const VizuStation&) const = default;
};

struct VizuLeg {
    std::string from;
    std::string to;
    double lengthM;
    std::string line{}; ///< legs of one line share the name
    VizuLegKind kind = VizuLegKind::line;
    std::optional<VizuSide> side{};
    std::vector<VizuFeature> features{};
    VizuLineStatus status = VizuLineStatus::laid;
    bool proposed = false; ///< a proposed connection, not a surveyed one
    /// Surveyed above ground (between entrances, to a surface fix): part of the network, never
    /// counted as distance swum.
    bool surface = false;

    bool operator==(const VizuLeg&) const = default;
};

struct VizuProfile {
    std::string id = vizuUUID();
    std::int64_t version = 1;
    std::optional<std::string> siteId{};
    std::string siteName{};
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    std::string name{};
    std::vector<VizuStation> stations{};
    std::vector<VizuLeg> legs{};
    VizuProfileSource source = VizuProfileSource::manual;
    std::string fileName{}; ///< the survey file it was read from
    std::string licence{};
    std::string author{};
    std::string surveyDate{};
    VizuVisibility visibility = VizuVisibility::mine;
    bool licenceConfirmed = false;
    std::optional<std::string> sharedId{}; ///< the shared copy on the account server
    std::string notes{};
    std::int64_t createdAt = vizuNowMs();
    std::int64_t updatedAt = vizuNowMs();
    std::optional<VizuProvenance> provenance{};

    /// The first station with this id; nothing for no id or an unknown one.
    const VizuStation* station(const std::optional<std::string>& stationId) const;

    /// Nothing for a profile fit to be stored, shared or planned over; otherwise the catalogue
    /// text of its first problem.
    std::optional<std::string> validationError() const;
    /// The same kept as a catalogue text with its arguments, so that it reads in the language
    /// and units it is shown in.
    std::optional<WarningArg> validationProblem() const;

    bool operator==(const VizuProfile&) const = default;
};

/// Every field is written ("siteId", "latitude", "longitude", "sharedId", "provenance" and the
/// optional fields of stations, legs and features only when present; "depthKnown" only when
/// false; a leg's "status" only when not laid, "proposed" and "surface" only when true). A real
/// that is not finite throws `EncodingError`.
nlohmann::ordered_json toJson(const VizuProfile& profile);
/// Unknown keys are ignored and scalars of the wrong kind take their defaults (a missing "id" a
/// fresh one, missing time stamps 0). A station, leg or feature that cannot be read, a list that
/// is not a list, a bad "provenance" or a value that is not an object throws `DecodingError`, so
/// that the store holds the record as it stands instead of saving it back emptied.
VizuProfile fromJson(const nlohmann::json& json, std::type_identity<VizuProfile>);

template <> struct RawEnum<VizuProfileSource> {
    static constexpr std::array cases{
        std::pair{VizuProfileSource::manual, std::string_view{"manual"}},
        std::pair{VizuProfileSource::csv, std::string_view{"csv"}},
        std::pair{VizuProfileSource::survex, std::string_view{"survex"}},
        std::pair{VizuProfileSource::therion, std::string_view{"therion"}},
        std::pair{VizuProfileSource::compass, std::string_view{"compass"}},
        std::pair{VizuProfileSource::shared, std::string_view{"shared"}},
        std::pair{VizuProfileSource::walls, std::string_view{"walls"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuVisibility> {
    static constexpr std::array cases{
        std::pair{VizuVisibility::mine, std::string_view{"mine"}},
        std::pair{VizuVisibility::shared, std::string_view{"shared"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuLineStatus> {
    static constexpr std::array cases{
        std::pair{VizuLineStatus::laid, std::string_view{"laid"}},
        std::pair{VizuLineStatus::explored, std::string_view{"explored"}},
        std::pair{VizuLineStatus::primary, std::string_view{"primary"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuFlowDir> {
    static constexpr std::array cases{
        std::pair{VizuFlowDir::fromTo, std::string_view{"fromTo"}},
        std::pair{VizuFlowDir::toFrom, std::string_view{"toFrom"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuFlowStrength> {
    static constexpr std::array cases{
        std::pair{VizuFlowStrength::weak, std::string_view{"weak"}},
        std::pair{VizuFlowStrength::medium, std::string_view{"medium"}},
        std::pair{VizuFlowStrength::strong, std::string_view{"strong"}},
    };
    static constexpr bool enumerable = true;
};

/// A surveyed cave in the form of its own reader and writer.
template <> struct RecordCoding<VizuProfile> {
    static VizuProfile decode(const nlohmann::json& json);
    static void encode(const VizuProfile& profile, nlohmann::json& out);
};

} // namespace ostrakel

// Hashes combine every stored field in declaration order; -0 hashes as 0.
template <> struct std::hash<ostrakel::VizuFeature> {
    std::size_t operator()(const ostrakel::VizuFeature& feature) const noexcept;
};
template <> struct std::hash<ostrakel::VizuStation> {
    std::size_t operator()(const ostrakel::VizuStation& station) const noexcept;
};
template <> struct std::hash<ostrakel::VizuLeg> {
    std::size_t operator()(const ostrakel::VizuLeg& leg) const noexcept;
};
template <> struct std::hash<ostrakel::VizuProfile> {
    std::size_t operator()(const ostrakel::VizuProfile& profile) const noexcept;
};
