// The sheet in which the diver records a place of their own, a dive site or a cave entrance,
// when no search finds it.
#pragma once

#include "trevanor/places/place_location_fix.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/own_place_draft.hpp"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class DiscardGuard;
class MapPointPicker;
class Store;

class OwnPlaceSheet : public QDialog {
    Q_OBJECT
public:
    using OnSaved = std::function<void(const ostrakel::DiveSite&)>;

    /// `feed` is the computer's location; the desktop's positioning service when not given.
    OwnPlaceSheet(Store& store, ostrakel::PlaceCapture::Kind kind, const std::string& initialName,
                  const std::vector<ostrakel::DiveLogEntry>& log, OnSaved onSaved,
                  std::unique_ptr<LocationFeed> feed = nullptr, QWidget* parent = nullptr);
    ~OwnPlaceSheet() override;

    ostrakel::OwnPlaceDraft& draft() { return draft_; }
    PlaceLocationFix& fix() { return *fix_; }
    void save();
    /// Opens the map picker at `startPoint`; its point becomes the draft's picked one.
    void openMapPicker();
    /// The open map picker, or none.
    MapPointPicker* mapPicker() const;
    /// The chosen position, else the first candidate, else the first site with a position,
    /// else 36.2, 29.63.
    std::pair<double, double> startPoint() const;

protected:
    void reject() override;

private:
    void refresh();
    void located(PlaceLocationFix::State state);

    Store& store_;
    ostrakel::OwnPlaceDraft draft_;
    std::unique_ptr<PlaceLocationFix> fix_;
    OnSaved onSaved_;
    QLineEdit* name_ = nullptr;
    QLineEdit* coords_ = nullptr;
    QPushButton* locate_ = nullptr;
    QPushButton* pickMap_ = nullptr;
    QPointer<MapPointPicker> picker_;
    QPushButton* save_ = nullptr;
    QVBoxLayout* dynamic_ = nullptr;
    QVBoxLayout* review_ = nullptr;
    DiscardGuard* guard_ = nullptr;
};

} // namespace trevanor
