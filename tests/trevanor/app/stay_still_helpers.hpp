// Helpers shared by the keep-still test files: typing as the diver does, scrolling to a
// widget, letting posted layouts run.
#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

namespace trevanor::tests::stay_still_helpers {

/// Types `typed` into `edit` as the diver does: focus, select all, the keys, Return.
inline void typeInto(QLineEdit* edit, const QString& typed) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// Scrolls `widget` to the middle of the scroll area it lies in, if any, as a diver working
/// down a long page has it.
inline void toMiddle(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget, 0, scroll->viewport()->height() / 2);
            break;
        }
    }
    QCoreApplication::processEvents();
}

/// Lets the posted layouts run, so the page stands as the diver sees it.
inline void settlePostedLayouts() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace trevanor::tests::stay_still_helpers
