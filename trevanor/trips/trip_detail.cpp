// The trip page: the header, the travel rows and the page's sheets.
#include "trevanor/trips/trip_detail.hpp"

#include "trevanor/controls/call_later.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/photo_gallery.hpp"
#include "trevanor/trips/photo_viewer.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_fix.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;
using namespace TripControls;

namespace {

// How long the copied notice stays up, in milliseconds; copyBooking wraps it in
// std::chrono::milliseconds, so the unit has to stay the same in both places.
constexpr int copiedMs = 1400;
/// A time with the zone its wall clock is in.
constexpr ostrakel::TextId clockOfZone{28650};
// The size of a trip's atlas list at which the place picker stops adding. It is tested for each id
// in openPlacePicker, so a trip that already holds this many gains none and loses none.
constexpr std::size_t maxAtlas = 500;

// Whole amounts lose their decimals and others keep two: 45.0 is written with none, 45.5 with two.
// The bound of 1e15 also sends infinity to the two-decimal form, since floor leaves infinity equal
// to itself; a NaN goes there too, because it equals nothing.
QString priceText(double price, const std::string& currency) {
    // In the language's figures, as every other amount on screen.
    const bool whole = std::floor(price) == price && std::abs(price) < 1e15;
    QString out = q(ostrakel::Units::figure(price, whole ? 0 : 2));
    if (!currency.empty()) {
        out += QStringLiteral(" ") + q(currency);
    }
    return out;
}

/// A stay's day in the diver's short date form, as every other date of the page.
QString stayDay(const std::string& date) {
    // Text that does not parse leaves a null QDate, and a day no calendar has, such as 31
    // February, makes an invalid one. Both end in the same dash, so the caller needs no test of
    // its own.
    const auto parsed = ostrakel::TripTime::parseDate(date);
    const QDate day =
        parsed ? QDate(int(parsed->year), int(parsed->month), int(parsed->day)) : QDate();
    return day.isValid() ? DateForms::date(day) : QStringLiteral("\u2014");
}

// Appends an empty horizontal layout to `lines` and hands it back for filling. addLayout makes it
// a child of `lines`, so the caller has nothing to delete.
QHBoxLayout* rowOf(QVBoxLayout* lines, int spacing = 10) {
    auto* row = new QHBoxLayout();
    row->setSpacing(spacing);
    lines->addLayout(row);
    return row;
}

} // namespace

// Builds the parts that last as long as the page: the missing-trip line, the photos and notes, and
// the copied notice. The drawing of the trip itself is not made here but by refresh(), which puts
// it between the first two and replaces it at each change.
TripDetailView::TripDetailView(TripUI& ui, std::string tripId, std::function<void()> onDeleted,
                               QWidget* parent)
    : QWidget(parent), ui_(ui), tripId_(std::move(tripId)), onDeleted_(std::move(onDeleted)) {
    setObjectName("tripDetail");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(this);
    area->setObjectName("tripDetail.scroll");
    // The area scrolls to the control Tab reaches; a stop of its own it showed no focus on.
    area->setFocusPolicy(Qt::NoFocus);
    // The inner widget follows the area's width and grows with its layout. Without this it would
    // keep its size when refresh() puts a taller drawing into it.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // A bar that came and went as the page grew past the window would move every control on
    // the right under the pointer.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(area, 1);
    area_ = area;
    auto* inner = new QWidget(area);
    // A click on the page's background leaves a field, so the notes save.
    inner->setFocusPolicy(Qt::ClickFocus);
    area->setWidget(inner);
    outer_ = new QVBoxLayout(inner);
    outer_->setContentsMargins(18, 14, 18, 14);
    outer_->setSpacing(6);
    missing_ = secondary(q(text(TripText::tripNone)), inner, 1.0);
    missing_->setObjectName("trip-missing");
    missing_->setAlignment(Qt::AlignCenter);
    // Takes index 0 of `outer_`. refresh() inserts each new drawing at index 1, counting on this
    // one widget standing before it, so anything added above the tail here changes that number.
    outer_->addWidget(missing_);

    // Photos and notes live across redraws: a redraw must not drop a running import or
    // the notes being typed.
    tail_ = new QWidget(inner);
    auto* tail = new QVBoxLayout(tail_);
    tail->setContentsMargins(0, 0, 0, 0);
    tail->addWidget(plain(q(text(TripText::photos)), tail_, 1.05, true));
    gallery_ = new PhotoGallery(ui_, ostrakel::PhotoOwnerKind::trip, tripId_, tripId_, tail_);
    gallery_->setObjectName("trip-gallery");
    tail->addWidget(gallery_);
    tail->addWidget(plain(q(text(TripText::tripNotes)), tail_, 1.05, true));
    notes_ = new NotesField(
        [this](const std::string& words) {
            // The trip is read from the book again at the moment of saving, so only the notes
            // change and whatever else was edited since the last drawing stays. A trip no longer
            // in the book is not written back, even when leaving the field or hiding the page
            // makes the notes save.
            if (auto trip = ui_.book().trip(tripId_)) {
                trip->notes = words;
                ui_.save(*trip);
            }
        },
        tail_);
    tail->addWidget(notes_);
    auto* privacy =
        secondary(QStringLiteral("\U0001F512 ") + q(text(TripText::privateNote)), tail_, 0.85);
    privacy->setObjectName("trip-private-note");
    tail->addWidget(privacy);
    outer_->addWidget(tail_);
    // Takes the height left over on a tall window, so a short trip stays at the top instead of
    // being spread out.
    outer_->addStretch(1);

    // A child of the page and not of the scrolled widget, so it stays put while the page scrolls.
    // No layout holds it: copyBooking sizes and places it by hand.
    copied_ = new QLabel(this);
    copied_->setObjectName("trip-copied");
    copied_->setStyleSheet(
        QStringLiteral("QLabel { background: palette(window); border: 1px solid palette(mid);"
                       " border-radius: 12px; padding: 6px 12px; }"));
    copied_->hide();

    connect(&ui_, &TripUI::changed, this, &TripDetailView::refreshSoon);
    connect(&ui_, &TripUI::checksReady, this, &TripDetailView::refreshSoon);
    // Comes last because the first drawing already uses the area, the missing line, the tail and
    // the notes made above.
    refresh();
}

void TripDetailView::refreshSoon() {
    soon_.request();
}

// Draws the trip anew from the book. The new drawing is built while the old one still stands, and
// the two are swapped within one call. A trip that cannot be found, or an empty id, leaves only
// the missing line, with the tail hidden.
void TripDetailView::refresh() {
    const auto trip = tripId_.empty() ? std::nullopt : ui_.book().trip(tripId_);
    missing_->setVisible(!trip);
    tail_->setVisible(trip.has_value());
    // A redraw keeps the reader's place on the page.
    const int scrolled = area_->verticalScrollBar()->value();
    // `content_` is cleared before anything else, so the early return for a missing trip leaves no
    // pointer to a widget about to be deleted.
    QWidget* old = std::exchange(content_, nullptr);
    // Hiding takes the old drawing out of the layout at once, while deleteLater keeps the object
    // until the event loop runs again. A handler of one of its own buttons may still be on the
    // stack when a redraw comes, and a plain delete would pull the button from under it.
    const auto drop = [old] {
        if (old != nullptr) {
            TabChain::leaving(old);
            old->hide();
            old->deleteLater();
        }
    };
    if (!trip) {
        drop();
        return;
    }
    // Both members must be set before build(): the build functions take no target and put their
    // widgets into `content_` and `column_`.
    content_ = new QWidget(missing_->parentWidget());
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    outer_->insertWidget(1, content_);
    // Made after the photos and notes below it: the keys reach it first, where it stands.
    TabChain::placeSoon(content_);
    build(*trip);
    // Shown and laid out in the turn the old drawing goes: Qt would show it a turn later, and
    // a page drawn once with neither, or with the new one not yet in its place, jumps.
    drop();
    content_->show();
    // Lays the column out now. Without it Qt would wait for a posted layout request, and the new
    // drawing would have no final place yet.
    outer_->activate();
    // A one-time request, set when the zone offer is accepted. The first drawing after it moves
    // the keys to the add button of the transfers, the next heading below the spot where the offer
    // stood; header() forms that name from "trip-" and the id "transfer-add".
    if (std::exchange(zoneAnswered_, false)) {
        if (auto* next = content_->findChild<QWidget*>(QStringLiteral("trip-transfer-add"))) {
            next->setFocus(Qt::TabFocusReason);
        }
    }
    // Passed at each redraw; the field shows it only when the user is not editing, so a change
    // stored from elsewhere does not overwrite half-typed notes.
    notes_->setStored(trip->notes);
    // Waits one turn of the event loop because a scroll bar cuts a value to its present range. Set
    // while the range still belonged to a shorter page, a position of 900 could end at 600. With
    // `this` as context the call is dropped if the page is gone by then.
    QTimer::singleShot(0, this,
                       [this, scrolled] { area_->verticalScrollBar()->setValue(scrolled); });
}

void TripDetailView::build(const ostrakel::Trip& trip) {
    // Asked once per drawing and shared by the header, the rows and the planned dives.
    auto checks = ui_.checks(trip);
    // An empty list has two meanings, and checking() tells them apart: while work is running the
    // answer is still to come and the last drawing's checks stand in; otherwise there is nothing
    // to show. The flag then reaches flyState, which marks those lines as pending.
    checksHeld_ = checks.empty() && ui_.checking(trip);
    if (checksHeld_) {
        checks = heldChecks(trip);
    }
    // Stored only after heldChecks has read the previous list. During a long calculation each
    // redraw filters the list the last one left, so a check dropped once does not return until new
    // checks arrive.
    drawnChecks_ = checks;
    buildHeader(trip);
    buildTravel(trip, checks);
    buildDives(trip);
    buildPlanned(trip, checks);
    buildPlaces(trip);
}

std::vector<ostrakel::TripSafety::FlightCheck>
TripDetailView::heldChecks(const ostrakel::Trip& trip) const {
    // Lines that went for the one drawing before the new checks come would pull everything
    // below them up under the pointer, and back. Only a flight still leaving when it did keeps
    // its line: any other may now be judged otherwise.
    const std::string device = ostrakel::TripTime::deviceZone();
    std::vector<ostrakel::TripSafety::FlightCheck> held;
    for (const auto& check : drawnChecks_) {
        // Matched by id and not by position, since flights may have been added, removed or
        // reordered since the checks were drawn.
        const auto flight = std::find_if(trip.flights.begin(), trip.flights.end(),
                                         [&](const auto& f) { return f.id == check.flightId; });
        if (flight == trip.flights.end()) {
            continue;
        }
        // Compares moments, not clock texts. A check made for a departure at 10:00 is dropped once
        // the flight is moved to 12:00, while a changed seat or booking reference keeps it. A
        // departure that can no longer be read drops it as well.
        if (const auto departs = flight->departAt(device); departs && *departs == check.departAt) {
            held.push_back(check);
        }
    }
    return held;
}

// Adds the title with its badge, the destination, the dates and the edit and delete buttons. The
// delete button only asks; the removal itself is in deleteTrip.
void TripDetailView::buildHeader(const ostrakel::Trip& trip) {
    auto* first = new QHBoxLayout();
    auto* title = plain(q(TripUI::title(trip)), content_, 1.5, true);
    title->setObjectName("trip-title");
    // The stretch gives the title all the width the badge leaves, which keeps the badge at the
    // right edge whatever the title's length.
    first->addWidget(title, 1);
    auto* badge =
        secondary(QStringLiteral("\U0001F512 ") + q(text(TripText::privateBadge)), content_, 0.8);
    badge->setObjectName("trip-private-badge");
    badge->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(128,128,128,30); border-radius: 9px; padding: 3px 8px; }"));
    first->addWidget(badge, 0, Qt::AlignTop);
    column_->addLayout(first);
    if (!trip.destination.empty()) {
        column_->addWidget(secondary(q(trip.destination), content_, 1.0));
    }
    std::string dates = TripUI::dates(trip);
    if (!trip.timeZone.empty()) {
        dates += " \u00b7 " + trip.timeZone;
    }
    auto* dateLine = secondary(q(dates), content_, 0.9);
    dateLine->setObjectName("trip-dates");
    column_->addWidget(dateLine);

    auto* actions = new QHBoxLayout();
    auto* edit = new QPushButton(QStringLiteral("\u270e ") + q(text(TripText::tripEdit)), content_);
    edit->setObjectName("trip-edit");
    edit->setFlat(true);
    connect(edit, &QPushButton::clicked, this, &TripDetailView::openTripEditor);
    actions->addWidget(edit);
    actions->addStretch(1);
    auto* remove = new QPushButton(q(text(TripText::tripDelete)), content_);
    remove->setObjectName("trip-delete");
    remove->setFlat(true);
    connect(remove, &QPushButton::clicked, this, [this] {
        // Read again at the click, so the question names the title as it is stored now. If the
        // trip has gone meanwhile there is nothing to ask.
        const auto shown = ui_.book().trip(tripId_);
        if (!shown) {
            return;
        }
        QMessageBox box(QMessageBox::Warning, q(text(TripText::tripDelete)),
                        q(text(TripText::tripDeleteConfirm, TripUI::title(*shown))),
                        QMessageBox::NoButton, this);
        box.setObjectName("trip-delete-confirm");
        // The title in the question is the user's own text. Left to guess the format, QMessageBox
        // could take a title such as "<b>Reef</b>" for markup and show it without its tags.
        box.setTextFormat(Qt::PlainText);
        auto* yes = box.addButton(q(text(TripText::tripDelete)), QMessageBox::DestructiveRole);
        yes->setObjectName("trip-delete-yes");
        // Return keeps the trip: deleting takes a deliberate click.
        box.setDefaultButton(
            box.addButton(q(text(ostrakel::TextId{579})), QMessageBox::RejectRole));
        box.exec();
        // Only a click on this one button deletes. Escape and closing the box lead to the other
        // button or to none, and both keep the trip.
        if (box.clickedButton() == yes) {
            deleteTrip();
        }
    });
    actions->addWidget(remove);
    column_->addLayout(actions);
}

// Adds three sections in a fixed order: flights, transfers and stays, with the zone offer between
// the first two. The click handlers capture each flight, transfer or stay by value, because `trip`
// belongs to the drawing call and is gone by the time a row is clicked.
void TripDetailView::buildTravel(const ostrakel::Trip& trip,
                                 const std::vector<ostrakel::TripSafety::FlightCheck>& checks) {
    const std::string device = ostrakel::TripTime::deviceZone();
    column_->addWidget(header(
        q(text(TripText::flights)), q(text(TripText::flightAdd)), QStringLiteral("flight-add"),
        [this] { addItem(Item::flight); }, content_));
    for (const auto& flight : stableFlights(trip)) {
        auto* row = new TripRowButton(content_);
        row->setObjectName(q("flight-row-" + flight.number));
        auto* heading = rowOf(row->lines());
        heading->addWidget(secondary(q(ostrakel::label(flight.kind)), row, 0.85));
        const std::string label = flight.label();
        heading->addWidget(plain(q(label.empty() ? text(TripText::flight) : label), row, 1.0, true),
                           1);
        if (!flight.airline.empty()) {
            heading->addWidget(secondary(q(flight.airline), row, 0.85));
        }
        // Clocks of two zones can read an arrival before its departure: the times then name
        // their zones.
        const bool zonesSaid = flight.departZone != flight.arriveZone &&
                               !flight.arriveLocal.empty() &&
                               flight.arriveLocal < flight.departLocal;
        // A flight leaving at 20:00 on 2 March in Asia/Tokyo and landing at 08:00 the same day in
        // Pacific/Honolulu seems to arrive first, so both times are written with their zone. An
        // end without a zone is written bare even then.
        const auto zoned = [zonesSaid](const std::string& local, const std::string& zone) {
            const std::string shown = TripUI::local(local);
            return zonesSaid && !zone.empty() ? text(clockOfZone, shown, zone) : shown;
        };
        row->lines()->addWidget(plain(q(zoned(flight.departLocal, flight.departZone) + " \u2192 " +
                                        zoned(flight.arriveLocal, flight.arriveZone)),
                                      row, 0.95));
        auto* action = rowOf(row->lines());
        if (!flight.bookingRef.empty()) {
            action->addWidget(bookingButton(flight.bookingRef, row));
        }
        if (!flight.seat.empty()) {
            action->addWidget(plain(q(text(TripText::flightSeat) + ": " + flight.seat), row, 0.85));
        }
        if (const auto photos = ui_.book().photos(ostrakel::PhotoOwnerKind::flight, flight.id);
            !photos.empty()) {
            action->addWidget(
                secondary(q(text(TripText::photoCount, static_cast<std::int64_t>(photos.size()))),
                          row, 0.85));
        }
        action->addStretch(1);
        if (flight.arrivesBeforeDeparture(device)) {
            row->lines()->addWidget(amberLine(q(text(TripText::flightBadTime)), row));
        }
        // Every flight that has a departure keeps its fly-after-dive box from the first drawing
        // on, whatever it says: a dive logged or moved, or the checks worked out again, changes
        // the words in it, never the room, so nothing below moves under the pointer. In the
        // flight's own row, a flight added moves nothing above it.
        if (flight.departAt(device)) {
            row->lines()->addWidget(flyBanner({}, flyState(flight, checks, checksHeld_), row));
        }
        connect(row, &TripRowButton::clicked, this, [this, flight] { openFlight(flight, false); });
        column_->addWidget(row);
    }

    // The zone the flights suggest comes under them, below the flight just applied: above the
    // header it would push the trip's own buttons down, and leave a gap once answered.
    buildZonePlate(trip);

    column_->addWidget(header(
        q(text(TripText::transfers)), q(text(TripText::transferAdd)),
        QStringLiteral("transfer-add"), [this] { addItem(Item::transfer); }, content_));
    for (const auto& transfer : trip.transfers) {
        auto* row = new TripRowButton(content_);
        row->setObjectName(q("transfer-row-" + transfer.id));
        auto* heading = rowOf(row->lines());
        heading->addWidget(plain(q(ostrakel::label(transfer.kind)), row, 1.0, true));
        std::vector<std::string> ends;
        // Keeps only the ends that are filled in. "Airport" and "Hotel" give both with an arrow
        // between them; "Airport" alone gives just that word, without an arrow that points
        // nowhere.
        for (const auto* end : {&transfer.from, &transfer.to}) {
            if (!end->empty()) {
                ends.push_back(*end);
            }
        }
        // Added even when both ends are empty: this label carries the stretch that pushes the
        // price to the right edge.
        heading->addWidget(secondary(q(ends.size() == 2 ? ends[0] + " \u2192 " + ends[1]
                                                        : (ends.empty() ? std::string() : ends[0])),
                                     row, 1.0),
                           1);
        // Tests whether a price was given, not its amount, so a transfer entered at 0 still shows
        // its price.
        if (transfer.price) {
            heading->addWidget(plain(priceText(*transfer.price, transfer.currency), row, 0.95));
        }
        if (!transfer.atLocal.empty()) {
            row->lines()->addWidget(plain(q(TripUI::local(transfer.atLocal)), row, 0.95));
        }
        auto* action = rowOf(row->lines());
        if (!transfer.provider.empty()) {
            action->addWidget(plain(q(transfer.provider), row, 0.85));
        }
        if (!transfer.contact.empty()) {
            action->addWidget(phoneLink(transfer.contact, row));
        }
        if (!transfer.bookingRef.empty()) {
            action->addWidget(bookingButton(transfer.bookingRef, row));
        }
        action->addStretch(1);
        connect(row, &TripRowButton::clicked, this,
                [this, transfer] { openTransfer(transfer, false); });
        column_->addWidget(row);
    }

    column_->addWidget(header(
        q(text(TripText::stays)), q(text(TripText::stayAdd)), QStringLiteral("stay-add"),
        [this] { addItem(Item::stay); }, content_));
    for (const auto& stay : trip.stays) {
        auto* row = new TripRowButton(content_);
        row->setObjectName(q("stay-row-" + stay.id));
        row->lines()->addWidget(
            plain(q(stay.name.empty() ? text(TripText::stays) : stay.name), row, 1.0, true));
        if (!stay.address.empty()) {
            row->lines()->addWidget(secondary(q(stay.address), row, 0.95));
        }
        // Each day is formatted on its own, so a stay with only a check-in shows that date, the
        // range sign and a dash for the other end.
        row->lines()->addWidget(
            plain(stayDay(stay.checkIn) + QStringLiteral(" \u2013 ") + stayDay(stay.checkOut), row,
                  0.85));
        auto* action = rowOf(row->lines());
        if (!stay.phone.empty()) {
            action->addWidget(phoneLink(stay.phone, row));
        }
        if (!stay.bookingRef.empty()) {
            action->addWidget(bookingButton(stay.bookingRef, row));
        }
        action->addStretch(1);
        connect(row, &TripRowButton::clicked, this, [this, stay] { openStay(stay, false); });
        column_->addWidget(row);
    }
}

// Draws one of three things: an empty room where an accepted offer stood, the offer itself, or
// nothing. Accepting stores the plate's height in `zoneRoom_`, the next drawing holds that height
// open, and releaseZoneRoom closes it once the pointer leaves or the page is hidden.
void TripDetailView::buildZonePlate(const ostrakel::Trip& trip) {
    // Both conditions are needed. If the zone was not stored after accepting, the trip still has
    // none, and the offer is drawn again instead of an empty space.
    if (zoneRoom_ > 0 && !trip.timeZone.empty()) {
        auto* room = new QWidget(content_);
        room->setObjectName("trip-zone-room");
        // The exact height of the plate it replaces: an offer 84 pixels high leaves 84 pixels, so
        // the transfers and all below them stay under the pointer where they were.
        room->setFixedHeight(zoneRoom_);
        column_->addWidget(room);
        zoneSpacer_ = room;
        return;
    }
    if (ui_.fixOn() && trip.timeZone.empty()) {
        // The proposal is a pair: first the zone, then the flight it comes from, whose label the
        // question names so that the diver can see why this zone is offered.
        if (const auto proposal = ostrakel::TripFix181::zoneFromFlights(trip)) {
            auto* box = new QFrame(content_);
            box->setObjectName("trip-zone-proposal");
            box->setStyleSheet(QStringLiteral("QFrame#trip-zone-proposal { background: "
                                              "rgba(40,110,220,20); border-radius: 8px; }"));
            auto* lines = new QVBoxLayout(box);
            lines->setContentsMargins(8, 8, 8, 8);
            const std::string label = proposal->second.label();
            lines->addWidget(plain(
                q(ostrakel::LogTripWebText::text("tripZoneAsk", proposal->first,
                                                 label.empty() ? text(TripText::flight) : label)),
                box, 0.95));
            auto* buttons = rowOf(lines, 8);
            auto* accept = new QPushButton(q(ostrakel::LogTripWebText::text("proposeAccept")), box);
            accept->setObjectName("zone-accept");
            auto* fix = new QPushButton(q(ostrakel::LogTripWebText::text("proposeFix")), box);
            fix->setObjectName("zone-fix");
            buttons->addWidget(accept);
            buttons->addWidget(fix);
            buttons->addStretch(1);
            // Both take the keys on a click, as every button does: what the diver does next
            // starts from the offer answered.
            for (auto* button : {accept, fix}) {
                button->setFocusPolicy(Qt::StrongFocus);
            }
            connect(accept, &QPushButton::clicked, this, [this, box, zone = proposal->first] {
                // The height is read while the plate still exists, and both members are set before
                // save(), so the redraw that follows finds them however soon it comes. The zone
                // was captured by value, as the proposal ends with the drawing.
                if (auto stored = ui_.book().trip(tripId_)) {
                    zoneRoom_ = box->height();
                    stored->timeZone = zone;
                    // The button goes with the offer: the keys move on to the next control.
                    zoneAnswered_ = true;
                    ui_.save(*stored);
                }
            });
            connect(fix, &QPushButton::clicked, this, [this] {
                // openSheet may turn the new editor away when a sheet with typed work stays open.
                // `sheet_` then still points to that one, which is why its type is tested before
                // its zone field is used.
                openTripEditor();
                // Correcting the offer is choosing the zone: the sheet opens with its picker.
                if (auto* editor = qobject_cast<TripEditor*>(sheet_.data())) {
                    editor->zoneField()->pickButton()->setFocus(Qt::OtherFocusReason);
                    editor->zoneField()->pick();
                }
            });
            column_->addWidget(box);
        }
    }
}

// The button sits inside a clickable row but takes its own mouse press and release, so copying a
// reference does not also open the row's editor.
QWidget* TripDetailView::bookingButton(const std::string& reference, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName("trip-booking");
    button->setAutoRaise(true);
    button->setText(q(text(TripText::bookingRef) + ": " + reference) + QStringLiteral(" \u2398"));
    button->setToolTip(q(text(TripText::copy)));
    connect(button, &QToolButton::clicked, this, [this, reference] { copyBooking(reference); });
    return button;
}

// Gives a call button only when TripUI::phoneURL can make an address of the contact. Otherwise the
// same words appear as a plain label, so the contact is never lost from the row.
QWidget* TripDetailView::phoneLink(const std::string& phone, QWidget* parent) {
    const auto url = TripUI::phoneURL(phone);
    if (!url) {
        return plain(q(phone), parent, 0.85);
    }
    auto* button = new QToolButton(parent);
    button->setObjectName("trip-call");
    button->setAutoRaise(true);
    button->setText(QStringLiteral("\u260e ") + q(text(TripText::call) + " " + phone));
    connect(button, &QToolButton::clicked, this,
            [this, link = *url] { ui_.openAddress(QUrl(q(link))); });
    return button;
}

void TripDetailView::copyBooking(const std::string& reference) {
    QGuiApplication::clipboard()->setText(q(reference));
    copied_->setText(q(text(TripText::copied)));
    // Over the page at its foot, so nothing below moves.
    copied_->adjustSize();
    // Centred, 16 pixels above the foot. On a page 800 by 600 a notice of 120 by 32 goes to x =
    // (800 - 120) / 2 = 340 and y = 600 - 32 - 16 = 552. The sum needs the size adjustSize has
    // just set for the new text.
    copied_->move((width() - copied_->width()) / 2, height() - copied_->height() - 16);
    copied_->raise();
    copied_->show();
    // Each copy hides the notice 1.4 s after itself, whatever came in between.
    callLater(*copied_, std::chrono::milliseconds(copiedMs), [label = copied_] { label->hide(); });
}

// When the book reports an error its message is shown and the function returns before
// `onDeleted_`, so the page stays on a trip that still exists.
void TripDetailView::deleteTrip() {
    try {
        ui_.book().remove(tripId_);
    } catch (const ostrakel::Error& error) {
        ui_.show(Said::text(ostrakel::TextId{2}, std::string(error.what())));
        return;
    }
    // The callback may be left out, and calling an empty std::function would throw.
    if (onDeleted_) {
        onDeleted_();
    }
}

// Orders the flights by departure, with those that have none at the end. Departures of none, 500,
// 300 and 500 come out as the third, second, fourth and first flight: equal times and missing ones
// keep their stored order, so rows do not trade places between drawings.
std::vector<ostrakel::Flight> TripDetailView::stableFlights(const ostrakel::Trip& trip) {
    const std::string device = ostrakel::TripTime::deviceZone();
    std::vector<std::pair<std::optional<std::int64_t>, std::size_t>> keys;
    for (std::size_t i = 0; i < trip.flights.size(); ++i) {
        // The departure is worked out once for each flight and kept beside its index, not again at
        // each comparison of the sort.
        keys.emplace_back(trip.flights[i].departAt(device), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        // A missing departure never comes before anything, and a present one comes before a
        // missing one. Two missing ones count as equal, which the strict ordering of
        // std::stable_sort requires.
        return a.first && (!b.first || *a.first < *b.first);
    });
    std::vector<ostrakel::Flight> out;
    out.reserve(keys.size());
    for (const auto& key : keys) {
        out.push_back(trip.flights[key.second]);
    }
    return out;
}

// An unknown id and a flight without a label both give the general word for a flight, so the
// result can go straight into a sentence.
std::string TripDetailView::flightName(const ostrakel::Trip& trip, const std::string& flightId) {
    for (const auto& flight : trip.flights) {
        if (flight.id == flightId) {
            const auto label = flight.label();
            return label.empty() ? text(TripText::flight) : label;
        }
    }
    return text(TripText::flight);
}

// Runs a change and turns an ostrakel::Error into a message on screen. Qt does not carry
// exceptions through its event loop, so one thrown in a click handler has to be caught before the
// handler returns. Other kinds of exception are not caught here.
void TripDetailView::write(const std::function<void()>& change) {
    try {
        change();
    } catch (const ostrakel::Error& error) {
        ui_.show(Said::text(ostrakel::TextId{2}, std::string(error.what())));
    }
}

// --- Sheets --------------------------------------------------------------------------------

void TripDetailView::openSheet(QDialog* sheet) {
    // One sheet at a time. close() may be refused, and a sheet that did close can live on until
    // its delayed deletion, so the test after it asks both whether the sheet exists and whether it
    // is still visible.
    if (sheet_) {
        sheet_->close();
        // A sheet holding typed work stays to ask; a second one never opens over it.
        if (sheet_ && sheet_->isVisible()) {
            // The caller has already constructed the new sheet, so it is thrown away here;
            // otherwise it would stay as a hidden child of the page.
            sheet->deleteLater();
            return;
        }
    }
    sheet_ = sheet;
    // A closed sheet deletes itself, instead of one more being kept for each opening until the
    // page goes. Window modality blocks only the page's own window, and show() returns at once, so
    // code after openSheet runs while the sheet is open.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
}

void TripDetailView::openTripEditor() {
    if (const auto trip = ui_.book().trip(tripId_)) {
        openSheet(new TripEditor(ui_, *trip, {}, this));
    }
}

void TripDetailView::openFlight(const ostrakel::Flight& flight, bool isNew) {
    openSheet(new FlightEditor(ui_, tripId_, flight, isNew, this));
}

void TripDetailView::openTransfer(const ostrakel::Transfer& transfer, bool isNew) {
    openSheet(new TransferEditor(ui_, tripId_, transfer, isNew, this));
}

void TripDetailView::openStay(const ostrakel::Stay& stay, bool isNew) {
    openSheet(new StayEditor(ui_, tripId_, stay, isNew, this));
}

void TripDetailView::openPlanned(const ostrakel::PlannedDive& dive, bool isNew) {
    openSheet(new PlannedDiveEditor(ui_, tripId_, dive, isNew, this));
}

// Prepares a draft and stores nothing. With the switch on it prefers a plan the trip does not use
// yet; with it off it takes the first plan and also fills in an offered time.
ostrakel::PlannedDive TripDetailView::newPlanned(const ostrakel::Trip& trip) const {
    ostrakel::PlannedDive dive;
    // The hook may be unset, which is treated like a list without plans.
    const auto plans = ui_.hooks().plans ? ui_.hooks().plans() : std::vector<ostrakel::PlanInput>{};
    if (plans.empty()) {
        // No plan to offer: the editor shows the missing plan until one is chosen.
    } else if (ui_.fixOn()) {
        const auto planned = [&trip](const ostrakel::PlanInput& plan) {
            return std::any_of(trip.plannedDives.begin(), trip.plannedDives.end(),
                               [&plan](const ostrakel::PlannedDive& d) {
                                   return ostrakel::detail::trips::sameId(d.planId,
                                                                          plan.id.lowercaseText());
                               });
        };
        // With plans A, B and C and a trip that already uses A, this finds B. When all three are
        // in use the search ends at the end of the list and the first plan is offered again.
        const auto free = std::find_if_not(plans.begin(), plans.end(), planned);
        dive.planId = (free == plans.end() ? plans.front() : *free).id.lowercaseText();
    } else {
        dive.planId = plans.front().id.lowercaseText();
    }
    if (!ui_.fixOn()) {
        const std::string today = ostrakel::TripTime::dateString(ostrakel::nowMs(), trip.timeZone,
                                                                 ostrakel::TripTime::deviceZone());
        dive.at = ostrakel::TripFix181::plannedOffer(trip, today);
    }
    return dive;
}

// Opens the editor for a new item with whatever can be filled in ahead. Nothing is written to the
// trip here, and a trip that has gone opens no editor.
void TripDetailView::addItem(Item kind) {
    const auto trip = ui_.book().trip(tripId_);
    if (!trip) {
        return;
    }
    switch (kind) {
    case Item::flight: {
        // A flight to the trip mostly leaves from home: the departure is read in this
        // computer's zone, shown as such, until the airport typed gives its own. The trip's
        // zone put it hours off in silence.
        ostrakel::Flight flight;
        openFlight(flight, true);
        break;
    }
    case Item::transfer: {
        ostrakel::Transfer transfer;
        // A new transfer starts in the trip's zone, unlike a new flight, which is left without
        // one.
        transfer.zone = trip->timeZone;
        openTransfer(transfer, true);
        break;
    }
    case Item::stay: {
        ostrakel::Stay stay;
        // The trip's own dates are offered for a stay only while the switch is off; with it on,
        // the stay starts with the dates its type gives it.
        if (!ui_.fixOn()) {
            stay.checkIn = trip->startDate;
            stay.checkOut = trip->endDate;
        }
        openStay(stay, true);
        break;
    }
    case Item::planned: {
        const auto dive = newPlanned(*trip);
        openPlanned(dive, true);
        break;
    }
    }
}

void TripDetailView::openDivePicker() {
    if (const auto trip = ui_.book().trip(tripId_)) {
        openSheet(new DivePickerSheet(ui_, *trip, this));
    }
}

// Lists the sites, centres or atlas places the trip does not hold yet, then appends the chosen
// ones. The list is made when the sheet opens, but the trip is read again when the choice is
// saved.
void TripDetailView::openPlacePicker(Places kind) {
    const auto trip = ui_.book().trip(tripId_);
    if (!trip) {
        return;
    }
    std::vector<std::pair<std::string, std::string>> items;
    QString title;
    const auto listed = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::any_of(ids.begin(), ids.end(), [&id](const std::string& have) {
            return ostrakel::detail::trips::sameId(have, id);
        });
    };
    switch (kind) {
    case Places::sites:
        title = q(text(TripText::tripSites));
        for (const auto& site : ui_.sites()) {
            const auto id = site.id.lowercaseText();
            if (!listed(trip->siteIds, id)) {
                // A record without a name gets a dash, so its row still has something to read
                // beside the tick box.
                items.emplace_back(id, site.name.empty() ? std::string("\u2014") : site.name);
            }
        }
        break;
    case Places::centers:
        title = q(text(TripText::tripCenters));
        for (const auto& center : ui_.centers()) {
            const auto id = center.id.lowercaseText();
            if (!listed(trip->centerIds, id)) {
                items.emplace_back(id, center.name.empty() ? std::string("\u2014") : center.name);
            }
        }
        break;
    case Places::atlas:
        title = q(ostrakel::LogTripWebText::text("atlasGroup"));
        // Without a bundled catalogue the sheet still opens, with an empty list.
        if (const auto& catalog = ostrakel::VizuAtlas::bundled().catalog) {
            for (const auto& record : catalog->records()) {
                if (std::find(trip->atlasIds.begin(), trip->atlasIds.end(), record.id) !=
                    trip->atlasIds.end()) {
                    continue;
                }
                std::string label;
                // Joins the filled parts only, with the separator before each part but the first:
                // "Blue Hole" with no region and "Belize" becomes "Blue Hole · Belize", without a
                // doubled dot.
                for (const auto* part : {&record.name, &record.region, &record.country}) {
                    if (!part->empty()) {
                        label += (label.empty() ? "" : " \u00b7 ") + *part;
                    }
                }
                items.emplace_back(record.id, label);
            }
        }
        break;
    }
    const bool fixOn = ui_.fixOn();
    openSheet(new PickerSheet(
        title, std::move(items), fixOn,
        [this, kind](const std::vector<std::string>& chosen) {
            // The stored trip may have changed while the sheet was open, so the choice is added to
            // the present one and not to the copy the list was made from. If the trip is gone,
            // true is returned: there is nothing left to save and no failure to report.
            auto stored = ui_.book().trip(tripId_);
            if (!stored) {
                return true;
            }
            if (kind == Places::sites) {
                stored->siteIds.insert(stored->siteIds.end(), chosen.begin(), chosen.end());
            } else if (kind == Places::centers) {
                stored->centerIds.insert(stored->centerIds.end(), chosen.begin(), chosen.end());
            } else {
                for (const auto& id : chosen) {
                    // Tested before each id. A trip with 498 places and five new ones chosen takes
                    // the first two and stops at 500. An id already in the list is passed over and
                    // uses up no room.
                    if (stored->atlasIds.size() >= maxAtlas) {
                        break;
                    }
                    if (std::find(stored->atlasIds.begin(), stored->atlasIds.end(), id) ==
                        stored->atlasIds.end()) {
                        stored->atlasIds.push_back(id);
                    }
                }
            }
            return ui_.save(*stored);
        },
        this));
}

// On a hidden page nobody sees the rows move, so the room held for the answered offer can close at
// once.
void TripDetailView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    releaseZoneRoom();
}

void TripDetailView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Once the pointer's move out has reached everyone: the application's keep-still filter
    // still counts the pointer on the page until then, and would hold the page's top instead.
    QTimer::singleShot(0, this, [this] {
        // Asked again when the timer fires, since the pointer may have come back in the meantime;
        // the room is then kept until it next leaves.
        if (!underMouse()) {
            releaseZoneRoom();
        }
    });
}

void TripDetailView::releaseZoneRoom() {
    // Nothing is under the pointer now: what lay below the answered plate may close up.
    zoneRoom_ = 0;
    if (zoneSpacer_) {
        // Closing up on purpose: the control last under the pointer no longer holds the page.
        StayStill::letGo(area_);
        // Hiding is enough, as a layout gives no room to a hidden widget. The widget itself
        // belongs to `content_` and goes with the next redraw, which makes no new one because
        // `zoneRoom_` is now 0.
        zoneSpacer_->hide();
    }
}

void TripDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent comes each time the page is shown again; the flag lets the hook run for the first
    // time only. The timer puts it off until this event has been dealt with, so a sheet does not
    // open in the middle of showing the page.
    if (!hooked_) {
        hooked_ = true;
        QTimer::singleShot(0, this, &TripDetailView::screenshotHook);
    }
}

// Opens a sheet or a photo by itself when TREVANOR_SCREEN asks for it. The name "tripflight" opens
// a flight's editor and "tripphoto" a photo; any other value does nothing.
void TripDetailView::screenshotHook() {
    const char* screen = std::getenv("TREVANOR_SCREEN");
    const auto trip = ui_.book().trip(tripId_);
    // The null test must come before the comparisons below, because a std::string_view cannot be
    // built from a null pointer.
    if (screen == nullptr || !trip) {
        return;
    }
    const auto back = std::find_if(trip->flights.begin(), trip->flights.end(), [](const auto& f) {
        return f.kind == ostrakel::FlightKind::back;
    });
    if (std::string_view(screen) == "tripflight" && !sheet_ && !trip->flights.empty()) {
        // The first flight of kind `back` is preferred, and the trip's first stored flight stands
        // in when there is none. The condition above has already made sure the list is not empty,
        // which front() needs.
        openFlight(back != trip->flights.end() ? *back : trip->flights.front(), false);
    } else if (std::string_view(screen) == "tripphoto" && !viewer_) {
        auto photos = ui_.book().photos(ostrakel::PhotoOwnerKind::flight,
                                        back != trip->flights.end() ? back->id : std::string());
        // When the flight lookup gives no photos, the trip's own are tried. With none there
        // either, no viewer opens, so front() is not called on an empty list.
        if (photos.empty()) {
            photos = ui_.book().photos(ostrakel::PhotoOwnerKind::trip, trip->id);
        }
        if (!photos.empty()) {
            viewer_ = new PhotoViewer(ui_, photos.front(), this);
            viewer_->setAttribute(Qt::WA_DeleteOnClose);
            viewer_->show();
        }
    }
}

} // namespace trevanor
