// The Trips section's page and its list.
#include "trevanor/trips/trips_page.hpp"

#include "trevanor/controls/bounded_row.hpp"
#include "trevanor/controls/held_badge.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_controls.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_fix.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;
using namespace TripControls;

namespace {

/// A trip card's count of flights, in the form of its counts of dives and photos.
constexpr ostrakel::TextId flightCountText{29265};

// A photo counts when it is linked to the trip or owned by it. The two tests are joined by "or"
// into one flag, so a record that meets both adds 1, not 2.
std::size_t photosOfTrip(const ostrakel::Trip& trip,
                         const std::vector<ostrakel::PhotoRecord>& records) {
    std::size_t count = 0;
    for (const auto& record : records) {
        const bool belongs =
            (record.tripId && ostrakel::detail::trips::sameId(*record.tripId, trip.id)) ||
            (record.ownerKind == ostrakel::PhotoOwnerKind::trip &&
             ostrakel::detail::trips::sameId(record.ownerId, trip.id));
        count += belongs ? 1 : 0;
    }
    return count;
}

// The click is connected with the page as its context, so `add` can no longer run once the page is
// gone. The caller's callback captures the TripsPage, which holds this page in its stack.
QWidget* emptyPage(QWidget* parent, std::function<void()> add) {
    auto* page = new QWidget(parent);
    page->setObjectName("trips-empty");
    auto* outer = new QVBoxLayout(page);
    // This stretch and the equal one added after the box share the spare height, which keeps the
    // box in the middle.
    outer->addStretch(1);
    auto* box = new QWidget(page);
    // A fixed width lets the wrapped texts take the height they need.
    box->setFixedWidth(480);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    auto* icon = secondary(QStringLiteral("\u2708"), box, 3.0);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* words = plain(q(text(TripText::tripEmpty)), box, 1.05);
    words->setAlignment(Qt::AlignCenter);
    column->addWidget(words);
    auto* privacy =
        secondary(QStringLiteral("\U0001F512 ") + q(text(TripText::privateNote)), box, 0.85);
    privacy->setAlignment(Qt::AlignCenter);
    column->addWidget(privacy);
    auto* button = new QPushButton(QStringLiteral("+ ") + q(text(TripText::tripNew)), box);
    button->setObjectName("trip-new");
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, page, std::move(add));
    column->addWidget(button, 0, Qt::AlignHCenter);
    outer->addLayout(boundedRow(box, Qt::AlignHCenter));
    outer->addStretch(1);
    return page;
}

} // namespace

// --- List ----------------------------------------------------------------------------------

TripsListSections::TripsListSections(TripUI& ui, QWidget* parent) : QWidget(parent), ui_(ui) {
    setObjectName("trips-list");
    column_ = new QVBoxLayout(this);
    // The column has to exist before the first refresh, because that refresh ends in draw(), which
    // inserts into it.
    column_->setContentsMargins(8, 8, 8, 8);
    refresh();
}

void TripsListSections::setSelected(const std::string& id) {
    // The selection is a field of each row's Line, so choosing another trip makes the lines differ
    // and redraws the list, while choosing the same one again leaves unchanged rows alone.
    selected_ = id;
    refresh();
}

void TripsListSections::refresh() {
    // What the list shows, worked out first: the rows are drawn again only when it changed.
    std::vector<Line> lines;
    const auto trips = ui_.trips();
    // The time and the device's zone are read once, so one pass judges all trips against the same
    // moment.
    const auto now = ostrakel::nowMs();
    const std::string device = ostrakel::TripTime::deviceZone();
    const bool fixOn = ui_.fixOn();
    const auto log = ui_.log();
    const auto& records = ui_.book().photoRecords();
    using Status = ostrakel::Trips::Status;
    // The order of this table is the order of the sections. A status left out of it would keep its
    // trips off the list.
    constexpr std::array<std::pair<Status, ostrakel::TextId>, 4> phases{{
        {Status::now, TripText::tripNow},
        {Status::upcoming, TripText::tripUpcoming},
        {Status::past, TripText::tripPast},
        {Status::undated, TripText::tripNoDates},
    }};
    // Each trip's phase is worked out once: it reads the trip's time zone.
    std::vector<Status> statuses;
    statuses.reserve(trips.size());
    for (const auto& trip : trips) {
        statuses.push_back(ostrakel::Trips::status(trip, now, device));
    }
    // The trips are walked once per phase, so inside a section they keep the order of ui_.trips().
    // With the statuses past, now, past the lines are: the now heading, trip 1, the past heading,
    // trip 0, trip 2.
    for (const auto& [phase, heading] : phases) {
        bool headed = false;
        for (std::size_t index = 0; index < trips.size(); ++index) {
            const auto& trip = trips[index];
            if (statuses[index] != phase) {
                continue;
            }
            // The heading is added at the phase's first trip, so a phase without trips shows none.
            if (!headed) {
                Line label;
                label.heading = true;
                label.id = std::string(ostrakel::Trips::rawValue(phase));
                label.title = text(heading);
                lines.push_back(std::move(label));
                headed = true;
            }
            Line line;
            line.id = trip.id;
            line.title = TripUI::title(trip);
            // Empty parts are skipped and the separator goes only between two parts: a trip with
            // dates but no destination shows the dates alone, with no leading dot.
            for (const auto& part : {trip.destination, TripUI::dates(trip)}) {
                if (!part.empty()) {
                    line.second += (line.second.empty() ? "" : " \u00b7 ") + part;
                }
            }
            // With the switch off, this is the plain number of dive ids the trip holds, without a
            // look at the log.
            const auto dives =
                fixOn ? ostrakel::TripFix181::existingDives(trip, log) : trip.diveIds.size();
            const auto photos = photosOfTrip(trip, records);
            // Writes into `line` by reference, so it may be used only before the line is moved
            // into the list. Zero counts are never passed to it: 3 dives, no flights and 2 photos
            // give two parts with one separator.
            const auto add = [&line](const std::string& part) {
                line.counts += (line.counts.empty() ? "" : " \u00b7 ") + part;
            };
            if (dives != 0) {
                add(text(TripText::tripDiveCount, static_cast<std::int64_t>(dives)));
            }
            if (!trip.flights.empty()) {
                add(text(flightCountText, static_cast<std::int64_t>(trip.flights.size())));
            }
            if (photos != 0) {
                add(text(TripText::photoCount, static_cast<std::int64_t>(photos)));
            }
            // The warning and the held mark are part of the line, so a change in either redraws
            // the list even when the trip itself is the same.
            line.warning = ui_.hasWarning(trip);
            line.held = ui_.held(trip.id);
            line.selected = ostrakel::detail::trips::sameId(trip.id, selected_);
            lines.push_back(std::move(line));
        }
    }
    // `shown_` starts empty and would equal the lines of an empty book, so the test of `content_`
    // makes the first call draw in that case too. Returning here keeps the row widgets, and with
    // them a keyboard focus on a row. Whatever draw() shows of a trip must be a field of Line, or
    // a change in it goes unnoticed.
    if (content_ != nullptr && lines == shown_) {
        return;
    }
    shown_ = std::move(lines);
    draw();
}

void TripsListSections::draw() {
    // draw() can run inside a row's own click: the row emits open, the page selects the trip, and
    // the list refreshes. Deleting the rows at once would destroy the sender during its signal, so
    // they are hidden now and deleted later by the event loop.
    if (content_ != nullptr) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    column_->insertWidget(0, content_);
    // True only on the first draw. Later the stretch and the old content are still in the column,
    // so no second stretch is added, and index 0 keeps the new content above it.
    if (column_->count() == 1) {
        column_->addStretch(1);
    }
    for (const Line& line : shown_) {
        if (line.heading) {
            auto* label = secondary(q(line.title), content_, 0.85);
            label->setObjectName(q("trips-phase-" + line.id));
            rows->addWidget(label);
            continue;
        }
        auto* row = new TripRowButton(content_);
        // Two trips with the same title share this object name; the `tripId` property is what
        // tells their rows apart.
        row->setObjectName(q("trip-row-" + line.title));
        row->setProperty("tripId", q(line.id));
        // QLabel derives from QFrame, so the first rule matches the labels too. The transparent
        // background in the second rule keeps each label from painting a highlight box of its own.
        if (line.selected) {
            row->setStyleSheet(QStringLiteral(
                "QFrame { background: palette(highlight); border-radius: 6px; }"
                " QLabel { color: palette(highlighted-text); background: transparent; }"));
        }
        auto* inner = new QHBoxLayout();
        inner->setSpacing(10);
        row->lines()->addLayout(inner);
        auto* icon = plain(QStringLiteral("\u2708"), row, 1.2);
        icon->setFixedWidth(24);
        inner->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        texts->addWidget(plain(q(line.title), row, 1.0, true));
        texts->addWidget(secondary(q(line.second), row, 0.9));
        auto* countLine = secondary(q(line.counts), row, 0.8);
        countLine->setObjectName("trip-row-counts");
        texts->addWidget(countLine);
        inner->addLayout(texts, 1);
        if (line.warning) {
            // The mark is given no text, so its meaning is carried by the accessible name and the
            // tooltip.
            auto* mark = amberLine({}, row);
            mark->setObjectName("trip-row-warning");
            mark->setAccessibleName(q(text(TripText::flightTooEarly)));
            mark->setToolTip(q(text(TripText::flightTooEarly)));
            inner->addWidget(mark, 0, Qt::AlignTop);
        }
        if (line.held) {
            auto* badge = new HeldBadge(row);
            badge->setObjectName("trip-row-held");
            // The id is copied into the callback: `line` refers to an element of `shown_`, which
            // the next changed refresh replaces. The badge asks for the review without emitting
            // open.
            connect(badge, &QToolButton::clicked, this,
                    [this, id = line.id] { ui_.reviewConflict(id); });
            inner->addWidget(badge, 0, Qt::AlignTop);
        }
        connect(row, &TripRowButton::clicked, this, [this, id = line.id] { emit open(q(id)); });
        rows->addWidget(row);
    }
}

// --- Page ----------------------------------------------------------------------------------

TripsPage::TripsPage(TripUI& ui, QWidget* parent) : QWidget(parent), ui_(ui) {
    setObjectName("page.trips");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    looks_ = new QStackedWidget(this);
    outer->addWidget(looks_);
    // The empty page must be added first and the splitter second, because refresh() chooses
    // between them by index 0 and 1.
    looks_->addWidget(emptyPage(looks_, [this] { newTrip(); }));

    split_ = new QSplitter(Qt::Horizontal, looks_);
    split_->setObjectName("trips-split");
    split_->setChildrenCollapsible(false);
    auto* left = new QWidget(split_);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto* add = new QPushButton(QStringLiteral("+ ") + q(text(TripText::tripNew)), left);
    add->setObjectName("trips-add");
    connect(add, &QPushButton::clicked, this, &TripsPage::newTrip);
    leftColumn->addWidget(add);
    auto* area = new QScrollArea(left);
    // The rows are the stops; the area only scrolls to them, and showed no focus of its own.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    list_ = new TripsListSections(ui_, area);
    area->setWidget(list_);
    leftColumn->addWidget(area, 1);
    // Both sides fit beside the sidebar at the smallest window: wider minimums would take the
    // room from the sidebar, which would then move under the pointer.
    left->setMinimumWidth(220);
    left->setMaximumWidth(420);
    split_->addWidget(left);
    detailHolder_ = new QWidget(split_);
    // The sides cannot collapse, so with the left side's 220 the splitter needs at least 640
    // pixels plus its handle.
    detailHolder_->setMinimumWidth(420);
    auto* holderColumn = new QVBoxLayout(detailHolder_);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    split_->addWidget(detailHolder_);
    // Extra width goes to the detail side; the list keeps its width when the window grows.
    split_->setStretchFactor(1, 1);
    split_->setSizes({320, 800});
    looks_->addWidget(split_);

    connect(list_, &TripsListSections::open, this, [this](const QString& id) {
        select(id.toStdString());
        // A trip in a sync conflict is settled before it is worked on.
        ui_.reviewConflict(id.toStdString());
    });
    connect(&ui_, &TripUI::changed, this, &TripsPage::refreshSoon);
    connect(&ui_, &TripUI::checksReady, this, &TripsPage::refreshSoon);
    connect(&ui_, &TripUI::tripRequested, this, [this] {
        // An empty answer means that no trip is waiting, and the selection stays as it is.
        const auto wanted = ui_.takeRequestedTrip();
        if (!wanted.empty()) {
            select(wanted);
        }
    });
    // A request made before this page existed sent its signal to nobody here, so it is picked up
    // now. Setting the field is enough, as the refresh below applies it.
    if (const auto wanted = ui_.takeRequestedTrip(); !wanted.empty()) {
        selected_ = wanted;
    }
    refresh();
}

void TripsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Phases depend on the clock: a trip can move from upcoming to now without any signal, so the
    // page works them out again each time it is shown.
    refresh();
}

void TripsPage::refreshSoon() {
    soon_.request();
}

void TripsPage::refresh() {
    const auto trips = ui_.trips();
    looks_->setCurrentIndex(trips.empty() ? 0 : 1);
    // The selection and the detail view are left as they were behind the empty page. Once there
    // are trips again, an id the book does not hold is replaced below.
    if (trips.empty()) {
        return;
    }
    // Nothing chosen, or the chosen trip is gone: the first of the list.
    if (selected_.empty() || !ui_.book().trip(selected_)) {
        selected_ = trips.front().id;
    }
    list_->setSelected(selected_);
    // The view is kept while the trip stays the same, so a refresh does not throw away its state.
    // Nothing here tells it about changes to that trip.
    if (detail_ == nullptr || !ostrakel::detail::trips::sameId(detail_->tripId(), selected_)) {
        if (detail_ != nullptr) {
            TabChain::leaving(detail_);
            // Deletion waits for the event loop, so the old view is hidden first; otherwise it
            // would share the holder with the new one for a moment.
            detail_->hide();
            detail_->deleteLater();
        }
        detail_ = new TripDetailView(
            ui_, selected_,
            [this] {
                // This runs from within the detail view, which a direct refresh could replace, so
                // the refresh is only requested. The cleared selection makes it fall back to the
                // first trip.
                selected_.clear();
                refreshSoon();
            },
            detailHolder_);
        detailHolder_->layout()->addWidget(detail_);
        // Made after the list beside it: the keys reach it after the list, where it stands.
        TabChain::placeSoon(detail_);
    }
}

void TripsPage::select(const std::string& id) {
    // An id the book does not know is not an error: refresh() replaces it with the first trip.
    selected_ = id;
    refresh();
}

void TripsPage::newTrip() {
    // The new trip exists only in the editor for now; nothing is put in the book here. Its id is
    // fixed before the editor opens, and both times come from one clock reading, so they start
    // equal.
    ostrakel::Trip trip;
    trip.id = ostrakel::newTripID();
    trip.createdAt = ostrakel::nowMs();
    trip.updatedAt = trip.createdAt;
    if (editor_) {
        // close() may be refused, and after an accepted one the deletion is still pending, so the
        // pointer alone does not tell the two apart. Visibility does: a sheet still on screen has
        // refused.
        editor_->close();
        // A sheet holding typed work stays to ask; a second one never opens over it.
        if (editor_ && editor_->isVisible()) {
            return;
        }
    }
    editor_ = new TripEditor(
        ui_, trip, [this](const std::string& id) { select(id); }, this);
    // The sheet deletes itself after closing, and the QPointer then becomes null, so no stale
    // editor is reached later.
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    // Modality has to be set before show(), since changing it on a visible window has no effect.
    editor_->setWindowModality(Qt::WindowModal);
    editor_->show();
}

} // namespace trevanor
