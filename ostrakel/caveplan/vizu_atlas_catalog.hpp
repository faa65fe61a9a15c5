// The atlas catalogue's places and sources as far as choosing a cave reads them, and the
// comparison form of atlas names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct VizuAtlasAlias {
    std::string name{};
    std::string sourceId{};
    bool isOperator = false;
    bool spellingUncertain = false;
    std::optional<std::string> relationship{}; ///< "region-label" or "context-unverified"

    bool operator==(const VizuAtlasAlias&) const = default;
};

/// A dated fact about a place, from one of its sources.
struct VizuAtlasNote {
    std::string topic{};
    std::string asOf{}; ///< a date text; sorts as text
    std::string text{};
    std::string sourceId{};
    std::optional<std::string> pages{};

    bool operator==(const VizuAtlasNote&) const = default;
};

/// A place's standing as a historical region of a system.
struct VizuAtlasStatus {
    std::string kind{}; ///< always "historical-region-of"
    std::string systemId{};
    std::vector<std::string> sourceIds{};

    bool operator==(const VizuAtlasStatus&) const = default;
};

/// A place's membership in a system, with the kind of its evidence.
struct VizuAtlasMembership {
    std::string kind{}; ///< "text", "region-label", "unverified" or "map"
    std::vector<std::string> sourceIds{};

    bool operator==(const VizuAtlasMembership&) const = default;
};

/// One place of the catalogue: a cave system, cenote, cave or mine.
struct VizuAtlasRecord {
    std::string id{};
    std::string name{};
    std::string country{};
    std::string region{};
    std::string type{};
    std::vector<VizuAtlasAlias> aliases{};
    std::vector<std::string> sourceIds{};
    std::string verification{};
    std::optional<std::string> checkedAt{};
    std::vector<std::string> maps{}; ///< overview maps of the place's system
    std::optional<std::string> systemId{};
    std::optional<VizuAtlasStatus> status{};
    std::optional<VizuAtlasMembership> membership{};
    std::string description{};
    std::vector<VizuAtlasNote> notes{};
    std::vector<std::string> unknowns{};

    bool operator==(const VizuAtlasRecord&) const = default;
};

struct VizuAtlasSource {
    std::string id{};
    std::string title{};
    std::optional<std::string> url{};
    std::string rights{};
    std::optional<std::string> kind{};
    std::optional<std::string> publisher{};
    std::optional<std::string> container{};
    std::optional<std::string> doi{};
    std::optional<std::string> mapDate{};
    std::optional<std::string> author{};
    std::optional<std::string> authorNote{};
    std::optional<std::string> evidenceType{};
    std::optional<std::string> retrieval{};
    std::optional<std::string> rightsNote{};
    std::optional<std::string> versionNote{};
    std::optional<std::vector<std::string>> authors{};
    std::optional<std::vector<std::string>> mapBy{};
    std::optional<std::int64_t> year{};
    std::optional<bool> mapIncluded{}; ///< the source lets the atlas carry its map
    std::optional<bool> isOperator{};
    std::optional<std::string> checkedDate{};

    bool operator==(const VizuAtlasSource&) const = default;
};

/// One overview map image of a cave system shipped with the atlas.
struct VizuAtlasScheme {
    /// What was changed in the source figure: nothing, or one panel kept of several.
    struct CroppedPanel {
        std::string keptPanel{};
        std::vector<std::string> removedPanels{};
        std::string verbatim{};

        bool operator==(const CroppedPanel&) const = default;
    };

    std::string id{};
    std::string kind = "overview";
    std::string licence = "CC BY 4.0";
    std::string attribution{};
    std::string sha256{};
    std::string path{}; ///< "assets/" and `file`
    std::string systemId{};
    std::string sourceId{};
    std::string authorsShort{};
    std::string figure{};
    std::string file{};
    std::string mime{};
    std::string licenceUrl{};
    std::string sourceUrl{};
    std::string scaleBarOnSource{};
    std::int64_t year = 0;
    std::int64_t bytes = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::optional<std::string> originalUrl{};
    std::optional<CroppedPanel> changes{}; ///< none: the figure as published

    bool operator==(const VizuAtlasScheme&) const = default;
};

/// The places and sources in catalogue order, with their identifier indexes.
class VizuAtlasCatalog {
public:
    VizuAtlasCatalog(std::vector<VizuAtlasRecord> records, std::vector<VizuAtlasSource> sources);
    /// The catalogue as its reader builds it; the first of repeated identifiers wins.
    VizuAtlasCatalog(std::string schemaVersion, std::string catalogVersion, bool completeCoverage,
                     std::string sourceCheckedAt, std::vector<VizuAtlasRecord> records,
                     std::vector<VizuAtlasSource> sources, std::vector<VizuAtlasScheme> maps);

    const std::string& schemaVersion() const { return schemaVersion_; }
    bool completeCoverage() const { return completeCoverage_; }
    const std::string& sourceCheckedAt() const { return sourceCheckedAt_; }
    const std::vector<VizuAtlasScheme>& maps() const { return maps_; }
    const std::map<std::string, std::size_t, std::less<>>& recordIndex() const {
        return recordIndex_;
    }
    const std::map<std::string, std::size_t, std::less<>>& mapIndex() const { return mapIndex_; }
    const VizuAtlasSource* source(std::string_view id) const;
    const VizuAtlasScheme* map(std::string_view id) const;

    const std::vector<VizuAtlasRecord>& records() const { return records_; }
    const std::vector<VizuAtlasSource>& sources() const { return sources_; }
    const std::map<std::string, std::size_t, std::less<>>& sourceIndex() const {
        return sourceIndex_;
    }
    /// The record with identifier `id`, or nothing.
    const VizuAtlasRecord* record(std::string_view id) const;
    /// The catalogue's own version, which every route started from it records.
    const std::string& catalogVersion() const { return catalogVersion_; }
    void setCatalogVersion(std::string version) { catalogVersion_ = std::move(version); }

private:
    std::vector<VizuAtlasRecord> records_;
    std::vector<VizuAtlasSource> sources_;
    std::vector<VizuAtlasScheme> maps_;
    std::map<std::string, std::size_t, std::less<>> recordIndex_;
    std::map<std::string, std::size_t, std::less<>> sourceIndex_;
    std::map<std::string, std::size_t, std::less<>> mapIndex_;
    std::string catalogVersion_;
    std::string schemaVersion_;
    bool completeCoverage_ = false;
    std::string sourceCheckedAt_;
};

namespace VizuAtlas {
/// The comparison form of a name: marks removed after canonical decomposition, lower case,
/// the runs of letters and numbers joined by single blanks; apostrophes join the halves of a
/// word. Nothing gives the empty text.
std::string normalize(std::optional<std::string_view> name);

/// The notes of one topic.
struct NoteGroup {
    std::string topic{};
    std::vector<VizuAtlasNote> notes{};

    bool operator==(const NoteGroup&) const = default;
};

/// The notes by topic, in the fixed topic order (history, geology, hydrology, protection,
/// location, identity, biology), each group earliest first; other topics and empty groups are
/// left out.
std::vector<NoteGroup> noteGroups(const VizuAtlasRecord& record);
/// The text key of a record type ("TYPE_SYSTEM", ...); a type without one gives itself.
std::string typeKey(std::string_view type);
} // namespace VizuAtlas

} // namespace ostrakel
