// The zone field and its picker, shown in the place of the sheet's form.
#include "trevanor/trips/zone_field.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/editor_sheet.hpp"
#include "trevanor/trips/trip_editors_internal.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <unicode/strenum.h>
#include <unicode/timezone.h>

#include <QAbstractButton>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using detail::trip_editors::s;
using Rebuild::q;

namespace {

EditorSheet* sheetHolding(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* sheet = qobject_cast<EditorSheet*>(up)) {
            return sheet;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<std::string>& ZonePicker::zones() {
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

ZonePicker::ZonePicker(std::string current, QWidget* parent) : QWidget(parent) {
    setObjectName("zonePicker");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* heading = new QLabel(q(text(TripText::zone)), this);
    heading->setObjectName("zonePicker.title");
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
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
    if (current.empty()) {
        list_->setCurrentItem(device);
    }
    for (const auto& zone : zones()) {
        auto* item = new QListWidgetItem(q(zone), list_);
        item->setData(Qt::UserRole, q(zone));
        if (zone == current) {
            list_->setCurrentItem(item);
        }
    }
    // The sheet's own Cancel and Save stand here while the form is away: the same places
    // answer the picker.
    auto* bar = new QHBoxLayout();
    bar->addStretch(1);
    cancel_ = new QPushButton(q(text(ostrakel::TextId{579})), this);
    cancel_->setObjectName("zone-cancel");
    cancel_->setAutoDefault(false);
    bar->addWidget(cancel_);
    choose_ = new QPushButton(q(text(TripText::zoneChoose)), this);
    choose_->setObjectName("zone-choose");
    choose_->setAutoDefault(false);
    bar->addWidget(choose_);
    column->addLayout(bar);

    connect(search_, &QLineEdit::textChanged, this, &ZonePicker::filter);
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < list_->count(); ++i) {
            if (!list_->item(i)->isHidden()) {
                choose(s(list_->item(i)->data(Qt::UserRole).toString()));
                return;
            }
        }
    });
    const auto take = [this](QListWidgetItem* item) {
        choose(s(item->data(Qt::UserRole).toString()));
    };
    connect(list_, &QListWidget::itemActivated, this, take);
    connect(list_, &QListWidget::itemClicked, this, take);
    connect(cancel_, &QPushButton::clicked, this, &ZonePicker::cancel);
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (auto* item = target()) {
            choose(s(item->data(Qt::UserRole).toString()));
        }
    });
}

void ZonePicker::choose(const std::string& zone) {
    if (answered_) {
        return;
    }
    answered_ = true;
    emit picked(zone);
}

void ZonePicker::cancel() {
    if (answered_) {
        return;
    }
    answered_ = true;
    emit cancelled();
}

QListWidgetItem* ZonePicker::target() const {
    if (auto* current = list_->currentItem(); current != nullptr && !current->isHidden()) {
        return current;
    }
    for (int i = 0; i < list_->count(); ++i) {
        if (!list_->item(i)->isHidden()) {
            return list_->item(i);
        }
    }
    return nullptr;
}

void ZonePicker::keyPressEvent(QKeyEvent* event) {
    // Taken here, before the sheet: Escape goes back to the form, not out of the sheet, and
    // Return never reaches the sheet's Save. The search and the list answer Return themselves.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button != nullptr && button->isEnabled() && isAncestorOf(button)) {
            button->click();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZonePicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a list laid out at its size can scroll the current zone into the middle.
    if (auto* current = list_->currentItem()) {
        list_->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    }
}

void ZonePicker::filter(const QString& words) {
    const QString wanted = words.trimmed().replace(' ', '_');
    for (int i = 0; i < list_->count(); ++i) {
        auto* item = list_->item(i);
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
    }
    choose_->setEnabled(target() != nullptr);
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
    connect(pick_, &QToolButton::clicked, this, &ZoneField::pick);
}

void ZoneField::pick() {
    if (picker_) {
        picker_->search()->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto* sheet = sheetHolding(this);
    if (sheet == nullptr) {
        return;
    }
    // A window over the sheet was a second modal over the page: the list takes the form's
    // place in the same sheet instead, and the form waits behind it untouched.
    picker_ = new ZonePicker(zone_);
    connect(picker_, &ZonePicker::picked, this, [this](const std::string& zone) {
        // The form is back before the value changes: what the change shows or hides is laid
        // out among rows on screen.
        back();
        setValue(zone);
    });
    connect(picker_, &ZonePicker::cancelled, this, &ZoneField::back);
    sheet->showAside(picker_);
    // The keys go to the search: typing a city's name is how a zone is found.
    picker_->search()->setFocus(Qt::OtherFocusReason);
}

void ZoneField::back() {
    if (auto* sheet = sheetHolding(this)) {
        sheet->closeAside();
    }
    pick_->setFocus(Qt::OtherFocusReason);
}

void ZoneField::setValue(std::string zone) {
    if (zone == zone_) {
        return;
    }
    zone_ = std::move(zone);
    label_->setText(q(TripUI::zoneLabel(zone_)));
    emit valueChanged(zone_);
}

} // namespace trevanor
