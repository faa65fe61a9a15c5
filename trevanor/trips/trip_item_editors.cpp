// The editing sheets of a trip's transfers, stays and planned dives.
#include "trevanor/trips/trip_editors.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/proposal_line.hpp"
#include "trevanor/trips/trip_editors_internal.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_fix.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;
using namespace detail::trip_editors;

namespace {

/// The proposal inside a room of its own for the form's row: an answered or set-aside offer
/// keeps its height for the sheet's life, so the fields below stay under the pointer.
QWidget* proposalRoom(ProposalLine* proposal, QWidget* parent) {
    // The room, not the sheet, becomes the line's parent and so its owner. hideInRoom later relies
    // on parentWidget() being this room when it fixes the height.
    auto* room = new QWidget(parent);
    auto* column = new QVBoxLayout(room);
    column->setContentsMargins(0, 0, 0, 0);
    proposal->setParent(room);
    column->addWidget(proposal);
    return room;
}

/// Hides the proposal, its room keeping the height the line had on screen.
void hideInRoom(ProposalLine* proposal) {
    // The height is taken before hiding, and just from a line really on screen: during the
    // constructor the sheet is not shown yet, so isVisible() is false and an unlaid height is not
    // frozen into the room.
    if (proposal->isVisible() && proposal->parentWidget() != nullptr) {
        proposal->parentWidget()->setMinimumHeight(proposal->height());
    }
    proposal->hide();
}

} // namespace

// --- Transfer ------------------------------------------------------------------------------

std::optional<double> TransferEditor::readPrice(const std::string& typed) {
    // Commas become points first because std::from_chars knows the point alone, whatever the
    // system's language. So "12,5" reads as 12.5 and "1,234" as 1.234, while "1,234.50" becomes
    // "1.234.50", which stops at the second point and gives no price.
    std::string text = typed;
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view view(text);
    // std::from_chars does not skip leading blanks, and trailing ones would fail the check below
    // that the whole text was read.
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) {
        view.remove_prefix(1);
    }
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) {
        view.remove_suffix(1);
    }
    // The sign is taken off by hand: std::from_chars refuses a leading plus, and a sign may also
    // stand before a 0x prefix, which must be seen at the front of what remains.
    bool negative = false;
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    auto format = std::chars_format::general;
    // std::from_chars reads hexadecimal digits but not their prefix, so the prefix is stripped
    // here: "0x10" gives 16. A bare "0x" is too short for this branch; it is read as "0", stops at
    // the x and gives no price.
    if (view.size() > 2 && view[0] == '0' && (view[1] == 'x' || view[1] == 'X')) {
        format = std::chars_format::hex;
        view.remove_prefix(2);
    }
    // One sign has been taken already. Without this check "+-5" would pass, since std::from_chars
    // accepts a minus of its own.
    if (view.empty() || view.front() == '+' || view.front() == '-') {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(view.data(), view.data() + view.size(), value, format);
    // The number must use up the whole text, so "12 eur" gives no price. This comes before the
    // range check on purpose: an out-of-range number still moves `end` past its digits, so
    // "1e400x" is refused here rather than read as infinite.
    if (end != view.data() + view.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // A number beyond the doubles: too large reads as infinite (which no transfer accepts),
        // too small as zero.
        const bool tiny = view.find("e-") != std::string_view::npos ||
                          view.find("E-") != std::string_view::npos ||
                          view.find("p-") != std::string_view::npos ||
                          view.find("P-") != std::string_view::npos;
        // std::from_chars leaves `value` untouched when the number is out of range, so it is set
        // here from the exponent's sign: "1e400" becomes infinity and "1e-400" becomes 0.
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Writes a price so that readPrice gets the same number back: std::to_chars gives the shortest
// digits that restore the double, with a point in every language.
std::string TransferEditor::priceText(std::optional<double> price) {
    if (!price) {
        return {};
    }
    // Ample room: the shortest form of a double needs at most 24 characters and a signed 64-bit
    // integer 20, so the result of std::to_chars is used without looking at its error.
    char buffer[64];
    constexpr double limit = 9.2e18; // inside the signed 64-bit range
    // Whole prices go through an integer because the shortest form of a double may be scientific:
    // 100000 would show as "1e+05". The limit keeps the cast defined, as converting a double
    // outside the 64-bit range is undefined behaviour; larger values fall through to the double
    // form.
    if (std::isfinite(*price) && std::trunc(*price) == *price && std::fabs(*price) < limit) {
        const auto whole = static_cast<std::int64_t>(*price);
        return {buffer, std::to_chars(buffer, buffer + sizeof buffer, whole).ptr};
    }
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, *price).ptr};
}

// Builds the form row by row around draft_, a private copy of the transfer. The fields' handlers
// write into that copy and the stored trip changes in save() or on delete, so closing the sheet
// without either leaves the trip as it was.
TransferEditor::TransferEditor(TripUI& ui, std::string tripId, ostrakel::Transfer transfer,
                               bool isNew, QWidget* parent)
    : TripItemSheet(ui, std::move(tripId),
                    q(text(isNew ? TripText::transferAdd : TripText::transfer)), parent),
      draft_(std::move(transfer)) {
    setObjectName("transferEditor");
    auto* kind = new QComboBox(this);
    kind->setObjectName("transfer-kind");
    for (const auto k : ostrakel::allTransferKinds) {
        kind->addItem(q(ostrakel::label(k)), static_cast<int>(k));
    }
    // The picker uses the enum's value as a row number, and the handler below turns the row back
    // through allTransferKinds. Both hold as long as the enum counts from 0 in the order of that
    // list.
    kind->setCurrentIndex(static_cast<int>(draft_.kind));
    form()->addRow(q(text(TripText::transfer)), kind);
    connect(kind, &QComboBox::currentIndexChanged, this,
            [this](int index) { draft_.kind = ostrakel::allTransferKinds.at(index); });
    // Makes a setter for one text field of the draft from a pointer to member. The returned lambda
    // holds `this` and the pointer by value, so it outlives this constructor-local helper.
    const auto edited = [this](std::string ostrakel::Transfer::*field) {
        return [this, field](const std::string& v) {
            draft_.*field = v;
            check();
        };
    };
    line(q(text(TripText::transferFrom)), draft_.from, "transfer-from",
         edited(&ostrakel::Transfer::from));
    line(q(text(TripText::transferTo)), draft_.to, "transfer-to", edited(&ostrakel::Transfer::to));
    auto* at = new LocalDateField(q(text(TripText::transferAt)), draft_.zone, false, this);
    at->setObjectName("transfer-at");
    at->hideTitle();
    // The value is set before the handler is connected, so filling the field at opening does not
    // count as an edit.
    at->setValue(draft_.atLocal);
    form()->addRow(q(text(TripText::transferAt)), at);
    connect(at, &LocalDateField::valueChanged, this, edited(&ostrakel::Transfer::atLocal));
    auto* zone = new ZoneField(draft_.zone, this);
    zone->setObjectName("transfer-zone");
    form()->addRow(q(text(TripText::zone)), zone);
    // The zone belongs to two places: the draft that is saved and the time field beside it. Both
    // must change together, or the field would go on working in the old zone.
    connect(zone, &ZoneField::valueChanged, this, [this, at](const std::string& v) {
        draft_.zone = v;
        at->setZone(v);
        check();
    });
    line(q(text(TripText::transferProvider)), draft_.provider, "transfer-provider",
         edited(&ostrakel::Transfer::provider));
    call_ = new QToolButton(this);
    call_->setObjectName("transfer-call");
    call_->setText(QStringLiteral("\u260e"));
    call_->setToolTip(q(text(TripText::call)));
    call_->setAccessibleName(q(text(TripText::call)));
    auto* contact = lineWith(q(text(TripText::transferContact)), draft_.contact, "transfer-contact",
                             edited(&ostrakel::Transfer::contact), call_,
                             [](const std::string& v) { return TripUI::phoneURL(v).has_value(); });
    // The number is worked out again from the text at the moment of the click, by the same test
    // that decides whether the button shows.
    connect(call_, &QToolButton::clicked, this, [this, contact] {
        if (const auto url = TripUI::phoneURL(s(contact->text()))) {
            ui_.openAddress(QUrl(q(*url)));
        }
    });
    line(q(text(TripText::bookingRef)), draft_.bookingRef, "transfer-booking",
         edited(&ostrakel::Transfer::bookingRef));
    // The typed text stays as typed; only the number it reads as is stored.
    line(q(text(TripText::transferPrice)), priceText(draft_.price), "transfer-price",
         [this](const std::string& v) {
             draft_.price = readPrice(v);
             check();
         });
    // No setter is passed for this line; the handler below stores the text, since it has to
    // normalise it first.
    auto* currency =
        line(q(text(TripText::transferCurrency)), draft_.currency, "transfer-currency", {});
    currency->setPlaceholderText(q(text(TripText::transferCurrency)));
    // textEdited is sent for the diver's typing but not for setText, so the correction below does
    // not call this handler again. "eur" becomes "EUR", and text past eight characters is cut.
    connect(currency, &QLineEdit::textEdited, this, [this, currency](const QString& typed) {
        const QString kept = typed.toUpper().left(8);
        // The field is rewritten just when the text differs, because setText moves the cursor to
        // the end.
        if (kept != typed) {
            currency->setText(kept);
        }
        draft_.currency = s(kept);
        check();
    });
    notes(draft_.notes, edited(&ostrakel::Transfer::notes));
    setSaveAction([this] { return save(); });
    // Photos and deletion need an item that is already stored under its id, so a new transfer gets
    // neither.
    if (!isNew) {
        gallery(ostrakel::PhotoOwnerKind::transfer, draft_.id);
        setDeleteAction(q(text(TripText::transferDelete)), [this] {
            // The sheet closes after a successful save of the trip without the item; if apply
            // fails it stays open with the draft intact.
            if (apply([this](ostrakel::Trip& t) { drop(t.transfers, draft_.id); })) {
                accept();
            }
        });
    }
    check();
    // The copy to compare with is taken last, as the draft stands when the sheet opens. Values are
    // compared rather than keystrokes counted: a price of 12 retyped as "12,0" still reads as 12
    // and leaves nothing unsaved.
    setUnsaved([this, opened = draft_] { return draft_ != opened; });
}

void TransferEditor::check() {
    setCanSave(draft_.isValid());
}

// Only this transfer is replaced in the trip that apply hands over; its neighbours keep what the
// stored trip has. If the transfer was removed elsewhere while the sheet was open, put finds no
// match and appends it again.
bool TransferEditor::save() {
    return apply([this](ostrakel::Trip& t) { put(t.transfers, draft_); });
}

// --- Stay ----------------------------------------------------------------------------------

StayEditor::StayEditor(TripUI& ui, std::string tripId, ostrakel::Stay stay, bool isNew,
                       QWidget* parent)
    : TripItemSheet(ui, std::move(tripId), q(text(isNew ? TripText::stayAdd : TripText::stays)),
                    parent),
      draft_(std::move(stay)) {
    setObjectName("stayEditor");
    // Read once for the zone of the date fields and the dates to offer. A trip the book does not
    // find becomes a blank one, so the form can still be built.
    const auto trip = ui_.book().trip(tripId_).value_or(ostrakel::Trip{});
    const auto edited = [this](std::string ostrakel::Stay::*field) {
        return [this, field](const std::string& v) {
            draft_.*field = v;
            setCanSave(draft_.isValid());
        };
    };
    line(q(text(TripText::stayName)), draft_.name, "stay-name", edited(&ostrakel::Stay::name));
    line(q(text(TripText::stayAddress)), draft_.address, "stay-address",
         edited(&ostrakel::Stay::address));
    auto* in = new LocalDateField(q(text(TripText::stayCheckin)), trip.timeZone, true, this);
    in->setObjectName("stay-checkin");
    in->hideTitle();
    in->setValue(draft_.checkIn);
    form()->addRow(q(text(TripText::stayCheckin)), in);
    connect(in, &LocalDateField::valueChanged, this, edited(&ostrakel::Stay::checkIn));
    auto* out = new LocalDateField(q(text(TripText::stayCheckout)), trip.timeZone, true, this);
    out->setObjectName("stay-checkout");
    out->hideTitle();
    out->setValue(draft_.checkOut);
    form()->addRow(q(text(TripText::stayCheckout)), out);
    // Given as a function so that it yields the check-in as the draft holds it when asked, not the
    // one from opening.
    out->setAddStart([this] { return draft_.checkIn; });
    connect(out, &LocalDateField::valueChanged, this, edited(&ostrakel::Stay::checkOut));
    if (ui_.fixOn() && isNew && draft_.checkIn.empty() && draft_.checkOut.empty() &&
        trip.hasDates()) {
        // Accepting fills the two fields; the draft is written by the `edited` handlers on their
        // valueChanged signals. The trip is captured by copy because the lambda outlives this
        // constructor.
        proposal_ = new ProposalLine(
            q(ostrakel::LogTripWebText::text("propStayDates") + " (" + TripUI::dates(trip) + ")"),
            [in, out, trip] {
                in->setValue(trip.startDate);
                out->setValue(trip.endDate);
            });
        proposal_->setStem(QStringLiteral("stay-dates-proposal"));
        form()->addRow(proposalRoom(proposal_, this));
        const auto gone = [this] {
            // The offer stands only while both dates are empty.
            if (!draft_.checkIn.empty() || !draft_.checkOut.empty()) {
                hideInRoom(proposal_);
            }
        };
        // Connected after the `edited` handlers of the same fields. Qt runs slots in the order
        // they were connected, so `gone` already sees the new dates in the draft.
        connect(in, &LocalDateField::valueChanged, this, gone);
        connect(out, &LocalDateField::valueChanged, this, gone);
        // Heard after the line's own handler, which shows it as accepted.
        connect(proposal_->acceptButton(), &QPushButton::clicked, this, gone);
    }
    line(q(text(TripText::stayPhone)), draft_.phone, "stay-phone", edited(&ostrakel::Stay::phone));
    line(q(text(TripText::bookingRef)), draft_.bookingRef, "stay-booking",
         edited(&ostrakel::Stay::bookingRef));
    notes(draft_.notes, edited(&ostrakel::Stay::notes));
    setSaveAction([this] { return save(); });
    if (!isNew) {
        gallery(ostrakel::PhotoOwnerKind::stay, draft_.id);
        setDeleteAction(q(text(TripText::stayDelete)), [this] {
            if (apply([this](ostrakel::Trip& t) { drop(t.stays, draft_.id); })) {
                accept();
            }
        });
    }
    setCanSave(draft_.isValid());
    setUnsaved([this, opened = draft_] { return draft_ != opened; });
}

bool StayEditor::save() {
    return apply([this](ostrakel::Trip& t) { put(t.stays, draft_); });
}

// --- Planned dive --------------------------------------------------------------------------

PlannedDiveEditor::PlannedDiveEditor(TripUI& ui, std::string tripId, ostrakel::PlannedDive dive,
                                     bool isNew, QWidget* parent)
    : TripItemSheet(ui, std::move(tripId), q(text(TripText::tripPlanned)), parent),
      draft_(std::move(dive)), isNew_(isNew), fixOn_(ui.fixOn()) {
    setObjectName("plannedEditor");
    const auto trip = ui_.book().trip(tripId_);
    const std::string zone = trip ? trip->timeZone : std::string();
    plan_ = new QComboBox(this);
    plan_->setObjectName("planned-plan");
    // Must be settled before the picker is filled: a missing plan takes row 0, which Qt selects by
    // itself as the first entry, and the loop then selects no other.
    const bool missing = !plan();
    if (missing) {
        // The dive's own plan, named as missing, so the picker shows what the dive holds.
        plan_->addItem(q(text(TripText::planMissing)), q(draft_.planId));
    }
    // The hook may be unset, which counts as no plans offered. The picker is filled before its
    // signal is connected, so selecting the stored plan here does not touch the draft.
    for (const auto& offered :
         ui_.hooks().plans ? ui_.hooks().plans() : std::vector<ostrakel::PlanInput>{}) {
        const auto id = offered.id.lowercaseText();
        plan_->addItem(q(offered.name.empty() ? text(TripText::plannedPlan) : offered.name), q(id));
        if (!missing && ostrakel::detail::trips::sameId(id, draft_.planId)) {
            plan_->setCurrentIndex(plan_->count() - 1);
        }
    }
    form()->addRow(q(text(ostrakel::TextId{909})), plan_);
    connect(plan_, &QComboBox::currentIndexChanged, this, [this](int) {
        // The id goes into the draft first, since plan(), offerTime() and check() all start from
        // it. offerTime() then comes before check(), which decides from the new offer whether the
        // line shows.
        draft_.planId = s(plan_->currentData().toString());
        // Once an offered plan is chosen the missing one is no longer the dive's.
        if (plan() && plan_->itemText(0) == q(text(TripText::planMissing)) &&
            plan_->currentIndex() != 0) {
            // Removing row 0 moves the chosen plan up one, say from row 2 to row 1. The blocker
            // keeps that shift from running this handler a second time; the chosen plan and its id
            // stay the same.
            const QSignalBlocker quiet(plan_);
            plan_->removeItem(0);
        }
        offerTime();
        check();
    });
    at_ = new LocalDateField(q(text(TripText::tripPlannedAt)), zone, false, this);
    at_->setObjectName("planned-at");
    at_->hideTitle();
    at_->setValue(draft_.at);
    form()->addRow(q(text(TripText::tripPlannedAt)), at_);
    connect(at_, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.at = v;
        check();
    });
    if (fixOn_) {
        problem_ = reservedCaption(this, "planned-problem", red());
        form()->addRow(problem_);
        if (isNew_ && draft_.at.empty()) {
            // The offer is read at the click rather than captured, because choosing another plan
            // replaces it. Accepting also clears the words a refused save left under the time.
            proposal_ = new ProposalLine({}, [this] {
                if (offer_) {
                    at_->setValue(*offer_);
                }
                keepSaying(problem_, {});
            });
            proposal_->setStem(QStringLiteral("planned-time-proposal"));
            // Filling the time has already led to one check during the click. This one runs once
            // the line has dealt with the click itself, and hides the line if that brought it
            // back.
            connect(proposal_->acceptButton(), &QPushButton::clicked, this, [this] { check(); });
            auto* room = proposalRoom(proposal_, this);
            // A plan that leaves no time to offer takes the line away; its room stays.
            room->setMinimumHeight(proposal_->sizeHint().height());
            form()->addRow(room);
            offerTime();
        }
    }
    site_ = new QComboBox(this);
    site_->setObjectName("planned-site");
    // The first row carries empty data and stands for no site; the handler below turns that empty
    // id into nullopt.
    site_->addItem(QStringLiteral("\u2014"), QString());
    for (const auto& site : ui_.sites()) {
        const auto id = site.id.lowercaseText();
        site_->addItem(q(site.name.empty() ? std::string("\u2014") : site.name), q(id));
        if (draft_.siteId && ostrakel::detail::trips::sameId(id, *draft_.siteId)) {
            site_->setCurrentIndex(site_->count() - 1);
        }
    }
    form()->addRow(q(text(ostrakel::TextId{1377})), site_);
    connect(site_, &QComboBox::currentIndexChanged, this, [this](int) {
        const auto id = s(site_->currentData().toString());
        draft_.siteId = id.empty() ? std::nullopt : std::optional<std::string>(id);
        check();
    });
    notes(draft_.notes, [this](const std::string& v) {
        draft_.notes = v;
        check();
    });
    auto* note = new QLabel(q(text(TripText::tripPlanDiveNote)), this);
    note->setObjectName("planned-note");
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    form()->addRow(note);
    setSaveAction([this] { return save(); });
    if (!isNew_) {
        setDeleteAction(q(text(ostrakel::TextId{556})), [this] {
            if (apply([this](ostrakel::Trip& t) { drop(t.plannedDives, draft_.id); })) {
                accept();
            }
        });
    }
    check();
    setUnsaved([this, opened = draft_] { return draft_ != opened; });
}

// Asks the hook each time instead of keeping a plan, so a plan that disappears while the sheet is
// open stops counting at the next check.
std::optional<ostrakel::PlanInput> PlannedDiveEditor::plan() const {
    if (!ui_.hooks().plans) {
        return std::nullopt;
    }
    return ostrakel::TripBook::plan(draft_.planId, ui_.hooks().plans());
}

// Renews offer_ and its words but does not show or hide the line; callers must run check()
// afterwards. It does nothing when no line was built: switch off, a stored dive, or a dive that
// came with a time.
void PlannedDiveEditor::offerTime() {
    if (proposal_ == nullptr) {
        return;
    }
    // The time offered is the plan's: its run time and deco decide how soon before the way home
    // it may lie, by the same checks that judge the dive once it is saved.
    const auto trip = ui_.book().trip(tripId_).value_or(ostrakel::Trip{});
    const std::string device = ostrakel::TripTime::deviceZone();
    const std::string today =
        ostrakel::TripTime::dateString(ostrakel::nowMs(), trip.timeZone, device);
    // Without a chosen plan the info keeps its default values, and the offer is worked out from
    // those.
    ostrakel::TripSafety::PlanInfo info;
    if (const auto chosen = plan()) {
        info = ui_.book().planInfo(*chosen);
    }
    offer_ =
        ostrakel::TripFix181::plannedOfferInStay(trip, today, info.runtimeMin, info.deco, device);
    proposal_->setWhy(offer_ ? q(ostrakel::LogTripWebText::text("propPlanTime") + " (" +
                                 TripUI::local(*offer_) + ")")
                             : QString());
}

void PlannedDiveEditor::check() {
    if (proposal_ != nullptr) {
        // The line follows the field: typing a time hides it and clearing the time brings the
        // offer back, unless the diver has set the offer aside or the plan leaves none.
        if (draft_.at.empty() && offer_ && proposal_->state() != ProposalLine::State::setAside) {
            proposal_->show();
        } else {
            hideInRoom(proposal_);
        }
    }
    // With the switch on a dive without a time may be submitted: the save explains what lacks.
    setCanSave(draft_.isValid() && plan().has_value() && (ui_.fixOn() || !draft_.at.empty()));
}

bool PlannedDiveEditor::save() {
    // The counterpart of check() letting such a dive through: the save is refused here, before a
    // plan is kept or the trip touched. The switch is asked afresh, so problem_ may be null if it
    // was off when the sheet opened.
    if (ui_.fixOn() && draft_.at.empty()) {
        if (problem_ != nullptr) {
            keepSaying(problem_, ostrakel::ProfileWebText::text("tc2AtNeed"));
        }
        return false;
    }
    // The plan is kept among the saved plans first: a trip refers only to plans that last.
    if (ui_.hooks().keepPlan) {
        if (const auto chosen = plan()) {
            ui_.hooks().keepPlan(*chosen);
        }
    }
    return apply([this](ostrakel::Trip& t) { put(t.plannedDives, draft_); });
}

} // namespace trevanor
