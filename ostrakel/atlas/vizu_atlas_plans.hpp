// The atlas's layer of published cave plans for its places, and the display form of one
// place's plans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct VizuAtlasPlanDepths {
    std::optional<bool> printed{}; ///< none when the layer leaves it open
    std::optional<std::string> units{};
    std::optional<bool> legible{};

    bool operator==(const VizuAtlasPlanDepths&) const = default;
};

/// An image of a plan shipped with the program.
struct VizuAtlasPlanAsset {
    std::string path{}; ///< "assets/plans/" and the file name
    std::string sha256{};
    std::int64_t bytes = 0;
    std::string mime{};
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::optional<std::string> derivation{};

    /// The file name: `path` without its "assets/plans/" prefix.
    std::string file() const;
    bool operator==(const VizuAtlasPlanAsset&) const = default;
};

/// One published plan.
struct VizuAtlasPlan {
    std::string id{};
    std::string origin{};
    std::string title{};
    std::string kind{};
    std::optional<std::string> tier{};
    bool profileOnly = false;
    std::optional<std::string> author{};
    std::optional<std::string> year{};
    std::optional<std::string> version{};
    std::optional<std::string> publisher{};
    std::optional<std::string> landingUrl{};
    std::optional<std::string> directUrl{};
    std::optional<std::string> anchor{};
    std::optional<std::string> doi{};
    std::optional<std::string> scale{};
    std::optional<std::string> legend{};
    std::optional<bool> northArrow{};
    VizuAtlasPlanDepths depths{};
    std::string mode{};
    std::string licence{};
    std::optional<std::string> licenceUrl{};
    std::optional<std::string> attribution{};
    std::optional<std::string> fetchedAt{};
    std::optional<std::string> sha256{};
    bool contentStable = false;
    bool over30MB = false;
    std::optional<VizuAtlasPlanAsset> asset{};
    std::optional<std::string> catalogMapId{};
    std::optional<std::string> noteRu{};

    bool operator==(const VizuAtlasPlan&) const = default;
};

/// A plan as it concerns one place.
struct VizuAtlasPlanEntry {
    std::string planId{};
    std::string covers{};
    std::vector<std::string> entrancesShown{};
    std::optional<std::string> sectorRu{};

    bool operator==(const VizuAtlasPlanEntry&) const = default;
};

/// What the layer says about one place.
struct VizuAtlasPlansRecord {
    std::string recordId{};
    std::string origin{};
    std::string tier{};
    std::string coverage{};
    std::optional<std::string> bestPlanId{};
    std::optional<std::string> partialPlanId{};
    std::vector<VizuAtlasPlanEntry> plans{};
    std::vector<std::string> missingRu{};

    bool operator==(const VizuAtlasPlansRecord&) const = default;
};

/// The loaded layer with its identifier indexes; the first of repeated identifiers wins.
class VizuAtlasPlans {
public:
    VizuAtlasPlans(std::string catalogVersion, std::string checkedDate,
                   std::vector<VizuAtlasPlansRecord> records, std::vector<VizuAtlasPlan> plans);

    const std::string& catalogVersion() const { return catalogVersion_; }
    const std::string& checkedDate() const { return checkedDate_; }
    const std::vector<VizuAtlasPlansRecord>& records() const { return records_; }
    const std::vector<VizuAtlasPlan>& plans() const { return plans_; }
    const VizuAtlasPlansRecord* entry(std::string_view recordId) const;
    const VizuAtlasPlan* plan(std::string_view planId) const;

private:
    std::string catalogVersion_;
    std::string checkedDate_;
    std::vector<VizuAtlasPlansRecord> records_;
    std::vector<VizuAtlasPlan> plans_;
    std::map<std::string, std::size_t, std::less<>> recordIndex_;
    std::map<std::string, std::size_t, std::less<>> planIndex_;
};

/// One plan as shown for a place; the words of the layer become text keys.
struct VizuAtlasPlanItem {
    std::string id{};
    std::string role{}; ///< "best", "partial" or "other"
    std::string kind{};
    std::optional<std::string> tier{};
    std::string title{};
    std::string by{};
    std::string covers{};
    std::optional<std::string> sector{};
    std::vector<std::string> entrances{};
    std::optional<std::string> scale{};
    std::vector<std::string> depths{};
    std::optional<std::string> north{};
    bool profileOnly = false;
    std::optional<std::string> legend{};
    std::string mode{};
    std::optional<std::string> licence{};
    std::optional<std::string> licenceUrl{};
    std::optional<std::string> attribution{};
    std::optional<std::string> note{};
    std::optional<std::string> landingUrl{};
    std::optional<std::string> directUrl{};
    std::optional<std::string> anchor{};
    std::optional<std::string> doi{};
    std::optional<std::string> sha256{};
    std::optional<std::string> fetchedAt{};
    bool contentStable = false;
    bool over30MB = false;
    std::optional<std::string> file{};
    std::optional<std::int64_t> width{};
    std::optional<std::int64_t> height{};
    std::optional<std::string> derivation{};
    std::optional<std::string> catalogMapId{};

    bool operator==(const VizuAtlasPlanItem&) const = default;
};

/// What one place shows of the layer.
struct VizuAtlasPlansView {
    std::string recordId{};
    std::string checkedDate{};
    std::string tier{};
    std::string coverage{};
    std::int64_t count = 0; ///< every entry, also those naming a plan the layer lacks
    std::optional<std::string> partialTier{};
    std::vector<std::string> missing{};
    std::vector<VizuAtlasPlanItem> plans{}; ///< best, then partial, then the others

    bool operator==(const VizuAtlasPlansView&) const = default;
};

namespace VizuAtlas {

/// "DEPTHS_M", "DEPTHS_FT", "DEPTHS_UNSTATED" or "DEPTHS_PRINTED" (then "DEPTHS_PARTLY_LEGIBLE"
/// when not legible) for printed depths; "DEPTHS_NOT_PRINTED"; "DEPTHS_UNKNOWN" when open.
std::vector<std::string> depthKeys(const VizuAtlasPlanDepths& depths);
std::string planTierShortKey(std::string_view tier);
/// None without a layer or without a layer record for `recordId`.
std::optional<VizuAtlasPlansView> plansView(const VizuAtlasPlans* plans, std::string_view recordId);

} // namespace VizuAtlas

} // namespace ostrakel
