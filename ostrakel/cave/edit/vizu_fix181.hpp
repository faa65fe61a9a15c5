// The switch of the cave screens' feature batch and the small rules it needs: how a new cave
// plan starts, duplicate surveys, consent to keep a found site, the atlas note, dialog texts.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class Settings;
struct PlanInput;

namespace VizuFix181 {

/// The user-defaults key of the switch; the batch is on while the key is absent.
inline constexpr std::string_view gateKey = "vizuFix181";

/// The diver's answer to an imported survey that duplicates a stored profile.
enum class DupChoice { replace, copy, cancel };

bool isOn(const Settings& defaults);
/// With the batch on, the placeholder line to draw on; otherwise a simple line from the
/// levels. An input that has a cave plan is returned.
PlanInput startVizu(const PlanInput& input, bool on);

/// `a` has stations, and both profiles have the same stations and legs, every stored field
/// equal (reals exactly). Ids, names, dates, sources and notes do not count.
bool sameSurvey(const VizuProfile& a, const VizuProfile& b);
/// The first stored profile that is the same survey as `next`.
std::optional<VizuProfile> duplicate(const VizuProfile& next, const std::vector<VizuProfile>& in);
/// `replace`: `next` under the existing profile's id, so that storing it overwrites that
/// profile; `copy`: `next` as it is; `cancel`: nothing.
std::optional<VizuProfile> resolve(const VizuProfile& next, const VizuProfile& existing,
                                   DupChoice choice);

/// A site taken from OpenStreetMap or Wikidata that is not yet among `own` (by id).
bool needsConsent(const DiveSite& site, const std::vector<DiveSite>& own);
/// "OpenStreetMap" for a site from there, "Wikidata" for any other.
std::string sourceName(const DiveSite& site);
/// The atlas's menu word, ": " and the note that the place is also in the atlas.
std::string atlasNote();

/// The text of `key` of the cards' table "vizu-fix-181-text" in the current language.
std::string text(std::string_view key, TextArgs args = {});

} // namespace VizuFix181

/// An imported survey waiting for the diver's answer; identified by the new profile's id.
struct PendingSurveyDup {
    VizuProfile existing;
    VizuProfile next;
    std::string message;

    const std::string& id() const { return next.id; }
    bool operator==(const PendingSurveyDup&) const = default;
};

/// A site from an outside source waiting for the diver's answer, with the atlas place it
/// matches when one does; identified by the site's id.
struct PendingPlaceChoice {
    DiveSite site;
    std::optional<VizuAtlasRecord> atlas{};

    const Uuid& id() const { return site.id; }
    bool operator==(const PendingPlaceChoice&) const = default;
};

template <> struct RawEnum<VizuFix181::DupChoice> {
    static constexpr std::array cases{
        std::pair{VizuFix181::DupChoice::replace, std::string_view{"replace"}},
        std::pair{VizuFix181::DupChoice::copy, std::string_view{"copy"}},
        std::pair{VizuFix181::DupChoice::cancel, std::string_view{"cancel"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
