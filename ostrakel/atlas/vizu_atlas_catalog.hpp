// The atlas catalogue's places and sources as far as choosing a cave reads them, and the
// comparison form of atlas names.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct VizuAtlasAlias {
    std::string name{};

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

/// One place of the catalogue: a cave system, cenote, cave or mine.
struct VizuAtlasRecord {
    std::string id{};
    std::string name{};
    std::string country{};
    std::string region{};
    std::string type{};
    std::vector<VizuAtlasAlias> aliases{};
    std::vector<std::string> sourceIds{};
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
    std::optional<bool> mapIncluded{};

    bool operator==(const VizuAtlasSource&) const = default;
};

/// The places and sources in catalogue order, with their identifier indexes.
class VizuAtlasCatalog {
public:
    VizuAtlasCatalog(std::vector<VizuAtlasRecord> records, std::vector<VizuAtlasSource> sources);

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
    std::map<std::string, std::size_t, std::less<>> recordIndex_;
    std::map<std::string, std::size_t, std::less<>> sourceIndex_;
    std::string catalogVersion_;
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
