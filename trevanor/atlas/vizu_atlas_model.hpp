// The atlas browser's model: the loaded atlas, the saved favourites and trip, the list
// filters and view, the message line, the pending alert and the navigation path.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/atlas/vizu_atlas_saved.hpp"

#include <QObject>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// Which places the atlas list shows.
enum class VizuAtlasListView { all, favorites, trip };

std::string_view rawValue(VizuAtlasListView view);
/// Nothing for any text but "all", "favorites" and "trip".
std::optional<VizuAtlasListView> vizuAtlasListViewFrom(std::string_view raw);

/// A screen pushed above the atlas list: a place's record, one of its catalogue schemes, or
/// one of its plans. Not the core's route through a cave, which shares the name.
struct VizuAtlasRoute {
    enum class Kind { record, scheme, plan };
    Kind kind = Kind::record;
    std::string record{};
    std::string item{}; ///< the map id of a scheme, the plan item id of a plan; else empty

    static VizuAtlasRoute toRecord(std::string id) { return {Kind::record, std::move(id), {}}; }
    static VizuAtlasRoute toScheme(std::string id, std::string map) {
        return {Kind::scheme, std::move(id), std::move(map)};
    }
    static VizuAtlasRoute toPlan(std::string id, std::string plan) {
        return {Kind::plan, std::move(id), std::move(plan)};
    }
    bool operator==(const VizuAtlasRoute&) const = default;
};

/// A selection file waiting to be written, with the name offered for it.
struct VizuAtlasSelectionDocument {
    std::string text{};
    std::string fileName{};
};

/// Observed by every atlas screen of one host; `changed` follows every change of its fields.
/// Only the saved places outlive a model: each toggle and each import writes them at once.
class VizuAtlasModel : public QObject {
    Q_OBJECT
public:
    /// Without a catalogue the saved places are neither read nor written.
    VizuAtlasModel(const ostrakel::VizuAtlasBundle& bundle, ostrakel::Settings& defaults,
                   QObject* parent = nullptr);

    const ostrakel::VizuAtlasBundle& bundle() const { return bundle_; }
    const ostrakel::VizuAtlasSaved& saved() const { return saved_; }
    const std::string& query() const { return query_; }
    const std::string& country() const { return country_; }
    const std::string& region() const { return region_; }
    const std::string& type() const { return type_; }
    const std::string& plan() const { return plan_; }
    VizuAtlasListView view() const { return view_; }
    const std::string& message() const { return message_; }
    const std::optional<std::string>& alert() const { return alert_; }
    const std::vector<VizuAtlasRoute>& path() const { return path_; }

    /// The places the list shows, in catalogue order; a plan filter counts only while the
    /// plans layer is loaded.
    std::vector<const ostrakel::VizuAtlasRecord*> items(const ostrakel::VizuAtlasCatalog& c) const;
    /// Sets the country; a region of another country is cleared and reported in `message`.
    void setCountry(std::string country);
    void setQuery(std::string query);
    /// Sets the region and clears the message.
    void setRegion(std::string region);
    void setType(std::string type);
    void setPlan(std::string plan);
    /// Sets the view and clears the message.
    void setView(VizuAtlasListView view);
    void setMessage(std::string message);
    void setAlert(std::optional<std::string> alert);
    void toggleFavorite(std::string_view id);
    void toggleTrip(std::string_view id);

    void push(VizuAtlasRoute route);
    /// Removes the top destination; nothing with an empty path.
    void pop();
    void setPath(std::vector<VizuAtlasRoute> path);
    /// Opens the start place (a record id, then optionally "/map:" and a map id or "/" and a
    /// plan item id) unless the path already holds a destination or the record is unknown.
    void openStart(std::string_view start);

    /// The selection file of the favourites or the trip; nothing (with the alert set) when the
    /// list holds no catalogue place, nothing without an alert when there is no catalogue.
    std::optional<VizuAtlasSelectionDocument> exportDocument(VizuAtlasListView view);
    /// Merges a selection file into the trip. Any failure only sets the alert.
    void importFile(const std::optional<std::filesystem::path>& file);
    /// Merges selection file bytes already read (nothing: the reading failed).
    void importBytes(const std::optional<std::string>& bytes);

    /// The countries of the catalogue once each, in the list's order.
    static std::vector<std::string> countries(const ostrakel::VizuAtlasCatalog& catalog);
    /// The region when it belongs to no place of `country`; nothing for an empty country or
    /// region.
    static std::optional<std::string> regionConflict(const ostrakel::VizuAtlasCatalog& catalog,
                                                     std::string_view country,
                                                     std::string_view region);

signals:
    void changed();

private:
    std::string render(std::string_view key) const;
    void save();

    const ostrakel::VizuAtlasBundle& bundle_;
    ostrakel::Settings& defaults_;
    ostrakel::VizuAtlasSaved saved_;
    std::string query_;
    std::string country_;
    std::string region_;
    std::string type_;
    std::string plan_;
    VizuAtlasListView view_ = VizuAtlasListView::all;
    std::string message_;
    std::optional<std::string> alert_;
    std::vector<VizuAtlasRoute> path_;
};

} // namespace trevanor
