// The local date field: text and instant converted through the core's trip time rules.
#include "trevanor/trips/local_date_field.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/widgets/date_typing.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/trip.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

namespace trevanor {

using Rebuild::q;

LocalDateField::LocalDateField(const QString& title, std::string zone, bool dateOnly,
                               QWidget* parent)
    : QWidget(parent), zone_(std::move(zone)), dateOnly_(dateOnly) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    looks_ = new QStackedWidget(this);
    // Both looks are one row high; the stack must not stretch over the form.
    looks_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(looks_, 1);

    auto* empty = new QWidget(looks_);
    auto* emptyRow = new QHBoxLayout(empty);
    emptyRow->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(title, empty);
    emptyRow->addWidget(title_);
    emptyRow->addStretch(1);
    add_ = new QPushButton(q(ostrakel::I18n::text(ostrakel::TripText::tripAdd)), empty);
    add_->setObjectName("localDate.add");
    add_->setFlat(true);
    add_->setAutoDefault(false);
    emptyRow->addWidget(add_);
    looks_->addWidget(empty);

    auto* set = new QWidget(looks_);
    auto* setRow = new QHBoxLayout(set);
    setRow->setContentsMargins(0, 0, 0, 0);
    picker_ = new QDateTimeEdit(set);
    picker_->setObjectName("localDate.picker");
    picker_->setAccessibleName(title);
    // The picker holds wall-clock fields only; the zone is applied through the core's rules.
    picker_->setTimeSpec(Qt::UTC);
    picker_->setCalendarPopup(true);
    DateForms::setUp(*picker_, !dateOnly_);
    setRow->addWidget(picker_, 1);
    clear_ = new QToolButton(set);
    clear_->setObjectName("localDate.clear");
    clear_->setText(QStringLiteral("✕"));
    clear_->setAutoRaise(true);
    // A click that left the keys on the form's scroll area lost them for the add button.
    clear_->setFocusPolicy(Qt::StrongFocus);
    clear_->setAccessibleName(q(ostrakel::I18n::text(ostrakel::TextId{556})));
    setRow->addWidget(clear_);
    looks_->addWidget(set);

    // The controls go by the field's name: when one look gives way to the other, the page's
    // keep-still filter looks for the control by its name, and a shared one found the next
    // field's button and scrolled it under the pointer.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        add_->setObjectName(name + QStringLiteral(".add"));
        picker_->setObjectName(name + QStringLiteral(".picker"));
        clear_->setObjectName(name + QStringLiteral(".clear"));
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        std::string start = addStart_ ? addStart_() : std::string{};
        if (dateOnly_ && !start.empty()) {
            start += "T12:00";
        }
        const auto ms = ostrakel::TripTime::epoch(start, zone_, ostrakel::TripTime::deviceZone());
        pick(ms ? *ms : ostrakel::nowMs());
    });
    connect(clear_, &QToolButton::clicked, this, [this] { setValue({}); });
    connect(picker_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& shown) {
        const QDate d = shown.date();
        const QTime t = shown.time();
        const ostrakel::TripTime::Local local{
            d.year(), d.month(), d.day(), dateOnly_ ? 12 : t.hour(), dateOnly_ ? 0 : t.minute()};
        const auto resolved = ostrakel::TripTime::resolve(zone_, ostrakel::TripTime::deviceZone());
        pick(ostrakel::TripTime::epochSeconds(local, resolved) * 1000);
        typedUnsettled_ = typedUnsettled_ || typing();
    });
    // The key that completes the date, or leaving the field, ends the typing; a key's press may
    // be taken before the field sees it, its release always reaches the field.
    picker_->installEventFilter(this);
    if (auto* line = picker_->findChild<QLineEdit*>()) {
        line->installEventFilter(this);
    }
    connect(picker_, &QDateTimeEdit::editingFinished, this, [this] { settle(); });
    show();
}

bool LocalDateField::typing() const {
    return DateTyping::typing(*picker_);
}

bool LocalDateField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && watched != nullptr &&
        (watched == picker_ || watched->parent() == picker_)) {
        settle();
    }
    return QWidget::eventFilter(watched, event);
}

void LocalDateField::settle() {
    if (typedUnsettled_ && !typing()) {
        typedUnsettled_ = false;
        emit typingEnded();
    }
}

std::int64_t LocalDateField::shownMs() const {
    std::string text = value_;
    if (dateOnly_ && !text.empty()) {
        text += "T12:00";
    }
    if (const auto ms = ostrakel::TripTime::epoch(text, zone_, ostrakel::TripTime::deviceZone())) {
        return *ms;
    }
    return ostrakel::nowMs();
}

void LocalDateField::pick(std::int64_t ms) {
    std::string text = ostrakel::TripTime::local(ms, zone_, ostrakel::TripTime::deviceZone());
    if (dateOnly_) {
        text.resize(10);
    }
    setValue(std::move(text));
}

void LocalDateField::setValue(std::string value) {
    const bool differs = value != value_;
    value_ = std::move(value);
    show();
    if (differs) {
        emit valueChanged(value_);
    }
}

void LocalDateField::setZone(std::string zone) {
    zone_ = std::move(zone);
    show();
}

void LocalDateField::show() {
    const int look = value_.empty() ? 0 : 1;
    if (looks_->currentIndex() != look) {
        // A focused button hidden with its look hands the keys down the form, and the sheet
        // scrolls that row into view under the pointer: the keys wait on the stack instead
        // and go to the look that takes the button's place.
        const QWidget* focused = QApplication::focusWidget();
        const bool held = focused != nullptr && looks_->currentWidget()->isAncestorOf(focused);
        if (held) {
            looks_->setFocus(Qt::OtherFocusReason);
        }
        looks_->setCurrentIndex(look);
        if (held) {
            (value_.empty() ? static_cast<QWidget*>(add_) : picker_)
                ->setFocus(Qt::OtherFocusReason);
        }
    }
    if (value_.empty()) {
        return;
    }
    const std::string shown =
        ostrakel::TripTime::local(shownMs(), zone_, ostrakel::TripTime::deviceZone());
    const auto local = ostrakel::TripTime::parseLocal(shown);
    if (!local) {
        return;
    }
    const QDateTime target(QDate(int(local->year), int(local->month), int(local->day)),
                           QTime(int(local->hour), int(local->minute)), Qt::UTC);
    // Setting the value the diver is typing would put the cursor back and swallow the next digit.
    if (picker_->hasFocus() && picker_->dateTime() == target) {
        return;
    }
    const QSignalBlocker quiet(picker_);
    picker_->setDateTime(target);
}

void LocalDateField::hideTitle() {
    title_->hide();
}

void LocalDateField::setAddStart(std::function<std::string()> start) {
    addStart_ = std::move(start);
}

} // namespace trevanor
