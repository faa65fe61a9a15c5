// The trip's editing sheet and the flight's.
#include "trevanor/trips/trip_editors.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/photo_gallery.hpp"
#include "trevanor/trips/proposal_line.hpp"
#include "trevanor/trips/trip_editors_internal.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_fix.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;
using namespace detail::trip_editors;

namespace {

void offerAgainUnlessPicked(ZoneField* field, ProposalLine* proposal) {
    // Correcting the offer is choosing another zone: a picker closed without a choice (Escape,
    // Cancel) corrected nothing, and the offer stays for the diver to answer.
    if (auto* picker = field->picker()) {
        QObject::connect(picker, &ZonePicker::cancelled, proposal, &ProposalLine::offerAgain);
    }
}

} // namespace

// --- Item sheets ---------------------------------------------------------------------------

TripItemSheet::TripItemSheet(TripUI& ui, std::string tripId, const QString& title, QWidget* parent)
    : EditorSheet(title, parent), ui_(ui), tripId_(std::move(tripId)) {}

bool TripItemSheet::apply(const std::function<void(ostrakel::Trip&)>& change) {
    auto trip = ui_.book().trip(tripId_);
    if (!trip) {
        ui_.show(Said::text(TripText::tripBad));
        return false;
    }
    change(*trip);
    return ui_.save(*trip);
}

QLineEdit* TripItemSheet::line(const QString& label, const std::string& value, const char* id,
                               std::function<void(const std::string&)> set) {
    auto* edit = new QLineEdit(q(value), this);
    edit->setObjectName(id);
    if (set) {
        connect(edit, &QLineEdit::textEdited, this,
                [set = std::move(set)](const QString& typed) { set(s(typed)); });
    }
    form()->addRow(label, edit);
    return edit;
}

QLineEdit* TripItemSheet::lineWith(const QString& label, const std::string& value, const char* id,
                                   std::function<void(const std::string&)> set, QToolButton* action,
                                   std::function<bool(const std::string&)> shows) {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(q(value), holder);
    edit->setObjectName(id);
    row->addWidget(edit, 1);
    action->setParent(holder);
    action->setAutoRaise(true);
    auto policy = action->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    action->setSizePolicy(policy);
    row->addWidget(action);
    action->setVisible(shows(value));
    connect(edit, &QLineEdit::textChanged, action,
            [action, shows](const QString& typed) { action->setVisible(shows(s(typed))); });
    if (set) {
        connect(edit, &QLineEdit::textEdited, this,
                [set = std::move(set)](const QString& typed) { set(s(typed)); });
    }
    form()->addRow(label, holder);
    return edit;
}

QPlainTextEdit* TripItemSheet::notes(const std::string& value,
                                     std::function<void(const std::string&)> set) {
    auto* edit = new QPlainTextEdit(q(value), this);
    edit->setObjectName("editor-notes");
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(70);
    connect(edit, &QPlainTextEdit::textChanged, this,
            [edit, set = std::move(set)] { set(s(edit->toPlainText())); });
    form()->addRow(q(text(TripText::tripNotes)), edit);
    return edit;
}

void TripItemSheet::gallery(ostrakel::PhotoOwnerKind kind, const std::string& ownerId) {
    auto* photos = new PhotoGallery(ui_, kind, ownerId, tripId_, this);
    photos->setObjectName("editor-gallery");
    form()->addRow(q(text(TripText::photos)), photos);
    setMaximumHeight(1000);
}

// --- Trip ----------------------------------------------------------------------------------

TripEditor::TripEditor(TripUI& ui, ostrakel::Trip trip,
                       std::function<void(const std::string&)> onCreated, QWidget* parent)
    : EditorSheet(q(text(ui.book().trip(trip.id) ? TripText::tripEdit : TripText::tripNew)),
                  parent),
      ui_(ui), draft_(std::move(trip)), onCreated_(std::move(onCreated)) {
    setObjectName("tripEditor");
    auto* name = new QLineEdit(q(draft_.name), this);
    name->setObjectName("trip-name");
    form()->addRow(q(text(TripText::tripName)), name);
    connect(name, &QLineEdit::textEdited, this, [this](const QString& v) {
        draft_.name = s(v);
        check();
    });
    problem_ = reservedCaption(this, "editor-problem", red());
    form()->addRow(problem_);
    auto* destination = new QLineEdit(q(draft_.destination), this);
    destination->setObjectName("trip-destination");
    form()->addRow(q(text(TripText::tripDestination)), destination);
    connect(destination, &QLineEdit::textEdited, this, [this](const QString& v) {
        draft_.destination = s(v);
        check();
    });
    auto* start = new LocalDateField(q(text(TripText::tripStart)), draft_.timeZone, true, this);
    start->setObjectName("trip-start");
    start->hideTitle();
    start->setValue(draft_.startDate);
    form()->addRow(q(text(TripText::tripStart)), start);
    auto* end = new LocalDateField(q(text(TripText::tripEnd)), draft_.timeZone, true, this);
    end->setObjectName("trip-end");
    end->hideTitle();
    end->setValue(draft_.endDate);
    form()->addRow(q(text(TripText::tripEnd)), end);
    // An end added after its start begins on the start's day: today would come before a trip
    // planned ahead, and the form would open refusing its own proposal.
    end->setAddStart([this] { return draft_.startDate; });
    auto* endHolder = heldCaption(this, "trip-end-before-start", red(), endBefore_);
    endBefore_->setText(q(text(TripText::tripEndBeforeStart)));
    form()->addRow(endHolder);
    connect(start, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.startDate = v;
        check();
    });
    connect(end, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.endDate = v;
        check();
    });
    // A date typed part by part passes through days before the start: only the whole entry
    // is judged.
    end_ = end;
    connect(end, &LocalDateField::typingEnded, this, [this] { check(); });
    zone_ = new ZoneField(draft_.timeZone, this);
    zone_->setObjectName("trip-zone");
    form()->addRow(q(text(TripText::tripZone)), zone_);
    connect(zone_, &ZoneField::valueChanged, this, [this, start, end](const std::string& v) {
        draft_.timeZone = v;
        start->setZone(v);
        end->setZone(v);
        check();
    });
    auto* zoneHolder = heldCaption(this, "trip-zone-problem", red(), zoneProblem_);
    zoneProblem_->setText(q(ostrakel::TripFix181::zoneBadText()));
    form()->addRow(zoneHolder);
    proposal_ = new ProposalLine(
        {},
        [this] {
            if (const auto offer = ostrakel::TripFix181::zoneFromFlights(draft_)) {
                holdProposalRoom();
                // The keys go to the field the answer filled before the line goes, so they do
                // not fall to the notes below.
                zone_->pickButton()->setFocus(Qt::OtherFocusReason);
                zone_->setValue(offer->first);
            }
        },
        // Correcting the offer is choosing the zone: the zone's picker opens, and its button
        // holds the keys once it closes.
        [this] {
            holdProposalRoom();
            zone_->pickButton()->setFocus(Qt::OtherFocusReason);
            zone_->pick();
            offerAgainUnlessPicked(zone_, proposal_);
        });
    proposalRoom_ = new QWidget(this);
    auto* proposalColumn = new QVBoxLayout(proposalRoom_);
    proposalColumn->setContentsMargins(0, 0, 0, 0);
    proposal_->setParent(proposalRoom_);
    proposal_->setStem(QStringLiteral("trip-zone-proposal"));
    proposalColumn->addWidget(proposal_);
    // Heard after the line's own handler: a filled zone takes the offer away.
    connect(proposal_->acceptButton(), &QPushButton::clicked, this, [this] { check(); });
    form()->addRow(proposalRoom_);
    auto* notes = new QPlainTextEdit(q(draft_.notes), this);
    notes->setObjectName("trip-notes");
    notes->setPlaceholderText(q(text(TripText::tripNotes)));
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 4 + 12);
    form()->addRow(q(text(TripText::tripNotes)), notes);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        draft_.notes = s(notes->toPlainText());
        check();
    });
    bad_ = caption(this, "trip-bad", red());
    bad_->setText(q(text(TripText::tripBad)));
    form()->addRow(bad_);
    auto* privacy = new QLabel(q(text(TripText::privateNote)), this);
    privacy->setObjectName("trip-private");
    privacy->setWordWrap(true);
    privacy->setForegroundRole(QPalette::PlaceholderText);
    form()->addRow(privacy);
    setSaveAction([this] { return save(); });
    check();
    setUnsaved([this, opened = draft_] { return draft_ != opened; });
}

TripEditor::~TripEditor() {
    // The sheet's closing takes the focus from a field being typed in, which then ends its
    // entry: no word of it may reach a sheet already taken apart.
    for (auto* field : findChildren<LocalDateField*>()) {
        disconnect(field, nullptr, this, nullptr);
    }
}

void TripEditor::check() {
    // The switch is read afresh each time: it may change while the sheet is open.
    const bool fixOn = ui_.fixOn();
    const bool ends = draft_.endsBeforeStart();
    if (end_ == nullptr || !end_->typing()) {
        endBefore_->setVisible(ends);
    }
    zoneProblem_->setVisible(fixOn && !ostrakel::TripTime::zoneOk(draft_.timeZone));
    const auto offer = fixOn && draft_.timeZone.empty()
                           ? ostrakel::TripFix181::zoneFromFlights(draft_)
                           : std::nullopt;
    if (offer) {
        const auto label = offer->second.label();
        proposal_->setWhy(q(ostrakel::LogTripWebText::text(
            "propTripZone", offer->first, label.empty() ? text(TripText::flight) : label)));
    }
    const bool offered = offer.has_value() && proposal_->state() != ProposalLine::State::setAside;
    if (!offered) {
        holdProposalRoom();
    }
    proposal_->setVisible(offered);
    // The name check belongs to the switch: without it the row is not there at all.
    problem_->setVisible(fixOn);
    // Said at Save only, and gone as soon as a name or destination answers it.
    if (!ostrakel::TripFix181::nameMissing(draft_.name, draft_.destination)) {
        keepSaying(problem_, {});
    }
    const bool valid = draft_.isValid();
    bad_->setVisible(!valid && !ends);
    setCanSave(valid);
}

void TripEditor::holdProposalRoom() {
    // An answered offer leaves its room for the rest of the sheet: the fields below stay where
    // the diver's pointer and eyes are. Only a line on screen has a height worth keeping.
    if (proposal_->isVisible()) {
        proposalRoom_->setMinimumHeight(proposal_->height());
    }
}

bool TripEditor::save() {
    if (ui_.fixOn() && ostrakel::TripFix181::nameMissing(draft_.name, draft_.destination)) {
        keepSaying(problem_, ostrakel::TripFix181::nameNeedText());
        return false;
    }
    const auto stored = ui_.book().trip(draft_.id);
    if (!stored) {
        if (!ui_.save(draft_)) {
            return false;
        }
        if (onCreated_) {
            onCreated_(draft_.id);
        }
        return true;
    }
    // Only the trip's own fields: its items may have changed on the page meanwhile.
    auto merged = *stored;
    merged.name = draft_.name;
    merged.destination = draft_.destination;
    merged.startDate = draft_.startDate;
    merged.endDate = draft_.endDate;
    merged.timeZone = draft_.timeZone;
    merged.notes = draft_.notes;
    return ui_.save(merged);
}

// --- Flight --------------------------------------------------------------------------------

FlightEditor::FlightEditor(TripUI& ui, std::string tripId, ostrakel::Flight flight, bool isNew,
                           QWidget* parent)
    : TripItemSheet(ui, std::move(tripId), q(text(isNew ? TripText::flightAdd : TripText::flight)),
                    parent),
      draft_(std::move(flight)) {
    setObjectName("flightEditor");
    auto* kind = new QComboBox(this);
    kind->setObjectName("flight-kind");
    for (const auto k : ostrakel::allFlightKinds) {
        kind->addItem(q(ostrakel::label(k)), static_cast<int>(k));
    }
    kind->setCurrentIndex(static_cast<int>(draft_.kind));
    form()->addRow(q(text(TripText::flightKind)), kind);
    connect(kind, &QComboBox::currentIndexChanged, this,
            [this](int index) { draft_.kind = ostrakel::allFlightKinds.at(index); });
    line(q(text(TripText::flightNumber)), draft_.number, "flight-number",
         [this](const std::string& v) {
             draft_.number = v;
             check();
         });
    line(q(text(TripText::flightAirline)), draft_.airline, "flight-airline",
         [this](const std::string& v) {
             draft_.airline = v;
             check();
         });
    // Each code's problem stands under its own field and keeps its room while away: the fields
    // below stay where the diver saw them.
    auto* from = line(q(text(TripText::flightFrom)), draft_.from, "flight-from", {});
    form()->addRow(heldCaption(this, "flight-bad-from", red(), badCodes_[0]));
    auto* to = line(q(text(TripText::flightTo)), draft_.to, "flight-to", {});
    form()->addRow(heldCaption(this, "flight-bad-to", red(), badCodes_[1]));
    connect(from, &QLineEdit::textEdited, this, [this, from] { enterCode(from, true); });
    connect(to, &QLineEdit::textEdited, this, [this, to] { enterCode(to, false); });
    // What is typed shows as typed; the code of the airport it found shows once the diver
    // leaves the field.
    for (const auto& [edit, code] : {std::pair{from, &draft_.from}, std::pair{to, &draft_.to}}) {
        connect(edit, &QLineEdit::editingFinished, this, [edit, code] {
            if (ostrakel::Trips::iataOk(*code) && s(edit->text()) != *code) {
                edit->setText(q(*code));
            }
        });
    }
    // What the code told of the zone keeps its room while away, as the problems do.
    auto* told = new QWidget(this);
    auto* toldColumn = new QVBoxLayout(told);
    toldColumn->setContentsMargins(0, 0, 0, 0);
    hint_ = caption(told, "zone-from-airport", palette().color(QPalette::PlaceholderText));
    toldColumn->addWidget(hint_);
    // The airport's zone is filled in already; correcting it is choosing another in the field
    // it filled.
    proposal_ = new ProposalLine(
        {}, [] {},
        [this] {
            ZoneField* field = proposedDeparture_ ? departZone_ : arriveZone_;
            field->pickButton()->setFocus(Qt::OtherFocusReason);
            field->pick();
            offerAgainUnlessPicked(field, proposal_);
        });
    proposal_->setParent(told);
    proposal_->setStem(QStringLiteral("zone-from-airport.proposal"));
    proposal_->hide();
    toldColumn->addWidget(proposal_);
    told->setMinimumHeight(
        std::max(proposal_->sizeHint().height(), hint_->fontMetrics().lineSpacing()));
    form()->addRow(told);
    depart_ = new LocalDateField(q(text(TripText::flightDepart)), draft_.departZone, false, this);
    depart_->setObjectName("flight-depart");
    depart_->hideTitle();
    depart_->setValue(draft_.departLocal);
    form()->addRow(q(text(TripText::flightDepart)), depart_);
    departZone_ = new ZoneField(draft_.departZone, this);
    departZone_->setObjectName("flight-depart-zone");
    form()->addRow(q(text(TripText::zone)), departZone_);
    arrive_ = new LocalDateField(q(text(TripText::flightArrive)), draft_.arriveZone, false, this);
    arrive_->setObjectName("flight-arrive");
    arrive_->hideTitle();
    arrive_->setValue(draft_.arriveLocal);
    form()->addRow(q(text(TripText::flightArrive)), arrive_);
    arriveZone_ = new ZoneField(draft_.arriveZone, this);
    arriveZone_->setObjectName("flight-arrive-zone");
    form()->addRow(q(text(TripText::zone)), arriveZone_);
    // A flight belongs to its trip: a time added starts on the trip's day, not today, and an
    // arrival starts an hour after the departure, on the arrival's clock, so the diver only
    // moves the clock and never starts from an arrival before the departure.
    depart_->setAddStart([this] { return tripDayNoon(); });
    arrive_->setAddStart([this] {
        constexpr std::int64_t hourMs = 3600 * 1000;
        const std::string device = ostrakel::TripTime::deviceZone();
        if (const auto ms =
                ostrakel::TripTime::epoch(draft_.departLocal, draft_.departZone, device)) {
            return ostrakel::TripTime::local(*ms + hourMs, draft_.arriveZone, device);
        }
        return tripDayNoon();
    });
    form()->addRow(heldCaption(this, "flight-bad-time", TripUI::amber(), badTime_));
    badTime_->setText(q(text(TripText::flightBadTime)));
    connect(depart_, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.departLocal = v;
        check();
    });
    connect(arrive_, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.arriveLocal = v;
        check();
    });
    connect(departZone_, &ZoneField::valueChanged, this, [this](const std::string& v) {
        if (!typingSetsZone_) {
            typedZones_[0].reset();
        }
        draft_.departZone = v;
        depart_->setZone(v);
        check();
    });
    connect(arriveZone_, &ZoneField::valueChanged, this, [this](const std::string& v) {
        if (!typingSetsZone_) {
            typedZones_[1].reset();
        }
        draft_.arriveZone = v;
        arrive_->setZone(v);
        check();
    });
    copy_ = new QToolButton(this);
    copy_->setObjectName("flight-booking-copy");
    copy_->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    copy_->setText(QStringLiteral("\u2398"));
    copy_->setToolTip(q(text(TripText::copy)));
    copy_->setAccessibleName(q(text(TripText::copy)));
    auto* booking = lineWith(
        q(text(TripText::bookingRef)), draft_.bookingRef, "flight-booking",
        [this](const std::string& v) {
            draft_.bookingRef = v;
            check();
        },
        copy_, [](const std::string& v) { return !v.empty(); });
    connect(copy_, &QToolButton::clicked, this,
            [booking] { QGuiApplication::clipboard()->setText(booking->text()); });
    line(q(text(TripText::flightSeat)), draft_.seat, "flight-seat", [this](const std::string& v) {
        draft_.seat = v;
        check();
    });
    notes(draft_.notes, [this](const std::string& v) {
        draft_.notes = v;
        check();
    });
    setSaveAction([this] { return save(); });
    if (!isNew) {
        gallery(ostrakel::PhotoOwnerKind::flight, draft_.id);
        setDeleteAction(q(text(TripText::flightDelete)), [this] {
            if (apply([this](ostrakel::Trip& t) { drop(t.flights, draft_.id); })) {
                accept();
            }
        });
    }
    check();
    setUnsaved([this, opened = draft_] { return draft_ != opened; });
}

std::string FlightEditor::tripDayNoon() const {
    const auto trip = ui_.book().trip(tripId_);
    if (!trip) {
        return {};
    }
    // The way home leaves at the trip's end; the other flights at its start.
    const bool home = draft_.kind == ostrakel::FlightKind::back;
    const std::string& first = home ? trip->endDate : trip->startDate;
    const std::string& day = first.empty() ? (home ? trip->startDate : trip->endDate) : first;
    return day.empty() ? std::string{} : day + "T12:00";
}

void FlightEditor::enterCode(QLineEdit* edit, bool departure) {
    // A text longer than a code may name the airport by its city or hold its code among other
    // words. Cut to its first three letters it named another airport ("Denpasar" is not "DEN"):
    // a text that names no one airport is refused beside the field and keeps Save off until it
    // is mended. The field is never rewritten under the typing cursor.
    const std::string normal = ostrakel::Trips::normalizeIata(s(edit->text()));
    const auto found = ostrakel::Airports::find(normal);
    const std::string typed = normal.size() <= 3 ? normal : found.value_or(normal);
    (departure ? draft_.from : draft_.to) = typed;
    ZoneField* field = departure ? departZone_ : arriveZone_;
    auto& typedZone = typedZones_[departure ? 0 : 1];
    if (typed.size() == 3) {
        if (const auto zone = ostrakel::Airports::zone(typed)) {
            if (!typedZone) {
                typedZone = TypedZone{field->value(), *zone};
            }
            typedZone->set = *zone;
            fillZone(field, *zone);
            proposedDeparture_ = departure;
            const auto city = ostrakel::Airports::cityIn(typed, ostrakel::I18n::language());
            say(hint_,
                text(TripText::zoneFromAirport, city ? typed + " (" + *city + ")" : typed, *zone));
            proposal_->setWhy(q(ostrakel::LogTripWebText::text(
                "propAirport", *zone, city ? typed + " \u00b7 " + *city : typed)));
            check();
            return;
        }
    }
    // A code is set at once, but a name may start with another airport's code ("Dubai" starts
    // with Dublin's): a longer text that names no airport gives back the zone the field had
    // before, unless the diver has set one since.
    if (normal.size() > 3 && typedZone) {
        const std::string before = typedZone->before;
        typedZone.reset();
        fillZone(field, before);
    }
    // What an airport told belongs to the text that named it: once that field names no airport
    // the line goes, so no other airport is offered beside it. A zone a code filled stays in
    // its field, in sight, for the diver to keep or change, while the text is no longer than
    // a code.
    if (proposedDeparture_ == departure) {
        hint_->clear();
        proposal_->setWhy({});
    }
    check();
}

void FlightEditor::fillZone(ZoneField* field, const std::string& zone) {
    typingSetsZone_ = true;
    field->setValue(zone);
    typingSetsZone_ = false;
}

void FlightEditor::check() {
    for (const bool departure : {true, false}) {
        const std::string& code = departure ? draft_.from : draft_.to;
        QLabel* bad = badCodes_[departure ? 0 : 1];
        if (ostrakel::Trips::iataOk(code)) {
            bad->hide();
            continue;
        }
        // A city of several airports is named with them: the diver learns which to type.
        const auto codes = ostrakel::Airports::serving(code);
        std::string words = text(TripText::flightBadIata);
        if (codes.size() > 1) {
            std::string list;
            for (const auto& one : codes) {
                if (!list.empty()) {
                    list += ", ";
                }
                list += one;
            }
            const auto city = ostrakel::Airports::cityIn(codes.front(), ostrakel::I18n::language());
            words = text(TripText::flightCityAirports, city.value_or(code), list);
        }
        keepSaying(bad, words);
        bad->show();
    }
    // An arrival before the departure is only a warning: a date line may explain it.
    badTime_->setVisible(draft_.arrivesBeforeDeparture(ostrakel::TripTime::deviceZone()));
    const bool known = !hint_->text().isEmpty();
    const bool propose = known && ui_.fixOn();
    proposal_->setVisible(propose);
    hint_->setVisible(known && !propose);
    setCanSave(draft_.isValid());
}

bool FlightEditor::save() {
    return apply([this](ostrakel::Trip& t) { put(t.flights, draft_); });
}

} // namespace trevanor
