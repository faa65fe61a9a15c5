// The plan's trip lines and the sheet that adds the plan to a trip.
#include "trevanor/trips/plan_trip_lines.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/trip_controls.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;

namespace {

// Connects the current plan with the trips in two parts. PlanTripLines fetches the plan through a
// function at each refresh and lists a row for each warning the TripUI returns, with a button that
// opens the trip. Its add button opens an AddPlanToTripSheet holding a copy of the plan. There
// chooseTrip() and setAt() collect a trip id and a local time, both ending in refresh(), which
// updates the fields and decides whether saving is allowed; save() then adds a planned dive to the
// trip.
QLabel* caption(const QString& words, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

AddPlanToTripSheet::AddPlanToTripSheet(TripUI& ui, ostrakel::PlanInput plan, QWidget* parent)
    : EditorSheet(q(text(TripText::addToTrip)), parent), ui_(ui), plan_(std::move(plan)) {
    setObjectName("addPlanToTrip");
    picker_ = new QComboBox(this);
    picker_->setObjectName("addPlan.trip");
    // The first entry is a prompt with an empty id, so real trips start at index 1.
    picker_->addItem(q(text(TripText::tripChoose)), QString());
    for (const auto& trip : ui_.trips()) {
        picker_->addItem(q(TripUI::title(trip)), q(trip.id));
    }
    form()->addRow(q(text(TripText::trip)), picker_);

    auto* timeBox = new QWidget(this);
    auto* timeColumn = new QVBoxLayout(timeBox);
    timeColumn->setContentsMargins(0, 0, 0, 0);
    atField_ = new LocalDateField(q(text(TripText::tripPlannedAt)), {}, false, timeBox);
    atField_->setObjectName("addPlan.at");
    timeColumn->addWidget(atField_);
    zone_ = caption({}, timeBox);
    zone_->setObjectName("addPlan.zone");
    timeColumn->addWidget(zone_);
    form()->addRow(q(text(TripText::tripPlannedAt)), timeBox);

    auto* note = caption(q(text(TripText::tripPlanDiveNote)), this);
    note->setObjectName("addPlan.note");
    form()->addRow(note);

    connect(picker_, &QComboBox::currentIndexChanged, this,
            [this](int index) { chooseTrip(picker_->itemData(index).toString().toStdString()); });
    connect(atField_, &LocalDateField::valueChanged, this,
            [this](const std::string& value) { setAt(value); });
    setSaveAction([this] { return save(); });

    // A count above 1 means there is at least one trip, and the first is preselected. The change
    // of index runs chooseTrip(), which is why the signals are connected before this. With no
    // trips refresh() is called directly to hide the time and set the save state.
    if (picker_->count() > 1) {
        picker_->setCurrentIndex(1);
    } else {
        refresh();
    }
}

void AddPlanToTripSheet::chooseTrip(const std::string& id) {
    tripId_ = id;
    // A default time is filled in only while none is set, so switching to another trip keeps the
    // time already there.
    if (const auto trip = ui_.book().trip(id); trip && at_.empty()) {
        std::string day = trip->startDate;
        if (day.empty()) {
            // A trip without a start date gets today's date, reckoned in the trip's own time zone.
            day = ostrakel::TripTime::dateString(ostrakel::nowMs(), trip->timeZone,
                                                 ostrakel::TripTime::deviceZone());
        }
        // The default is nine in the morning, written as the day followed by "T09:00".
        at_ = day + "T09:00";
    }
    const int index = picker_->findData(q(id));
    // An id the picker does not know gives -1 and leaves it alone. When the call came from the
    // picker the index already matches, and for other callers the blocker stops chooseTrip() from
    // running a second time.
    if (index >= 0 && index != picker_->currentIndex()) {
        const QSignalBlocker quiet(picker_);
        picker_->setCurrentIndex(index);
    }
    refresh();
}

void AddPlanToTripSheet::setAt(const std::string& at) {
    at_ = at;
    refresh();
}

bool AddPlanToTripSheet::canSave() const {
    // The trip is looked up again by its id, so one that has left the book cannot be saved to, and
    // the time must parse.
    return ui_.book().trip(tripId_).has_value() && ostrakel::TripTime::parseLocal(at_);
}

bool AddPlanToTripSheet::save() {
    // This is a copy of the trip; the new dive reaches the book only through ui_.save() below.
    auto trip = ui_.book().trip(tripId_);
    if (!trip) {
        return false;
    }
    // The planned dive refers to the plan by its id alone, so the plan itself is handed to
    // keepPlan before the trip is saved. The hook may be unset.
    if (ui_.hooks().keepPlan) {
        ui_.hooks().keepPlan(plan_);
    }
    trip->plannedDives.push_back(ostrakel::PlannedDive{
        ostrakel::newTripID(), plan_.id.lowercaseText(), at_, std::nullopt, std::string()});
    const bool saved = ui_.save(*trip);
    // The message appears only after a successful save, and only if there is a hook to show it.
    if (saved && ui_.hooks().show) {
        ui_.hooks().show(Said::text(TripText::tripAdded, TripUI::title(*trip)));
    }
    return saved;
}

void AddPlanToTripSheet::refresh() {
    const auto trip = ui_.book().trip(tripId_);
    atField_->parentWidget()->setVisible(trip.has_value());
    // The form's label is not part of the time box, so it has to be hidden separately.
    if (auto* label = form()->labelForField(atField_->parentWidget())) {
        label->setVisible(trip.has_value());
    }
    if (trip) {
        atField_->setZone(trip->timeZone);
        // The field is written only when it differs, so typing is not overwritten with the same
        // value. The blocker keeps this write from coming back through setAt().
        if (atField_->value() != at_) {
            const QSignalBlocker quiet(atField_);
            atField_->setValue(at_);
        }
        zone_->setText(q(TripUI::zoneLabel(trip->timeZone)));
    }
    setCanSave(canSave());
}

PlanTripLines::PlanTripLines(TripUI& ui, std::function<ostrakel::PlanInput()> plan, QWidget* parent)
    : QWidget(parent), ui_(ui), plan_(std::move(plan)) {
    setObjectName("planTripLines");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    lines_ = new QVBoxLayout();
    lines_->setSpacing(6);
    column->addLayout(lines_);
    add_ = new QPushButton(QStringLiteral("✈ ") + q(text(TripText::addToTrip)), this);
    add_->setObjectName("plan-add-to-trip");
    add_->setFlat(true);
    auto* addRow = new QHBoxLayout();
    addRow->addWidget(add_);
    addRow->addStretch(1);
    column->addLayout(addRow);
    connect(add_, &QPushButton::clicked, this, &PlanTripLines::openSheet);
    // Both signals go through refreshSoon(), which files a request with soon_ instead of
    // rebuilding the rows inside the signal.
    connect(&ui_, &TripUI::changed, this, &PlanTripLines::refreshSoon);
    connect(&ui_, &TripUI::checksReady, this, &PlanTripLines::refreshSoon);
    refresh();
}

void PlanTripLines::refreshSoon() {
    soon_.request();
}

void PlanTripLines::refresh() {
    while (auto* item = lines_->takeAt(0)) {
        if (auto* widget = item->widget()) {
            // Deleting is put off to the event loop, because the rebuild may have been set off by
            // a button inside the row itself. takeAt() also hands over the layout item, which does
            // not own the widget and is deleted separately.
            widget->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(lines_);
    QPalette amber = palette();
    amber.setColor(QPalette::WindowText, TripUI::amber());
    for (const auto& warning : ui_.planWarnings(plan_())) {
        const QString line = TripControls::flyText(TripText::noflyFlightWarn, warning.check);
        auto* label = new QLabel(
            QStringLiteral("⚠ ") +
                q(text(TripText::planInTrip, TripUI::title(warning.trip), line.toStdString())),
            this);
        label->setObjectName("plan-trip-warning");
        label->setWordWrap(true);
        // Trip titles are free text, and as plain text any markup in them is shown literally.
        label->setTextFormat(Qt::PlainText);
        label->setPalette(amber);
        auto* row = new QWidget(this);
        auto* rowLine = new QHBoxLayout(row);
        rowLine->setContentsMargins(0, 0, 0, 0);
        // The label moves into the row, so clearing the rows removes it along with the button.
        label->setParent(row);
        rowLine->addWidget(label, 1);
        auto* open = new QPushButton(q(text(ostrakel::TextId{17401})), row);
        open->setObjectName("plan-trip-open");
        open->setFlat(true);
        // The id is captured by value, since the warning no longer exists when the button is
        // clicked.
        connect(open, &QPushButton::clicked, this,
                [this, id = warning.trip.id] { ui_.openTrip(id); });
        rowLine->addWidget(open, 0, Qt::AlignTop);
        lines_->addWidget(row);
    }
    // With no trips there is nothing to add the plan to, so the button is hidden.
    add_->setVisible(!ui_.book().trips().empty());
}

void PlanTripLines::openSheet() {
    // A second click while a sheet is open does nothing.
    if (sheet_) {
        return;
    }
    // The plan is fetched at the click and kept by the sheet, so later changes to the plan do not
    // reach a sheet that is already open.
    sheet_ = new AddPlanToTripSheet(ui_, plan_(), this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    sheet_->open();
}

} // namespace trevanor
