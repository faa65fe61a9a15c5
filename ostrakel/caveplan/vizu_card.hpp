// The community cave card: a shared, moderated description of one underwater cave.
#pragma once

#include "ostrakel/caveplan/vizu_rules.hpp"
#include "ostrakel/caveplan/vizu_water.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

enum class VizuEntryType { cenote, spring, sinkhole, sump, seaVizu, blueHole, lake, mine, other };
enum class VizuCardPointKind {
    tee,
    junction,
    sump,
    restriction,
    halocline,
    airBell,
    room,
    turnPoint,
    lineEnd,
    other,
};
enum class VizuSourceType {
    openPublication,
    wikipedia,
    diveCentre,
    expeditionReport,
    diverReport,
    personalExperience,
};
/// Moderation status of a card.
enum class VizuCardStatus { draft, community, verified };

template <> struct RawEnum<VizuEntryType> {
    static constexpr std::array cases{
        std::pair{VizuEntryType::cenote, std::string_view{"cenote"}},
        std::pair{VizuEntryType::spring, std::string_view{"spring"}},
        std::pair{VizuEntryType::sinkhole, std::string_view{"sinkhole"}},
        std::pair{VizuEntryType::sump, std::string_view{"sump"}},
        std::pair{VizuEntryType::seaVizu, std::string_view{"seaVizu"}},
        std::pair{VizuEntryType::blueHole, std::string_view{"blueHole"}},
        std::pair{VizuEntryType::lake, std::string_view{"lake"}},
        std::pair{VizuEntryType::mine, std::string_view{"mine"}},
        std::pair{VizuEntryType::other, std::string_view{"other"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuCardPointKind> {
    static constexpr std::array cases{
        std::pair{VizuCardPointKind::tee, std::string_view{"tee"}},
        std::pair{VizuCardPointKind::junction, std::string_view{"junction"}},
        std::pair{VizuCardPointKind::sump, std::string_view{"sump"}},
        std::pair{VizuCardPointKind::restriction, std::string_view{"restriction"}},
        std::pair{VizuCardPointKind::halocline, std::string_view{"halocline"}},
        std::pair{VizuCardPointKind::airBell, std::string_view{"airBell"}},
        std::pair{VizuCardPointKind::room, std::string_view{"room"}},
        std::pair{VizuCardPointKind::turnPoint, std::string_view{"turnPoint"}},
        std::pair{VizuCardPointKind::lineEnd, std::string_view{"lineEnd"}},
        std::pair{VizuCardPointKind::other, std::string_view{"other"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuSourceType> {
    static constexpr std::array cases{
        std::pair{VizuSourceType::openPublication, std::string_view{"openPublication"}},
        std::pair{VizuSourceType::wikipedia, std::string_view{"wikipedia"}},
        std::pair{VizuSourceType::diveCentre, std::string_view{"diveCentre"}},
        std::pair{VizuSourceType::expeditionReport, std::string_view{"expeditionReport"}},
        std::pair{VizuSourceType::diverReport, std::string_view{"diverReport"}},
        std::pair{VizuSourceType::personalExperience, std::string_view{"personalExperience"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuCardStatus> {
    static constexpr std::array cases{
        std::pair{VizuCardStatus::draft, std::string_view{"draft"}},
        std::pair{VizuCardStatus::community, std::string_view{"community"}},
        std::pair{VizuCardStatus::verified, std::string_view{"verified"}},
    };
    static constexpr bool enumerable = true;
};

/// The place of a card.
struct VizuCardSite {
    std::optional<std::string> siteId{};
    std::optional<std::string> osmId{};
    std::optional<std::string> wikidataId{};
    std::string name{};
    std::optional<std::string> country{};
    std::string region{};
    double latitude = 0;  ///< degrees
    double longitude = 0; ///< degrees

    friend bool operator==(const VizuCardSite&, const VizuCardSite&) = default;
};

/// A point along the cave's line.
struct VizuCardPoint {
    std::string name{};
    double distanceM = 0;
    double depthM = 0;
    VizuCardPointKind kind = VizuCardPointKind::other;
    std::string note{};

    friend bool operator==(const VizuCardPoint&, const VizuCardPoint&) = default;
};

struct VizuCardSump {
    std::string name{};
    double depthM = 0;
    double lengthM = 0;
    std::optional<double> distanceM{}; ///< where along the line, when known

    friend bool operator==(const VizuCardSump&, const VizuCardSump&) = default;
};

/// A source of the card's facts.
struct VizuCardSource {
    VizuSourceType type = VizuSourceType::personalExperience;
    std::string title{};
    std::string url{};                     ///< may be empty
    std::optional<std::string> accessed{}; ///< a date text

    friend bool operator==(const VizuCardSource&, const VizuCardSource&) = default;
};

namespace VizuCards {
/// The licence of card content.
inline constexpr std::string_view licence = "CC-BY-SA-4.0";
/// The identifier of a profile made from a card begins with this, followed by the card's id.
inline constexpr std::string_view profilePrefix = "card:";
} // namespace VizuCards

/// A default-constructed card is the default card: every field at its default.
struct VizuCard {
    std::string id{};         ///< the server's identifier; the card's identity in lists
    std::int64_t version = 0; ///< revision on the server; an edit names the one it starts from
    VizuCardStatus status = VizuCardStatus::draft;
    std::string verifiedBy{};
    std::optional<std::string> lastConfirmed{}; ///< a date text
    std::int64_t confirmations = 0;
    std::string licence{VizuCards::licence};
    std::int64_t updatedAt = 0; ///< the server's stamp; carried, not interpreted
    std::vector<std::string> contributors{};
    std::int64_t anonymousContributors = 0;
    std::optional<std::string> redirectedFrom{}; ///< carried, not interpreted
    std::optional<std::string> attribution{};
    std::optional<std::string> attributionUrl{};
    std::string lang{};
    VizuCardSite site{};
    std::string name{};
    VizuEntryType entryType = VizuEntryType::other;
    VizuWater water = VizuWater::fresh;
    std::optional<double> haloclineDepthM{};
    std::optional<double> entryDepthM{};
    std::string visibilityNote{};
    std::string flowNote{};
    std::optional<double> maxDepthM{};
    std::optional<double> typicalDepthMinM{};
    std::optional<double> typicalDepthMaxM{};
    std::vector<VizuCardPoint> points{}; ///< in the order received
    std::vector<VizuCardSump> sumps{};
    std::optional<VizuRuleLevel> requiredLevel{};
    bool guideRequired = false;
    std::string seasonalNotes{};
    std::string hazards{};
    std::vector<VizuCardSource> sources{};

    friend bool operator==(const VizuCard&, const VizuCard&) = default;
};

// Readers are tolerant: a key that is missing, null or unreadable (another JSON kind, a
// fraction for an integer, an unknown enumeration text) takes the field's default, and a list
// with one unreadable element is read as empty. They fail (`DecodingError`) only when the
// value is not a JSON object. Writers write every field but absent optional ones, in field
// order, and throw `EncodingError` for a number that is not finite.

nlohmann::ordered_json toJson(const VizuCardSite& site);
VizuCardSite fromJson(const nlohmann::json& json, std::type_identity<VizuCardSite>);
nlohmann::ordered_json toJson(const VizuCardPoint& point);
VizuCardPoint fromJson(const nlohmann::json& json, std::type_identity<VizuCardPoint>);
nlohmann::ordered_json toJson(const VizuCardSump& sump);
VizuCardSump fromJson(const nlohmann::json& json, std::type_identity<VizuCardSump>);
nlohmann::ordered_json toJson(const VizuCardSource& source);
VizuCardSource fromJson(const nlohmann::json& json, std::type_identity<VizuCardSource>);
nlohmann::ordered_json toJson(const VizuCard& card);
VizuCard fromJson(const nlohmann::json& json, std::type_identity<VizuCard>);

} // namespace ostrakel
