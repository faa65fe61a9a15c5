// The trip part of the log entry editor: which trip holds the dive, putting it into a trip or
// taking it out, and the dive's own photos.
#pragma once

#include "trevanor/controls/soon_call.hpp"

#include <QWidget>

#include <string>

class QLabel;
class QMenu;
class QToolButton;

namespace ostrakel {
class Error;
}

namespace trevanor {

class PhotoGallery;
class TripUI;

/// Keeps no state of its own: the trip is looked up in the trip book at every refresh, and
/// linking writes to the trip book at once, whether or not the entry is saved afterwards.
class DiveTripSection : public QWidget {
    Q_OBJECT
public:
    /// `diveKey`: the logged dive's id in lower case.
    DiveTripSection(TripUI& ui, std::string diveKey, QWidget* parent = nullptr);

    QLabel* tripLine() const { return line_; }
    QToolButton* menuButton() const { return button_; }
    QMenu* menu() const { return menu_; }
    PhotoGallery* gallery() const { return gallery_; }
    /// Reads the dive's trip again and rebuilds the menu.
    void refresh();

private:
    void refreshSoon();
    void fillMenu();
    void tellFailure(const ostrakel::Error& error);

    TripUI& ui_;
    std::string diveKey_;
    QLabel* line_;
    QToolButton* button_;
    QMenu* menu_;
    PhotoGallery* gallery_;
    SoonCall soon_{this, [this] { refresh(); }};
};

} // namespace trevanor
