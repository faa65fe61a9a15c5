// The field with which the diver finds a cave or a place by name and picks it.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/places/place_search_model.hpp"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace trevanor {

class PlaceAtlasRows;
class Store;

/// A view over the search model: the box keeps only the short-text hint. Choosing the place of
/// a plan asks before an outside place becomes one of the diver's sites.
class PlaceSearchBox : public QWidget {
    Q_OBJECT
public:
    using OnPick = std::function<void(const ostrakel::DiveSite&)>;
    using OnCreate = std::function<void(const std::string&)>;
    using OnAtlas = std::function<void(const std::string&)>;

    struct Options {
        bool caves = true;
        bool planChoice = false;
    };
    /// How the model reaches the network; the live services through the state when not given.
    struct Network {
        ostrakel::PlaceHttp http;
        ostrakel::PlaceServices services;
        ostrakel::PlaceSearchModel::Runner* runner = nullptr;
        std::int64_t debounceMs = ostrakel::PlaceSuggest::debounceMs;
    };

    PlaceSearchBox(Store& store, const ostrakel::VizuAtlasCatalog* atlas, Options options,
                   OnPick onPick, OnCreate onCreate, OnAtlas onAtlas,
                   std::optional<Network> network = std::nullopt, QWidget* parent = nullptr);
    ~PlaceSearchBox() override;

    ostrakel::PlaceSearchModel& model() { return *model_; }
    /// Return in the field and the search button.
    void searchTapped();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void choose(const ostrakel::DiveSite& site);
    std::string atlasNote(const ostrakel::PlaceSuggestion& s) const;
    bool atlasHints() const;
    bool enabledButton() const;
    void installSites();

    Store& store_;
    const ostrakel::VizuAtlasCatalog* atlas_;
    Options options_;
    OnPick onPick_;
    OnCreate onCreate_;
    OnAtlas onAtlas_;
    bool shortHint_ = false;
    std::unique_ptr<ostrakel::PlaceSearchModel> model_;
    QLineEdit* field_ = nullptr;
    QToolButton* clear_ = nullptr;
    QToolButton* search_ = nullptr;
    QVBoxLayout* below_ = nullptr;
    PlaceAtlasRows* atlasRows_ = nullptr; ///< kept across redraws: it carries the atlas sheet
};

} // namespace trevanor
