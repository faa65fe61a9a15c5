// The atlas places that match the text of the place search, listed under its own suggestions.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// A row hands the record id to `onPick` when the search picks a place; without `onPick` it
/// opens the atlas as a sheet at the record. The widget lives as long as the search box, so an
/// open sheet survives the box's redraws; it is hidden, and its sheet closed, while no row is
/// left. Object names: "placeAtlasHeader", "placeAtlas-" + record id, "placeAtlasSheet".
class PlaceAtlasRows : public QWidget {
    Q_OBJECT
public:
    using OnPick = std::function<void(const std::string& recordId)>;

    /// `catalog` is where matches are looked up (none: no rows); the sheet shows the bundled
    /// atlas with its saved places in `defaults`.
    PlaceAtlasRows(const ostrakel::VizuAtlasCatalog* catalog, ostrakel::Settings& defaults,
                   OnPick onPick, QWidget* parent = nullptr);

    /// Lists the matches of `query` in search order, leaving out the ids in `merged`.
    void update(const std::string& query, const std::set<std::string>& merged);

    /// The ids of the rows shown, in order.
    const std::vector<std::string>& ids() const { return ids_; }
    QDialog* sheet() const { return sheet_; }

private:
    void pressed(const std::string& id);
    void openSheet(const std::string& id);

    const ostrakel::VizuAtlasCatalog* catalog_;
    ostrakel::Settings& defaults_;
    OnPick onPick_;
    std::vector<std::string> ids_;
    QVBoxLayout* column_;
    QPointer<QDialog> sheet_;
};

} // namespace trevanor
