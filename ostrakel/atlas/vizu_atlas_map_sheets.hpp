// Map sheets of an atlas place: one self-contained record per published plan, with where its
// file comes from, what it may be used for, its warnings and its ruler lengths.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_fetch.hpp"
#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuAtlasMap {

enum class Origin { bundled, remotePdf, remoteImage, pageOnly };
enum class Purpose { plan, profile, reference };

/// A ruler length printed on a scale bar.
struct Offer {
    double value = 0;
    std::string unit{}; ///< "m", "km", "ft" or "mi"
    double metres = 0;  ///< rounded to 0.01

    bool operator==(const Offer&) const = default;
};

struct Sheet {
    std::string planId{};
    std::string title{};
    std::optional<std::string> author{};
    std::optional<std::string> year{};
    std::optional<std::string> publisher{};
    std::string kind{};
    std::optional<std::string> tier{};
    std::string rightsMode{};
    std::optional<std::string> licence{};
    Origin origin = Origin::pageOnly;
    std::optional<std::string> fetchUrl{};
    std::optional<std::string> landingUrl{};
    std::optional<std::string> bundledFile{};
    int page = 1; ///< 1 to 200
    std::optional<std::string> scaleText{};
    std::vector<Offer> offers{};
    std::optional<bool> depthsPrinted{};
    std::optional<std::string> depthUnits{};
    bool profileOnly = false;
    std::optional<std::string> note{};
    std::optional<std::string> catalogSha256{};
    Purpose defaultPurpose = Purpose::reference;
    std::vector<Purpose> purposes{};
    bool needsPlanConfirm = false;
    std::vector<std::string> warnings{}; ///< keys of "atlas-map-sheets-text"
    std::optional<std::string> covers{};

    /// The file is held as the user's private copy only.
    bool privateCopy() const { return rightsMode == "link-only" || rightsMode == "user-import"; }
    bool operator==(const Sheet&) const = default;
};

/// The ruler lengths of a scale text, in order of first appearance, without repeats.
std::vector<Offer> scaleOffers(const std::optional<std::string>& text);

/// The sheets of a record: its best plan, its partial plan, then the rest in layer order;
/// entries naming a plan the layer lacks are left out. Empty without a layer or record.
std::vector<Sheet> sheets(const VizuAtlasPlans* plans, std::string_view recordId);

/// Never fails: missing or malformed values take their defaults.
Sheet sheet(const nlohmann::json& plan, const std::optional<std::string>& covers);
Sheet sheet(const VizuAtlasPlan& plan, const std::optional<std::string>& covers);

/// The text of a plan kind from the atlas text table; "PLAN_KIND_OTHER" when it has none.
std::string kindText(const std::optional<std::string>& kind, std::string_view lang);
/// Nothing without a value; "PLAN_COVERS_UNKNOWN" for a value the table lacks.
std::optional<std::string> coversText(const std::optional<std::string>& covers,
                                      std::string_view lang);

std::string_view reasonKey(Reason reason);
/// In the current language; the status fills the text, except for `tooLarge` which names the
/// cap in millions of bytes.
std::string reasonText(Reason reason, std::optional<int> status);
std::string pagesText();

/// Nothing when the sheet records no digest; otherwise whether the digests match in any case.
std::optional<bool> matchesCatalog(const Sheet& sheet, std::string_view sha256);

} // namespace ostrakel::VizuAtlasMap

template <> struct ostrakel::RawEnum<ostrakel::VizuAtlasMap::Origin> {
    using O = ostrakel::VizuAtlasMap::Origin;
    static constexpr std::array<std::pair<O, std::string_view>, 4> cases{{
        {O::bundled, "bundled"},
        {O::remotePdf, "remotePdf"},
        {O::remoteImage, "remoteImage"},
        {O::pageOnly, "pageOnly"},
    }};
    static constexpr bool enumerable = true;
};

template <> struct ostrakel::RawEnum<ostrakel::VizuAtlasMap::Purpose> {
    using P = ostrakel::VizuAtlasMap::Purpose;
    static constexpr std::array<std::pair<P, std::string_view>, 3> cases{{
        {P::plan, "plan"},
        {P::profile, "profile"},
        {P::reference, "reference"},
    }};
    static constexpr bool enumerable = true;
};
