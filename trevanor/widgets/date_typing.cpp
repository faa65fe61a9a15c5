// Date and time fields take typed digits as every other field does.
#include "trevanor/widgets/date_typing.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/widgets/date_run_internal.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace trevanor {

void DateTyping::install(QCoreApplication& app) {
    if (app.findChild<DateTyping*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    app.installEventFilter(new DateTyping(&app));
}

namespace {

QDateTimeEdit* dateField(QObject* watched) {
    if (auto* edit = qobject_cast<QDateTimeEdit*>(watched)) {
        return edit;
    }
    return qobject_cast<QLineEdit*>(watched) != nullptr
               ? qobject_cast<QDateTimeEdit*>(watched->parent())
               : nullptr;
}

// The field's own check takes a paste only in the shown form, and only into a part already
// selected; a date copied from elsewhere comes whole, often in ISO form. False when the text
// is no date the field can hold: the field then refuses it as it always did.
bool pasteDate(QDateTimeEdit& field) {
    const QString text = QGuiApplication::clipboard()->text();
    const bool withTime = (field.displayedSections() & QDateTimeEdit::TimeSections_Mask) != 0;
    QDateTime shown = field.dateTime();
    // A day alone keeps the time of day shown. Every time form has a colon; the day reader
    // alone would take an ISO day and time and drop the time.
    const auto day = DateForms::readDate(text);
    if (day && (!withTime || !text.contains(QLatin1Char(':')))) {
        shown.setDate(*day);
    } else if (const auto when = withTime ? DateForms::readDateTime(text) : std::nullopt) {
        // The field's own clock holds the wall-clock fields as read.
        shown.setDate(when->date());
        shown.setTime(when->time());
    } else {
        return false;
    }
    if (shown < field.minimumDateTime() || shown > field.maximumDateTime()) {
        return false;
    }
    field.setDateTime(shown);
    return true;
}

/// The letters of the day half's name typed so far, so the rest of the name typed after it is
/// taken as part of that name.
constexpr const char* dayHalfTypedProperty = "trevanorDayHalfTyped";

// The field's own parser holds a typed "a" as a mere beginning of "AM": it shows it, keeps the
// hour as it was and puts the old half of the day back when the field is left, 12 hours off
// what was typed. A letter that begins one day half's name only is that half, at once; the
// letters after it that go on spelling that name change nothing. False for any other key,
// which the field handles as it always did.
bool typeDayHalf(QDateTimeEdit& field, const QString& typed) {
    if (field.currentSection() != QDateTimeEdit::AmPmSection || typed.isEmpty() ||
        !typed.front().isLetter()) {
        field.setProperty(dayHalfTypedProperty, QVariant());
        return false;
    }
    const QLocale shown = field.locale();
    QDateTime when = field.dateTime();
    const int hour = when.time().hour();
    const QString current = hour >= 12 ? shown.pmText() : shown.amText();
    const QString spelt = field.property(dayHalfTypedProperty).toString() + typed;
    if (spelt.size() > typed.size() && current.startsWith(spelt, Qt::CaseInsensitive)) {
        field.setProperty(dayHalfTypedProperty, spelt);
        field.setSelectedSection(QDateTimeEdit::AmPmSection);
        return true;
    }
    const bool am = shown.amText().startsWith(typed, Qt::CaseInsensitive);
    const bool pm = shown.pmText().startsWith(typed, Qt::CaseInsensitive);
    if (am == pm) {
        field.setProperty(dayHalfTypedProperty, QVariant());
        return false;
    }
    field.setProperty(dayHalfTypedProperty, typed);
    if ((hour >= 12) != pm) {
        when.setTime(QTime(hour + (pm ? 12 : -12), when.time().minute(), when.time().second()));
        if (when < field.minimumDateTime() || when > field.maximumDateTime()) {
            return true;
        }
        field.setDateTime(when);
    }
    field.setSelectedSection(QDateTimeEdit::AmPmSection);
    return true;
}

/// What the diver has typed into the field since the click, Tab or key that last placed the
/// cursor, and the part it began in.
constexpr const char* runTypedProperty = "trevanorRunTyped";
constexpr const char* runFromProperty = "trevanorRunFrom";
/// The date and time the field showed before the run began.
constexpr const char* runBeforeProperty = "trevanorRunBefore";

/// The digits a date field reads; the key codes of these are their characters.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void endRun(QDateTimeEdit& field) {
    field.setProperty(runTypedProperty, QVariant());
    field.setProperty(runFromProperty, QVariant());
    field.setProperty(runBeforeProperty, QVariant());
}

/// Set while the rest of a refused entry is still being typed.
constexpr const char* runRefusedProperty = "trevanorRunRefused";
constexpr const char* refusalName = "dateTyping.refused";
/// The field a refusal speaks of: it lies on the field's parent, which holds the room beside it.
constexpr const char* refusalForProperty = "trevanorRefusalFor";
constexpr int badDateText = 2420;

QWidget* refusalHost(QDateTimeEdit& field) {
    return field.parentWidget() != nullptr ? field.parentWidget() : &field;
}

QLabel* refusalOf(QDateTimeEdit& field) {
    for (auto* label :
         refusalHost(field)->findChildren<QLabel*>(refusalName, Qt::FindDirectChildrenOnly)) {
        if (label->property(refusalForProperty).value<QObject*>() == &field) {
            return label;
        }
    }
    return nullptr;
}

void hideRefusal(QDateTimeEdit& field) {
    if (auto* label = refusalOf(field)) {
        label->hide();
    }
}

/// Free room on `host` at `place`: inside it, and over no control or words another widget shows.
bool freeRoom(const QWidget& host, const QRect& place, const QWidget& field, const QLabel& label) {
    if (!host.rect().contains(place)) {
        return false;
    }
    for (auto* other : host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == &field || other == &label || !other->isVisibleTo(&host) ||
            !other->geometry().intersects(place)) {
            continue;
        }
        const auto* words = qobject_cast<const QLabel*>(other);
        if (words != nullptr && words->text().isEmpty() && words->pixmap().isNull()) {
            continue;
        }
        return false;
    }
    return true;
}

// Over the empty end of the field's own line when the words fit there, else in the free room
// beside the field: nothing around it moves when it comes or goes. A field narrow to its date
// in a crowded row keeps the words cut short over its end, whole in the tooltip.
void placeRefusal(QDateTimeEdit& field, QLabel& label) {
    auto* line = field.findChild<QLineEdit*>();
    QWidget* host = label.parentWidget();
    if (line == nullptr || host == nullptr) {
        return;
    }
    const QString words = Catalog::text(badDateText);
    const int needed = label.fontMetrics().horizontalAdvance(words) + 4;
    const QRect room(line->mapTo(host, QPoint(0, 0)), line->size());
    const int textEnd = line->fontMetrics().horizontalAdvance(line->text()) + 12;
    const int inside = std::max(0, room.width() - textEnd - 4);
    const QRect box(field.mapTo(host, QPoint(0, 0)), field.size());
    const QRect beside(box.right() + 1 + 6, box.top(), needed, box.height());
    if (inside < needed && host != &field && freeRoom(*host, beside, field, label)) {
        label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label.setText(words);
        label.setGeometry(beside);
    } else {
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label.setText(label.fontMetrics().elidedText(words, Qt::ElideRight, inside));
        label.setGeometry(room.x() + textEnd, room.y(), inside, room.height());
    }
    label.setToolTip(words);
}

void showRefusal(QDateTimeEdit& field) {
    auto* label = refusalOf(field);
    if (label == nullptr) {
        label = new QLabel(refusalHost(field));
        label->setObjectName(QLatin1String(refusalName));
        label->setProperty(refusalForProperty, QVariant::fromValue<QObject*>(&field));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(QStringLiteral("color: #c0392b; background: transparent;"));
        // Any other change of the date, by the arrows, the calendar or a good entry, answers it.
        QObject::connect(&field, &QDateTimeEdit::dateTimeChanged, label, &QLabel::hide);
        // On the parent it would outlive a field taken away on its own.
        QObject::connect(&field, &QObject::destroyed, label, [label] {
            label->setProperty(refusalForProperty, QVariant());
            label->hide();
            label->deleteLater();
        });
    }
    placeRefusal(field, *label);
    label->show();
    label->raise();
}

/// The entry being typed into the field: digits the field has not yet been left with.
bool runPending(const QDateTimeEdit& field) {
    return !field.property(runTypedProperty).toString().isEmpty();
}

/// Puts the date shown before the entry back and says why.
void refuse(QDateTimeEdit& field) {
    if (const QDateTime before = field.property(runBeforeProperty).toDateTime(); before.isValid()) {
        field.setDateTime(before);
    }
    endRun(field);
    showRefusal(field);
}

/// Digits only: no part in words, no day half, so a letter is never part of a date here.
bool numericForm(const QDateTimeEdit& field) {
    for (int i = 0; i < field.sectionCount(); ++i) {
        const auto part = field.sectionAt(i);
        if (part == QDateTimeEdit::AmPmSection ||
            (part == QDateTimeEdit::MonthSection &&
             field.displayFormat().contains(QLatin1String("MMM"))) ||
            (part == QDateTimeEdit::DaySection &&
             field.displayFormat().contains(QLatin1String("ddd")))) {
            return false;
        }
    }
    return true;
}

bool isTimePart(QDateTimeEdit::Section part) {
    return (part & QDateTimeEdit::TimeSections_Mask) != 0;
}

/// Where the parts a run typed from `from` can reach end. A run begun in the date of a date
/// and time field is a date: a diver types the day whole and the time apart, so the digits
/// past the year are a date typed from elsewhere in it, not an hour.
int runEnd(const QDateTimeEdit& field, int from) {
    int dateEnd = 0;
    while (dateEnd < field.sectionCount() && !isTimePart(field.sectionAt(dateEnd))) {
        ++dateEnd;
    }
    return from < dateEnd ? dateEnd : field.sectionCount();
}

/// The most digits a part takes; none for a part written in words (a month's name), which no
/// run of digits can fill.
std::optional<int> digitsOf(QDateTimeEdit::Section part, const QString& format) {
    switch (part) {
    case QDateTimeEdit::YearSection:
        return format.contains(QLatin1String("yyyy")) ? 4 : 2;
    case QDateTimeEdit::MonthSection:
        if (format.contains(QLatin1String("MMM"))) {
            return std::nullopt;
        }
        return 2;
    case QDateTimeEdit::DaySection:
        if (format.contains(QLatin1String("ddd"))) {
            return std::nullopt;
        }
        return 2;
    case QDateTimeEdit::HourSection:
    case QDateTimeEdit::MinuteSection:
    case QDateTimeEdit::SecondSection:
        return 2;
    case QDateTimeEdit::MSecSection:
        return 3;
    case QDateTimeEdit::AmPmSection:
        return 0;
    case QDateTimeEdit::NoSection:
    case QDateTimeEdit::TimeSections_Mask:
    case QDateTimeEdit::DateSections_Mask:
        return std::nullopt;
    }
    return std::nullopt;
}

/// How many digits the parts from `from` up to `end` can take; none when a part is in words.
std::optional<int> roomFrom(const QDateTimeEdit& field, int from, int end) {
    int room = 0;
    for (int i = from; i < end; ++i) {
        const auto digits = digitsOf(field.sectionAt(i), field.displayFormat());
        if (!digits) {
            return std::nullopt;
        }
        room += *digits;
    }
    return room;
}

/// The run's digits, one group for each stretch between the separators typed.
QStringList digitGroups(const QString& run) {
    QStringList parts;
    bool inPart = false;
    for (const QChar c : run) {
        if (isDigit(c)) {
            if (!inPart) {
                parts.append(QString());
            }
            parts.back().append(c);
        }
        inPart = isDigit(c);
    }
    return parts;
}

/// What a run typed from the first part gives once it has filled every part before `count` in
/// the shown order, the parts after it as shown; none while a part is still to come, when a
/// part is in words, a day half or a year of two digits (read by the field's own rule), or
/// when it names no day.
std::optional<QDateTime> wholeRun(const QDateTimeEdit& field, const QString& run, int count) {
    const QStringList parts = digitGroups(run);
    QStringList values;
    if (parts.size() == 1) {
        qsizetype at = 0;
        for (int i = 0; i < count; ++i) {
            const auto digits = digitsOf(field.sectionAt(i), field.displayFormat());
            if (!digits || *digits == 0) {
                return std::nullopt;
            }
            values.append(parts.front().mid(at, *digits));
            at += *digits;
        }
        if (at != parts.front().size()) {
            return std::nullopt;
        }
    } else if (parts.size() == count) {
        for (int i = 0; i < count; ++i) {
            const auto digits = digitsOf(field.sectionAt(i), field.displayFormat());
            if (!digits || *digits == 0 || parts[i].size() > *digits ||
                (i == count - 1 && parts[i].size() != *digits)) {
                return std::nullopt;
            }
        }
        values = parts;
    } else {
        return std::nullopt;
    }
    const QDateTime shown = field.dateTime();
    int year = shown.date().year();
    int month = shown.date().month();
    int day = shown.date().day();
    int hour = shown.time().hour();
    int minute = shown.time().minute();
    int second = shown.time().second();
    int msec = shown.time().msec();
    for (int i = 0; i < count; ++i) {
        const int value = values[i].toInt();
        switch (field.sectionAt(i)) {
        case QDateTimeEdit::YearSection:
            if (!field.displayFormat().contains(QLatin1String("yyyy"))) {
                return std::nullopt;
            }
            year = value;
            break;
        case QDateTimeEdit::MonthSection:
            month = value;
            break;
        case QDateTimeEdit::DaySection:
            day = value;
            break;
        case QDateTimeEdit::HourSection:
            hour = value;
            break;
        case QDateTimeEdit::MinuteSection:
            minute = value;
            break;
        case QDateTimeEdit::SecondSection:
            second = value;
            break;
        case QDateTimeEdit::MSecSection:
            msec = value;
            break;
        case QDateTimeEdit::AmPmSection:
        case QDateTimeEdit::NoSection:
        case QDateTimeEdit::TimeSections_Mask:
        case QDateTimeEdit::DateSections_Mask:
            return std::nullopt;
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    QDateTime whole = shown;
    whole.setDate(date);
    whole.setTime(time);
    return whole;
}

/// The entry typed so far, once the diver leaves it: the date it names, or the date shown
/// before it with the refusal when it names none (a part cut short, a day its month has not).
void finishRun(QDateTimeEdit& field) {
    const QString run = field.property(runTypedProperty).toString();
    const QDateTime before = field.property(runBeforeProperty).toDateTime();
    if (run.isEmpty() || !before.isValid()) {
        endRun(field);
        return;
    }
    const int from = field.property(runFromProperty).toInt();
    const auto read = detail::readDateRun(field, run, from, runEnd(field, from));
    if (read.unread) {
        endRun(field);
        return;
    }
    const auto finished = detail::finishedDateRun(field, read, before);
    if (!finished) {
        refuse(field);
        return;
    }
    if (field.dateTime() != *finished) {
        field.setDateTime(*finished);
    }
    endRun(field);
}

/// Keys that leave the entry: what was typed is then taken or refused.
bool leavesEntry(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
           key == Qt::Key_Enter;
}

} // namespace

bool DateTyping::typing(const QDateTimeEdit& field) {
    return field.hasFocus() && runPending(field);
}

bool DateTyping::typeRun(QDateTimeEdit& field, const QString& typed, int key) {
    if (replaying_) {
        return false;
    }
    const bool digit = typed.size() == 1 && isDigit(typed.front());
    const bool letter = typed.size() == 1 && typed.front().isLetter();
    const bool between = typed.size() == 1 && !digit && !letter && typed.front().isPrint();
    if (field.property(runRefusedProperty).toBool()) {
        // The rest of a refused entry ("-13-01" after "2026") would read as another date.
        if (digit || letter || between) {
            return true;
        }
        field.setProperty(runRefusedProperty, QVariant());
    }
    QString run = field.property(runTypedProperty).toString();
    if (letter && numericForm(field)) {
        // The field ignores it without a word; the diver is told, the date stays.
        const bool entry = !run.isEmpty();
        refuse(field);
        field.setProperty(runRefusedProperty, entry ? QVariant(true) : QVariant());
        return true;
    }
    if (!digit && !(between && !run.isEmpty())) {
        if (leavesEntry(key)) {
            finishRun(field);
        }
        endRun(field);
        return false;
    }
    if (run.isEmpty()) {
        field.setProperty(runBeforeProperty, field.dateTime());
        hideRefusal(field);
    }
    const int from =
        run.isEmpty() ? field.currentSectionIndex() : field.property(runFromProperty).toInt();
    run += typed;
    field.setProperty(runTypedProperty, run);
    field.setProperty(runFromProperty, from);
    const int end = runEnd(field, from);
    // No date in the shown form begins so, read from where the typing began or, as a whole
    // date typed from elsewhere, from the first part: the field's own typing would carry on
    // into another date (a year 6130, a 3 January for a 31 February).
    if (detail::readDateRun(field, run, from, end).bad &&
        (from <= 0 || detail::readDateRun(field, run, 0, runEnd(field, 0)).bad)) {
        refuse(field);
        field.setProperty(runRefusedProperty, true);
        return true;
    }
    const auto digits = std::count_if(run.begin(), run.end(), isDigit);
    const auto room = roomFrom(field, from, end);
    // The field's own typing checks each part against its range with the other parts as they
    // were: where the shown date is the earliest or latest it holds, a month typed before its
    // year may lie outside, and is refused, though the whole date typed is within. A run that
    // has filled every part from the first is that date and time, read here at once.
    if (from <= 0 || (room && digits > *room)) {
        if (const auto whole = wholeRun(field, run, end);
            whole && *whole >= field.minimumDateTime() && *whole <= field.maximumDateTime()) {
            field.setDateTime(*whole);
            // On to the time, as the field itself moves on from a full year.
            field.setSelectedSection(field.sectionAt(std::min(end, field.sectionCount() - 1)));
            endRun(field);
            return true;
        }
    }
    // More digits than the parts from where the cursor stood can take: the diver is typing the
    // whole date, in the shown order, from wherever the click happened to land. The field's own
    // typing then starts again from the first part with what was typed so far, so the date is
    // read as from its start; a part typed alone still changes that part only.
    if (from <= 0 || !room || digits <= *room) {
        return false;
    }
    field.setProperty(runFromProperty, 0);
    // The digits typed where the click landed went into the parts there, the time of a date
    // and time field too; the date is typed again over the parts as they were.
    if (const QDateTime before = field.property(runBeforeProperty).toDateTime(); before.isValid()) {
        field.setDateTime(before);
    }
    // Typed separators mark where each part ended; without them every part is typed whole and
    // the field moves on by itself. A separator typed into the field moves to the part after
    // the one the field has already moved on to, so each part is chosen here instead.
    const QStringList parts = digitGroups(run);
    replaying_ = true;
    for (int i = 0; i < parts.size() && i < end; ++i) {
        if (i == 0 || parts.size() > 1) {
            field.setSelectedSection(field.sectionAt(i));
        }
        for (const QChar c : parts[i]) {
            const int code = int{c.unicode()};
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&field, &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&field, &release);
        }
    }
    replaying_ = false;
    return true;
}

bool DateTyping::typeIntoOwner(QObject* watched, const QKeyEvent& key) {
    // The calendar a date field drops down is a popup window that the field owns. Its own
    // typing reads a date part by part against the day it shows and lands on the earliest day
    // it can hold; digits typed there go to the field instead, from its first part.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* popup = widget != nullptr ? widget->window() : nullptr;
    auto* field = popup != nullptr && (popup->windowFlags() & Qt::Popup) == Qt::Popup
                      ? qobject_cast<QDateTimeEdit*>(popup->parentWidget())
                      : nullptr;
    if (field == nullptr || !field->calendarPopup() || !field->isEnabled() || field->isReadOnly() ||
        (key.modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier || key.text().size() != 1 ||
        !isDigit(key.text().front())) {
        return false;
    }
    popup->hide();
    field->setFocus(Qt::PopupFocusReason);
    endRun(*field);
    field->setSelectedSection(field->sectionAt(0));
    QKeyEvent press(QEvent::KeyPress, key.key(), Qt::NoModifier, key.text());
    QCoreApplication::sendEvent(field, &press);
    return true;
}

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (typeIntoOwner(watched, *key)) {
            return true;
        }
        QDateTimeEdit* field = dateField(watched);
        if (field == nullptr || !field->isEnabled() || field->isReadOnly()) {
            return false;
        }
        if (key->matches(QKeySequence::Paste)) {
            endRun(*field);
            return pasteDate(*field);
        }
        if ((key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            if (typeDayHalf(*field, key->text())) {
                endRun(*field);
                return true;
            }
            return typeRun(*field, key->text(), key->key());
        }
        endRun(*field);
        return false;
    }
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress) {
        // Leaving the field, or a click that places the cursor anew, ends the entry. A refusal
        // it brings stays in sight until the field next changes: the date put back alone does
        // not tell the diver that what they typed was not taken.
        if (QDateTimeEdit* field = dateField(watched)) {
            finishRun(*field);
            field->setProperty(runRefusedProperty, QVariant());
        } else if (auto* typing = dateField(QApplication::focusWidget());
                   event->type() == QEvent::MouseButtonPress && typing != nullptr &&
                   runPending(*typing) && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->window() == typing->window()) {
            // A click elsewhere in the window that takes no focus leaves the entry too.
            finishRun(*typing);
            typing->setProperty(runRefusedProperty, QVariant());
        }
        return false;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide || type == QEvent::EnabledChange || type == QEvent::Move ||
        type == QEvent::Resize) {
        // The refusal goes with its field and follows it; a window or page hidden around the
        // field hides it too, and shows it again with the field.
        auto* field = qobject_cast<QDateTimeEdit*>(watched);
        auto* label = field != nullptr ? refusalOf(*field) : nullptr;
        if (label == nullptr || !label->isVisible()) {
            return false;
        }
        if ((type == QEvent::Hide && field->isHidden()) ||
            (type == QEvent::EnabledChange && !field->isEnabled())) {
            label->hide();
        } else if (type == QEvent::Move || type == QEvent::Resize) {
            placeRefusal(*field, *label);
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (QDateTimeEdit* field = dateField(watched)) {
            endRun(*field);
            field->setProperty(runRefusedProperty, QVariant());
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType()) {
        return false;
    }
    // The click lands on the field's own line edit; the field is its parent.
    auto* edit = qobject_cast<QDateTimeEdit*>(watched->parent());
    if (edit == nullptr || qobject_cast<QLineEdit*>(watched) == nullptr || !edit->isEnabled() ||
        edit->isReadOnly()) {
        return false;
    }
    // After the field has placed its cursor where the click was.
    QTimer::singleShot(0, edit, [field = QPointer<QDateTimeEdit>(edit)] {
        if (field && field->hasFocus()) {
            auto* line = field->findChild<QLineEdit*>();
            if (line == nullptr || !line->hasSelectedText()) {
                field->setSelectedSection(field->currentSection());
            }
        }
    });
    return false;
}

} // namespace trevanor
