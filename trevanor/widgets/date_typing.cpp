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
#include <QPointer>
#include <QTimer>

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

} // namespace

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        QDateTimeEdit* field = dateField(watched);
        return field != nullptr && field->isEnabled() && !field->isReadOnly() && pasteDate(*field);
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
