// One trip's page: header, flights with their fly-after-dive boxes and the zone proposal,
// transfers and stays, logged and planned dives, places, photos and notes.
#pragma once

#include "trevanor/controls/soon_call.hpp"

#include "ostrakel/trips/trip.hpp"
#include "ostrakel/trips/trip_safety.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace trevanor {

class NotesField;
class PhotoGallery;
class PhotoViewer;
class TripUI;

/// Draws the stored trip anew on every change of the model; holds nothing of the trip itself.
class TripDetailView : public QWidget {
    Q_OBJECT
public:
    /// `onDeleted` runs after a delete, failed or not.
    TripDetailView(TripUI& ui, std::string tripId, std::function<void()> onDeleted,
                   QWidget* parent = nullptr);

    const std::string& tripId() const { return tripId_; }
    /// Draws the page now.
    void refresh();
    /// The open sheet, while one is open.
    QDialog* sheet() const { return sheet_; }
    NotesField* notes() const { return notes_; }
    PhotoGallery* gallery() const { return gallery_; }
    QLabel* copiedNotice() const { return copied_; }

    /// Puts the booking reference on the clipboard and shows the notice for 1.4 s.
    void copyBooking(const std::string& reference);
    /// Deletes the trip as the confirmation's destructive button does.
    void deleteTrip();

    /// Flights with a departure instant first, earliest first; the rest keep stored order.
    static std::vector<ostrakel::Flight> stableFlights(const ostrakel::Trip& trip);
    /// The linked dives the log still holds, earliest dive first; equal dates in stored order.
    std::vector<ostrakel::DiveLogEntry> linkedDives(const ostrakel::Trip& trip) const;
    /// The planned dives by their local time text, an empty time first; ties in stored order.
    static std::vector<ostrakel::PlannedDive> plannedInOrder(const ostrakel::Trip& trip);
    /// The new planned dive the add button opens: with the trip switch on the first plan not
    /// yet planned in the trip and no time, else the first plan at the trip's first morning.
    ostrakel::PlannedDive newPlanned(const ostrakel::Trip& trip) const;
    /// The flight's label, else the word for a flight.
    static std::string flightName(const ostrakel::Trip& trip, const std::string& flightId);

    enum class Item { flight, transfer, stay, planned };
    /// Opens the editor of a new item of that kind.
    void addItem(Item kind);
    void openTripEditor();
    void openDivePicker();
    enum class Places { sites, centers, atlas };
    void openPlacePicker(Places kind);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refreshSoon();
    void build(const ostrakel::Trip& trip);
    /// The checks last drawn that still stand for `trip`, while its own are worked out anew.
    std::vector<ostrakel::TripSafety::FlightCheck> heldChecks(const ostrakel::Trip& trip) const;
    void buildHeader(const ostrakel::Trip& trip);
    void buildTravel(const ostrakel::Trip& trip,
                     const std::vector<ostrakel::TripSafety::FlightCheck>& checks);
    /// The offer of the zone the flights arrive in, when the trip names none; once answered, its
    /// room while the pointer stays on the page.
    void buildZonePlate(const ostrakel::Trip& trip);
    /// The answered plate's room goes: the pointer left the page, or the page went.
    void releaseZoneRoom();
    void buildDives(const ostrakel::Trip& trip);
    void buildPlanned(const ostrakel::Trip& trip,
                      const std::vector<ostrakel::TripSafety::FlightCheck>& checks);
    void buildPlaces(const ostrakel::Trip& trip);
    QWidget* bookingButton(const std::string& reference, QWidget* parent);
    QWidget* phoneLink(const std::string& phone, QWidget* parent);
    void openSheet(QDialog* sheet);
    void openFlight(const ostrakel::Flight& flight, bool isNew);
    void openTransfer(const ostrakel::Transfer& transfer, bool isNew);
    void openStay(const ostrakel::Stay& stay, bool isNew);
    void openPlanned(const ostrakel::PlannedDive& dive, bool isNew);
    /// Runs a trip book change; a failed write shows the state's message.
    void write(const std::function<void()>& change);
    void screenshotHook();

    TripUI& ui_;
    std::string tripId_;
    std::function<void()> onDeleted_;
    QScrollArea* area_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* tail_;
    QLabel* missing_;
    NotesField* notes_;
    PhotoGallery* gallery_;
    QLabel* copied_;
    QPointer<QDialog> sheet_;
    QPointer<PhotoViewer> viewer_;
    SoonCall soon_{this, [this] { refresh(); }};
    /// Dives taken out of the trip on this page: each keeps its row, offering to add it back, so
    /// that what lies below does not move up under the pointer.
    std::vector<std::string> unlinked_;
    /// Suggested dives added to the trip on this page: each keeps its row among the suggestions,
    /// offering to take it out again, and the suggestions' line keeps its room when none is left.
    std::vector<std::string> added_;
    /// The height of the zone plate just answered: kept empty in its place, so that what lies
    /// below does not rise under the pointer; 0 when nothing is kept.
    int zoneRoom_ = 0;
    QPointer<QWidget> zoneSpacer_;
    /// The zone offer was just accepted: the drawing without it gives the keys to the control
    /// after it.
    bool zoneAnswered_ = false;
    /// Suggested dives left out of the trip on this page: the suggestions' line keeps its room
    /// when none is left.
    std::vector<std::string> excludedHere_;
    /// The fly-after-dive checks of the last drawing.
    std::vector<ostrakel::TripSafety::FlightCheck> drawnChecks_;
    /// The drawing shows the last checks while the trip's own are worked out: their lines say
    /// so instead of a verdict or a time that may no longer hold.
    bool checksHeld_ = false;
    bool hooked_ = false;
};

} // namespace trevanor
