// Choosing the cave of a cave plan from the atlas catalogue: by name, or by country, region
// and cave; the stored choice, the listed options and the plan's atlas reference.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/text/text_arg.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

class Settings;
class VizuAtlasText;
struct VizuPlan;
struct DiveSite;

namespace VizuPick {

inline constexpr std::string_view gateKey = "vizuPick";
inline constexpr std::string_view modeKey = "vizuPickMode";
inline constexpr std::string_view selKey = "vizuPickSel";
inline constexpr std::array<std::string_view, 6> languages{"ru", "en", "de", "es", "zh", "zh-Hant"};

enum class Mode { name, country };
enum class What { country, region, vizu };

struct Selection {
    std::string country{};
    std::string region{};
    std::string vizu{}; ///< the atlas record identifier of the cave

    bool operator==(const Selection&) const = default;
    static Selection empty() { return {}; }
};

struct Option {
    std::string value{};
    std::string label{};
    std::int64_t count = 0;

    bool operator==(const Option&) const = default;
};

/// On unless switched off.
bool isOn(const Settings& defaults);
Mode mode(const Settings& defaults);
void setMode(Mode mode, Settings& defaults);
/// The stored selection matched against the catalogue; empty when nothing readable is stored.
Selection selection(const VizuAtlasCatalog* catalog, const Settings& defaults);
void save(const Selection& selection, Settings& defaults);

Selection step(const Selection& selection, What what, std::string_view value);
/// The selection with every part the catalogue does not hold cleared; unchanged without one.
Selection fix(const Selection& selection, const VizuAtlasCatalog* catalog);
/// The records of a country (and region when given), by name in Russian collation.
std::vector<VizuAtlasRecord> caves(const VizuAtlasCatalog& catalog, std::string_view country,
                                   std::string_view region);
/// One option per distinct country or region, with counts, sorted by label in the collation
/// of `lang`.
std::vector<Option> countries(const VizuAtlasCatalog& catalog, std::string_view lang);
std::vector<Option> regions(const VizuAtlasCatalog& catalog, std::string_view country,
                            std::string_view lang);
std::string country(std::string_view name, std::string_view lang);
std::string region(std::string_view name, std::string_view lang);

/// The keyed table "vizu-pick-text", loaded once.
const VizuAtlasText& table();
std::string textArgs(std::string_view key, TextArgs args, std::string_view lang);
template <class... A>
std::string text(std::string_view key, std::string_view lang, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return textArgs(key, {}, lang);
    } else {
        const TextArg list[] = {TextArg(args)...};
        return textArgs(key, TextArgs(list), lang);
    }
}
/// The resource's key list, read again at every call.
std::vector<std::string> keys();
/// Trimmed and, beyond `limit` characters, cut at a sentence end past half the limit or at
/// the last space with "…".
std::string clip(std::string_view text, std::int64_t limit);

/// The plan with its entrance bound to atlas record `recordId`.
VizuPlan choosing(const VizuPlan& cave, std::string_view recordId);
/// The atlas record a plan refers to: its entrance's, else its atlas route's source.
std::optional<std::string> reference(const VizuPlan* cave);
/// The one record whose name or alias matches; nothing when none or several do.
std::optional<VizuAtlasRecord> byName(std::string_view name, const VizuAtlasCatalog* catalog);
std::optional<VizuAtlasRecord> forPlace(std::string_view name,
                                        const std::vector<std::string>& aliases,
                                        const VizuAtlasCatalog* catalog);
std::optional<VizuAtlasRecord> forPlace(const DiveSite& site, const VizuAtlasCatalog* catalog);

/// The atlas record of a plan (by its reference), else of the site name; with whether it was
/// found by the site name.
std::optional<std::pair<VizuAtlasRecord, bool>>
atlasRecord(const VizuPlan* cave, const std::optional<std::string>& siteName,
            const VizuAtlasCatalog* catalog);
/// The name and up to two other names, joined by " · ".
std::string rowTitle(const VizuAtlasRecord& record);
/// Region and country in `lang`, joined by ", ".
std::string whereLine(const VizuAtlasRecord& record, std::string_view lang);

/// A dated fact of the summary.
struct Fact {
    std::string asOf{};
    std::string text{};

    bool operator==(const Fact&) const = default;
};

/// A numbered source with the atlas text key of what its rights allow.
struct SourceLine {
    std::int64_t n = 0; ///< the position in the record's source list, counted from 1
    std::string title{};
    std::optional<std::string> url{};
    std::string rightsKey{}; ///< "SOURCE_NOT_CLEARED", "SOURCE_MAP_INCLUDED", "SOURCE_LINK_ONLY"

    bool operator==(const SourceLine&) const = default;
};

/// What the atlas knows about a picked cave.
struct Summary {
    VizuAtlasRecord record{};
    bool byName = false; ///< found through the site name, not the plan's reference
    std::string placeLine{};
    std::string description{};
    std::vector<Fact> facts{};
    std::vector<std::string> unknowns{};
    std::vector<VizuAtlasPlanItem> plans{};
    std::vector<SourceLine> sources{};

    bool operator==(const Summary&) const = default;
};

/// The summary of `record`: type, country and region; the description; the first fact of up
/// to three topics; the open questions; the map sheets; the sources the catalogue holds,
/// numbered by their place in the record's list.
Summary summary(const VizuAtlasRecord& record, bool byName, const VizuAtlasBundle& bundle,
                std::string_view lang);
/// Up to three map sheets of the record when none of them prints depths; empty as soon as one
/// does.
std::vector<VizuAtlasPlanItem>
mapsWithoutDepths(std::string_view recordId, const VizuAtlasPlans* plans, const VizuAtlasText& atx);

} // namespace VizuPick
} // namespace ostrakel
