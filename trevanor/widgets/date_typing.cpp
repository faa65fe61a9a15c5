// Date and time fields take typed digits as every other field does.
#include "trevanor/widgets/date_typing.hpp"

#include "trevanor/texts/date_forms.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVariant>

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

} // namespace

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QDateTimeEdit* field = dateField(watched);
        if (field == nullptr || !field->isEnabled() || field->isReadOnly()) {
            return false;
        }
        if (key->matches(QKeySequence::Paste)) {
            return pasteDate(*field);
        }
        if ((key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            return typeDayHalf(*field, key->text());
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
