// The trip's editing sheets and the zone field.
#include "trevanor/trips/trip_editors.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/photo_gallery.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_fix.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <unicode/strenum.h>
#include <unicode/timezone.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;

namespace {

std::string s(const QString& value) {
    return value.toStdString();
}

QLabel* problemLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("editor-problem");
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(200, 30, 30));
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

void say(QLabel* label, const std::string& words) {
    label->setText(q(words));
    label->setVisible(!words.empty());
}

template <class Item> void put(std::vector<Item>& items, const Item& item) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&item](const Item& i) { return i.id == item.id; });
    if (found == items.end()) {
        items.push_back(item);
    } else {
        *found = item;
    }
}

template <class Item> void drop(std::vector<Item>& items, const std::string& id) {
    std::erase_if(items, [&id](const Item& i) { return i.id == id; });
}

} // namespace

// --- Zones ---------------------------------------------------------------------------------

const std::vector<std::string>& ZonePickerSheet::zones() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        std::unique_ptr<icu::StringEnumeration> ids(icu::TimeZone::createEnumeration());
        UErrorCode status = U_ZERO_ERROR;
        while (ids) {
            const char* id = ids->next(nullptr, status);
            if (U_FAILURE(status) || id == nullptr) {
                break;
            }
            if (ostrakel::TripTime::zoneOk(id)) {
                out.emplace_back(id);
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return all;
}

ZonePickerSheet::ZonePickerSheet(std::string current, QWidget* parent)
    : QDialog(parent), chosen_(std::move(current)) {
    setObjectName("zonePicker");
    setWindowTitle(q(text(TripText::zone)));
    resize(420, 520);
    auto* column = new QVBoxLayout(this);
    search_ = new QLineEdit(this);
    search_->setObjectName("zone-search");
    search_->setPlaceholderText(q(text(TripText::zoneSearch)));
    search_->setClearButtonEnabled(true);
    column->addWidget(search_);
    list_ = new QListWidget(this);
    list_->setObjectName("zone-list");
    column->addWidget(list_, 1);
    auto* device = new QListWidgetItem(q(TripUI::zoneLabel({})), list_);
    device->setData(Qt::UserRole, QString());
    for (const auto& zone : zones()) {
        auto* item = new QListWidgetItem(q(zone), list_);
        item->setData(Qt::UserRole, q(zone));
        if (zone == chosen_) {
            list_->setCurrentItem(item);
        }
    }
    connect(search_, &QLineEdit::textChanged, this, &ZonePickerSheet::filter);
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < list_->count(); ++i) {
            if (!list_->item(i)->isHidden()) {
                chosen_ = s(list_->item(i)->data(Qt::UserRole).toString());
                accept();
                return;
            }
        }
    });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        chosen_ = s(item->data(Qt::UserRole).toString());
        accept();
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        chosen_ = s(item->data(Qt::UserRole).toString());
        accept();
    });
}

void ZonePickerSheet::filter(const QString& words) {
    const QString wanted = words.trimmed().replace(' ', '_');
    for (int i = 0; i < list_->count(); ++i) {
        auto* item = list_->item(i);
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
    }
}

ZoneField::ZoneField(std::string zone, QWidget* parent) : QWidget(parent), zone_(std::move(zone)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(q(TripUI::zoneLabel(zone_)), this);
    label_->setObjectName("zone-label");
    label_->setTextFormat(Qt::PlainText);
    row->addWidget(label_, 1);
    pick_ = new QToolButton(this);
    pick_->setObjectName("zone-pick");
    pick_->setText(q(text(TripText::zone)) + QStringLiteral("…"));
    row->addWidget(pick_);
    connect(pick_, &QToolButton::clicked, this, [this] {
        ZonePickerSheet sheet(zone_, this);
        if (sheet.exec() == QDialog::Accepted) {
            setValue(sheet.chosen());
        }
    });
}

void ZoneField::setValue(std::string zone) {
    if (zone == zone_) {
        return;
    }
    zone_ = std::move(zone);
    label_->setText(q(TripUI::zoneLabel(zone_)));
    emit valueChanged(zone_);
}

// --- Item sheets ---------------------------------------------------------------------------

TripItemSheet::TripItemSheet(TripUI& ui, std::string tripId, const QString& title, QWidget* parent)
    : EditorSheet(title, parent), ui_(ui), tripId_(std::move(tripId)) {}

bool TripItemSheet::apply(const std::function<void(ostrakel::Trip&)>& change) {
    auto trip = ui_.book().trip(tripId_);
    if (!trip) {
        ui_.show(text(TripText::tripBad));
        return false;
    }
    change(*trip);
    return ui_.save(*trip);
}

QLineEdit* TripItemSheet::line(const QString& label, const std::string& value, const char* id,
                               std::function<void(const std::string&)> set) {
    auto* edit = new QLineEdit(q(value), this);
    edit->setObjectName(id);
    connect(edit, &QLineEdit::textEdited, this,
            [set = std::move(set)](const QString& typed) { set(s(typed)); });
    form()->addRow(label, edit);
    return edit;
}

QPlainTextEdit* TripItemSheet::notes(const std::string& value,
                                     std::function<void(const std::string&)> set) {
    auto* edit = new QPlainTextEdit(q(value), this);
    edit->setObjectName("editor-notes");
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

TripEditor::TripEditor(TripUI& ui, ostrakel::Trip trip, bool isNew,
                       std::function<void(const std::string&)> onCreated, QWidget* parent)
    : EditorSheet(q(text(isNew ? TripText::tripNew : TripText::tripEdit)), parent), ui_(ui),
      draft_(std::move(trip)), isNew_(isNew), onCreated_(std::move(onCreated)) {
    setObjectName("tripEditor");
    auto* name = new QLineEdit(q(draft_.name), this);
    name->setObjectName("trip-name");
    form()->addRow(q(text(TripText::tripName)), name);
    connect(name, &QLineEdit::textEdited, this, [this](const QString& v) {
        draft_.name = s(v);
        check();
    });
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
    connect(start, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.startDate = v;
        check();
    });
    connect(end, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.endDate = v;
        check();
    });
    auto* zone = new ZoneField(draft_.timeZone, this);
    zone->setObjectName("trip-zone");
    form()->addRow(q(text(TripText::tripZone)), zone);
    connect(zone, &ZoneField::valueChanged, this, [this, start, end](const std::string& v) {
        draft_.timeZone = v;
        start->setZone(v);
        end->setZone(v);
        check();
    });
    problem_ = problemLabel(this);
    form()->addRow(problem_);
    setSaveAction([this] { return save(); });
    check();
}

void TripEditor::check() {
    std::string why;
    if (ostrakel::TripFix181::nameMissing(draft_.name, draft_.destination)) {
        why = ostrakel::TripFix181::nameNeedText();
    } else if (!ostrakel::TripTime::zoneOk(draft_.timeZone)) {
        why = ostrakel::TripFix181::zoneBadText();
    } else if (draft_.endsBeforeStart()) {
        why = text(TripText::tripEndBeforeStart);
    }
    say(problem_, why);
    setCanSave(why.empty());
}

bool TripEditor::save() {
    if (isNew_) {
        if (!ui_.save(draft_)) {
            return false;
        }
        if (onCreated_) {
            onCreated_(draft_.id);
        }
        return true;
    }
    auto stored = ui_.book().trip(draft_.id);
    if (!stored) {
        ui_.show(text(TripText::tripBad));
        return false;
    }
    stored->name = draft_.name;
    stored->destination = draft_.destination;
    stored->startDate = draft_.startDate;
    stored->endDate = draft_.endDate;
    stored->timeZone = draft_.timeZone;
    return ui_.save(*stored);
}

// --- Flight --------------------------------------------------------------------------------

FlightEditor::FlightEditor(TripUI& ui, std::string tripId, ostrakel::Flight flight, bool isNew,
                           QWidget* parent)
    : TripItemSheet(ui, std::move(tripId), q(text(TripText::flight)), parent),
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
    line(q(text(TripText::flightAirline)), draft_.airline, "flight-airline",
         [this](const std::string& v) { draft_.airline = v; });
    line(q(text(TripText::flightNumber)), draft_.number, "flight-number",
         [this](const std::string& v) { draft_.number = v; });
    line(q(text(TripText::flightFrom)), draft_.from, "flight-from", [this](const std::string& v) {
        draft_.from = ostrakel::Trips::normalizeIata(v);
        check();
    });
    line(q(text(TripText::flightTo)), draft_.to, "flight-to", [this](const std::string& v) {
        draft_.to = ostrakel::Trips::normalizeIata(v);
        check();
    });
    depart_ = new LocalDateField(q(text(TripText::flightDepart)), draft_.departZone, false, this);
    depart_->setObjectName("flight-depart");
    depart_->hideTitle();
    depart_->setValue(draft_.departLocal);
    form()->addRow(q(text(TripText::flightDepart)), depart_);
    auto* departZone = new ZoneField(draft_.departZone, this);
    departZone->setObjectName("flight-depart-zone");
    form()->addRow(q(text(TripText::zone)), departZone);
    arrive_ = new LocalDateField(q(text(TripText::flightArrive)), draft_.arriveZone, false, this);
    arrive_->setObjectName("flight-arrive");
    arrive_->hideTitle();
    arrive_->setValue(draft_.arriveLocal);
    form()->addRow(q(text(TripText::flightArrive)), arrive_);
    auto* arriveZone = new ZoneField(draft_.arriveZone, this);
    arriveZone->setObjectName("flight-arrive-zone");
    form()->addRow(q(text(TripText::zone)), arriveZone);
    connect(depart_, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.departLocal = v;
        check();
    });
    connect(arrive_, &LocalDateField::valueChanged, this, [this](const std::string& v) {
        draft_.arriveLocal = v;
        check();
    });
    connect(departZone, &ZoneField::valueChanged, this, [this](const std::string& v) {
        draft_.departZone = v;
        depart_->setZone(v);
        check();
    });
    connect(arriveZone, &ZoneField::valueChanged, this, [this](const std::string& v) {
        draft_.arriveZone = v;
        arrive_->setZone(v);
        check();
    });
    line(q(text(TripText::bookingRef)), draft_.bookingRef, "flight-booking",
         [this](const std::string& v) { draft_.bookingRef = v; });
    line(q(text(TripText::flightSeat)), draft_.seat, "flight-seat",
         [this](const std::string& v) { draft_.seat = v; });
    notes(draft_.notes, [this](const std::string& v) { draft_.notes = v; });
    problem_ = problemLabel(this);
    form()->addRow(problem_);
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
}

void FlightEditor::check() {
    std::string why;
    if (!ostrakel::Trips::iataOk(draft_.from) || !ostrakel::Trips::iataOk(draft_.to)) {
        why = text(TripText::flightBadIata);
    } else if (draft_.arrivesBeforeDeparture(ostrakel::TripTime::deviceZone())) {
        why = text(TripText::flightBadTime);
    }
    say(problem_, why);
    setCanSave(why.empty());
}

bool FlightEditor::save() {
    return apply([this](ostrakel::Trip& t) { put(t.flights, draft_); });
}

// --- Transfer ------------------------------------------------------------------------------

std::optional<std::optional<double>> TransferEditor::readPrice(const std::string& typed) {
    std::string_view view(typed);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) {
        view.remove_prefix(1);
    }
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) {
        view.remove_suffix(1);
    }
    if (view.empty()) {
        return std::optional<double>{};
    }
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size() || !std::isfinite(value) ||
        value < 0) {
        return std::nullopt;
    }
    return std::optional<double>{value};
}

TransferEditor::TransferEditor(TripUI& ui, std::string tripId, ostrakel::Transfer transfer,
                               bool isNew, QWidget* parent)
    : TripItemSheet(ui, std::move(tripId), q(text(TripText::transfer)), parent),
      draft_(std::move(transfer)) {
    setObjectName("transferEditor");
    if (draft_.price) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *draft_.price).ptr;
        price_.assign(buffer, end);
    }
    auto* kind = new QComboBox(this);
    kind->setObjectName("transfer-kind");
    for (const auto k : ostrakel::allTransferKinds) {
        kind->addItem(q(ostrakel::label(k)), static_cast<int>(k));
    }
    kind->setCurrentIndex(static_cast<int>(draft_.kind));
    form()->addRow(q(text(TripText::flightKind)), kind);
    connect(kind, &QComboBox::currentIndexChanged, this,
            [this](int index) { draft_.kind = ostrakel::allTransferKinds.at(index); });
    line(q(text(TripText::transferFrom)), draft_.from, "transfer-from",
         [this](const std::string& v) { draft_.from = v; });
    line(q(text(TripText::transferTo)), draft_.to, "transfer-to",
         [this](const std::string& v) { draft_.to = v; });
    auto* at = new LocalDateField(q(text(TripText::transferAt)), draft_.zone, false, this);
    at->setObjectName("transfer-at");
    at->hideTitle();
    at->setValue(draft_.atLocal);
    form()->addRow(q(text(TripText::transferAt)), at);
    connect(at, &LocalDateField::valueChanged, this,
            [this](const std::string& v) { draft_.atLocal = v; });
    auto* zone = new ZoneField(draft_.zone, this);
    zone->setObjectName("transfer-zone");
    form()->addRow(q(text(TripText::zone)), zone);
    connect(zone, &ZoneField::valueChanged, this, [this, at](const std::string& v) {
        draft_.zone = v;
        at->setZone(v);
    });
    line(q(text(TripText::transferProvider)), draft_.provider, "transfer-provider",
         [this](const std::string& v) { draft_.provider = v; });
    line(q(text(TripText::transferContact)), draft_.contact, "transfer-contact",
         [this](const std::string& v) { draft_.contact = v; });
    line(q(text(TripText::bookingRef)), draft_.bookingRef, "transfer-booking",
         [this](const std::string& v) { draft_.bookingRef = v; });
    problem_ = problemLabel(this);
    line(q(text(TripText::transferPrice)), price_, "transfer-price", [this](const std::string& v) {
        price_ = v;
        const bool ok = readPrice(v).has_value();
        say(problem_, ok ? std::string() : text(TripText::transferPrice) + ": \u2014");
        setCanSave(ok);
    });
    line(q(text(TripText::transferCurrency)), draft_.currency, "transfer-currency",
         [this](const std::string& v) { draft_.currency = v; });
    notes(draft_.notes, [this](const std::string& v) { draft_.notes = v; });
    form()->addRow(problem_);
    setSaveAction([this] { return save(); });
    if (!isNew) {
        gallery(ostrakel::PhotoOwnerKind::transfer, draft_.id);
        setDeleteAction(q(text(TripText::transferDelete)), [this] {
            if (apply([this](ostrakel::Trip& t) { drop(t.transfers, draft_.id); })) {
                accept();
            }
        });
    }
}

bool TransferEditor::save() {
    const auto price = readPrice(price_);
    if (!price) {
        return false;
    }
    draft_.price = *price;
    return apply([this](ostrakel::Trip& t) { put(t.transfers, draft_); });
}

// --- Stay ----------------------------------------------------------------------------------

StayEditor::StayEditor(TripUI& ui, std::string tripId, ostrakel::Stay stay, bool isNew,
                       QWidget* parent)
    : TripItemSheet(ui, std::move(tripId), q(text(TripText::stays)), parent),
      draft_(std::move(stay)) {
    setObjectName("stayEditor");
    const auto trip = ui_.book().trip(tripId_);
    const std::string zone = trip ? trip->timeZone : std::string();
    line(q(text(TripText::stayName)), draft_.name, "stay-name",
         [this](const std::string& v) { draft_.name = v; });
    line(q(text(TripText::stayAddress)), draft_.address, "stay-address",
         [this](const std::string& v) { draft_.address = v; });
    auto* in = new LocalDateField(q(text(TripText::stayCheckin)), zone, true, this);
    in->setObjectName("stay-checkin");
    in->hideTitle();
    in->setValue(draft_.checkIn);
    form()->addRow(q(text(TripText::stayCheckin)), in);
    connect(in, &LocalDateField::valueChanged, this,
            [this](const std::string& v) { draft_.checkIn = v; });
    auto* out = new LocalDateField(q(text(TripText::stayCheckout)), zone, true, this);
    out->setObjectName("stay-checkout");
    out->hideTitle();
    out->setValue(draft_.checkOut);
    form()->addRow(q(text(TripText::stayCheckout)), out);
    connect(out, &LocalDateField::valueChanged, this,
            [this](const std::string& v) { draft_.checkOut = v; });
    line(q(text(TripText::stayPhone)), draft_.phone, "stay-phone",
         [this](const std::string& v) { draft_.phone = v; });
    line(q(text(TripText::bookingRef)), draft_.bookingRef, "stay-booking",
         [this](const std::string& v) { draft_.bookingRef = v; });
    notes(draft_.notes, [this](const std::string& v) { draft_.notes = v; });
    setSaveAction([this] { return save(); });
    if (!isNew) {
        gallery(ostrakel::PhotoOwnerKind::stay, draft_.id);
        setDeleteAction(q(text(TripText::stayDelete)), [this] {
            if (apply([this](ostrakel::Trip& t) { drop(t.stays, draft_.id); })) {
                accept();
            }
        });
    }
}

bool StayEditor::save() {
    return apply([this](ostrakel::Trip& t) { put(t.stays, draft_); });
}

// --- Planned dive --------------------------------------------------------------------------

PlannedDiveEditor::PlannedDiveEditor(TripUI& ui, std::string tripId, ostrakel::PlannedDive dive,
                                     bool isNew, QWidget* parent)
    : TripItemSheet(ui, std::move(tripId), q(text(TripText::tripPlanned)), parent),
      draft_(std::move(dive)) {
    setObjectName("plannedEditor");
    const auto trip = ui_.book().trip(tripId_);
    const std::string zone = trip ? trip->timeZone : std::string();
    plan_ = new QComboBox(this);
    plan_->setObjectName("planned-plan");
    plan_->addItem(q(text(TripText::planChoose)), QString());
    for (const auto& plan :
         ui_.hooks().plans ? ui_.hooks().plans() : std::vector<ostrakel::PlanInput>{}) {
        const auto id = plan.id.lowercaseText();
        plan_->addItem(q(plan.name.empty() ? text(TripText::planMissing) : plan.name), q(id));
        if (ostrakel::detail::trips::sameId(id, draft_.planId)) {
            plan_->setCurrentIndex(plan_->count() - 1);
        }
    }
    form()->addRow(q(text(ostrakel::TextId{17404})), plan_);
    connect(plan_, &QComboBox::currentIndexChanged, this,
            [this](int) { draft_.planId = s(plan_->currentData().toString()); });
    auto* at = new LocalDateField(q(text(TripText::tripPlannedAt)), zone, false, this);
    at->setObjectName("planned-at");
    at->hideTitle();
    at->setValue(draft_.at);
    form()->addRow(q(text(TripText::tripPlannedAt)), at);
    connect(at, &LocalDateField::valueChanged, this,
            [this](const std::string& v) { draft_.at = v; });
    site_ = new QComboBox(this);
    site_->setObjectName("planned-site");
    site_->addItem(q(text(ostrakel::TextId{17406})), QString());
    for (const auto& site : ui_.sites()) {
        const auto id = site.id.lowercaseText();
        site_->addItem(q(site.name.empty() ? std::string("\u2014") : site.name), q(id));
        if (draft_.siteId && ostrakel::detail::trips::sameId(id, *draft_.siteId)) {
            site_->setCurrentIndex(site_->count() - 1);
        }
    }
    form()->addRow(q(text(ostrakel::TextId{17405})), site_);
    connect(site_, &QComboBox::currentIndexChanged, this, [this](int) {
        const auto id = s(site_->currentData().toString());
        draft_.siteId = id.empty() ? std::nullopt : std::optional<std::string>(id);
    });
    notes(draft_.notes, [this](const std::string& v) { draft_.notes = v; });
    setSaveAction([this] { return save(); });
    if (!isNew) {
        setDeleteAction(q(text(TripText::tripUnlink)), [this] {
            if (apply([this](ostrakel::Trip& t) { drop(t.plannedDives, draft_.id); })) {
                accept();
            }
        });
    }
}

bool PlannedDiveEditor::save() {
    // The plan is kept among the saved plans first: a trip refers only to plans that last.
    if (ui_.hooks().plans && ui_.hooks().keepPlan) {
        if (const auto plan = ostrakel::TripBook::plan(draft_.planId, ui_.hooks().plans())) {
            ui_.hooks().keepPlan(*plan);
        }
    }
    return apply([this](ostrakel::Trip& t) { put(t.plannedDives, draft_); });
}

} // namespace trevanor
