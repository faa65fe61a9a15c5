// The check that nothing moves under the pointer: where the control under it stands on screen
// before an edit, and after the edit has shown its effects.
#pragma once

#include "tests/trevanor/support/wait_bounds.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>

namespace trevanor::tests {

/// Puts the pointer on `control`, runs `edit` (what the diver's click or key does), waits until
/// `shown` holds (the plate, notice or message the edit brings), lets the layouts run, and
/// fails `what` when the control is no longer where the pointer is.
inline bool staysStill(QWidget* control, const std::function<void()>& edit,
                       const std::function<bool()>& shown, const QString& what) {
    if (control == nullptr || !control->isVisible()) {
        qWarning() << what << ": no visible control";
        return false;
    }
    // The page stands as its own posted layouts leave it before the edit: a move they make is
    // not the edit's.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The pointer rests on the control, as before the diver's next click on it; what counts is
    // the innermost widget under it, the one the click would land on.
    QTest::mouseMove(control, control->rect().center());
    QWidget* const outer = control;
    if (auto* inner = outer->childAt(outer->rect().center())) {
        control = inner;
    }
    const QPoint centre = control->mapFrom(outer, outer->rect().center());
    const QPoint before = control->mapToGlobal(centre);
    edit();
    if (!QTest::qWaitFor(shown, workBoundMs)) {
        qWarning() << what << ": the edit never showed its effect";
        return false;
    }
    // Layout requests are posted events: once they have run the page stands as it will.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    if (!QPointer<QWidget>(control)) {
        return false;
    }
    const QPoint after = control->mapToGlobal(centre);
    if (after != before) {
        qWarning() << what << ": moved from" << before << "to" << after;
        return false;
    }
    return true;
}

} // namespace trevanor::tests
