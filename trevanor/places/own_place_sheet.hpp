// The sheet in which the diver records a place of their own, a dive site or a cave entrance,
// when no search finds it.
#pragma once

#include "trevanor/places/place_location_fix.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/own_place_draft.hpp"

#include <QDialog>
#include <QPointer>

#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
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
    /// Shows the map picker at `startPoint` in the place of the form, which waits behind it as
    /// it was left; its point becomes the draft's picked one and fills the coordinate field.
    /// Either answer brings the form back with the keys on the pick button.
    void openMapPicker();
    /// The shown map picker, or none.
    MapPointPicker* mapPicker() const;
    /// The name, the coordinates or a point given by hand: Cancel, Escape, Ctrl+W and Ctrl+Q
    /// ask inside the sheet before these are dropped.
    bool unsaved() const;
    /// The chosen position, else the first candidate, else the first site with a position,
    /// else 36.2, 29.63.
    std::pair<double, double> startPoint() const;

protected:
    void reject() override;

private:
    void refresh();
    void located(PlaceLocationFix::State state);
    void closeMapPicker();

    Store& store_;
    ostrakel::OwnPlaceDraft draft_;
    std::unique_ptr<PlaceLocationFix> fix_;
    OnSaved onSaved_;
    QLineEdit* name_ = nullptr;
    QLineEdit* coords_ = nullptr;
    QPushButton* locate_ = nullptr;
    QPushButton* pickMap_ = nullptr;
    QLabel* note_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* formPage_ = nullptr;
    QPointer<MapPointPicker> picker_;
    /// Where the sheet stood before the map took more room than the form.
    std::optional<QRect> formGeometry_;
    DiscardGuard* guard_ = nullptr;
    std::string initialName_;
    QPushButton* save_ = nullptr;
    QVBoxLayout* dynamic_ = nullptr;
    QVBoxLayout* review_ = nullptr;
};

} // namespace trevanor
