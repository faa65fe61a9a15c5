// The rows with which the diver finds the place of a cave plan: by name, by country and
// region, near the current location, or typed in by hand.
#pragma once

#include "trevanor/state/vizu_pick_draft.hpp"

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/vizu_sites.hpp"

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class Store;
class ChoiceChips;

/// The ways offered as chips, titled in `lang`; none while the cave-pick switch is off.
std::vector<std::pair<std::string, VizuPickWay>> vizuPickWays(const ostrakel::Settings& defaults,
                                                              const std::string& lang);

/// The computer's location. This base has no location source: a request ends at once with an
/// error, and the near rows offer another try; the picker's default reads the desktop's
/// positioning service.
class VizuLocator : public QObject {
    Q_OBJECT
public:
    explicit VizuLocator(QObject* parent = nullptr) : QObject(parent) {}
    const std::optional<std::pair<double, double>>& coordinate() const { return coordinate_; }
    int fixCount() const { return fixCount_; }
    bool busy() const { return busy_; }
    const std::optional<std::string>& error() const { return error_; }
    /// Clears the coordinate and the error and starts locating.
    virtual void request();
    /// A reading of the position: sets the coordinate, counts the fix, ends the request.
    void deliver(double latitude, double longitude);
    void fail(std::string error);

signals:
    void updated();

protected:
    void begin();

private:
    std::optional<std::pair<double, double>> coordinate_;
    int fixCount_ = 0;
    bool busy_ = false;
    std::optional<std::string> error_;
};

/// Every way ends in `pick` with a site or in `onAtlas` with an atlas record id. The way chosen
/// and the place typed by hand stay with the plan in the state, so a picker made again shows
/// them as the diver left them.
class VizuPicker : public QWidget {
    Q_OBJECT
public:
    using Pick = std::function<void(const ostrakel::DiveSite&)>;
    using OnAtlas = std::function<void(const std::string&)>;
    using Found = std::function<void(std::vector<ostrakel::DiveSites::Near>)>;
    /// Caves of the public map services around a point; none asked when not set.
    using Fetch = std::function<void(double latitude, double longitude, double radiusKm,
                                     const std::string& lang, Found done)>;

    VizuPicker(Store& store, const ostrakel::VizuAtlasBundle& atlas, Pick pick, OnAtlas onAtlas,
               std::unique_ptr<VizuLocator> locator, Fetch fetch, QWidget* parent = nullptr);

    bool fourWays() const { return fourWays_; }
    VizuPickWay way() const { return way_; }
    VizuPickMode mode() const { return mode_; }
    VizuLocator& locator() { return *locator_; }
    const std::optional<std::vector<ostrakel::VizuSites::NearResult>>& nearResults() const {
        return near_;
    }

private:
    void selectWay(VizuPickWay way);
    void selectMode(VizuPickMode mode);
    /// The rows of the way or mode now selected.
    void showRows();
    void nameRows(QVBoxLayout* column, bool withAtlas);
    /// The own-place sheet for a cave the search did not find; the saved place is picked.
    void createOwn(const std::string& name);
    void nearRows(QVBoxLayout* column);
    void manualRows(QVBoxLayout* column);
    void refreshManual();
    void searchNear(double latitude, double longitude);
    void chooseNear(const ostrakel::VizuSites::NearResult& result);
    bool showsNear() const;
    void keepDraft() const;

    Store& store_;
    const ostrakel::VizuAtlasBundle& atlas_;
    Pick pick_;
    OnAtlas onAtlas_;
    std::unique_ptr<VizuLocator> locator_;
    Fetch fetch_;
    bool fourWays_ = false;
    VizuPickWay way_ = VizuPickWay::name;
    VizuPickMode mode_ = VizuPickMode::search;
    std::optional<std::vector<ostrakel::VizuSites::NearResult>> near_;
    bool searchingNear_ = false;
    int nearSearch_ = 0;
    std::string name_;
    std::string coords_;
    ChoiceChips* chips_ = nullptr;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    QLabel* coordsLine_ = nullptr;
    QPushButton* add_ = nullptr;
};

} // namespace trevanor
