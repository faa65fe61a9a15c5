// Date and time fields take typed digits as every other field does.
#include "trevanor/widgets/date_typing.hpp"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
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

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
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
