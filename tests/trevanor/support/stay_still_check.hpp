// The check that nothing moves under the pointer: where the control under it stands on screen
// before an edit, and after the edit has shown its effects.
#pragma once

#include "tests/trevanor/support/wait_bounds.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace trevanor::tests {

/// Where `widget` stands in its window: the names from the window down to it, an unnamed
/// widget by its class, so two controls that share a name are told apart in a failure.
inline QString objectPath(const QWidget* widget) {
    QStringList names;
    for (const QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        names.prepend(up->objectName().isEmpty()
                          ? QStringLiteral("<%1>").arg(QLatin1String(up->metaObject()->className()))
                          : up->objectName());
        if (up->isWindow()) {
            break;
        }
    }
    return names.join(QLatin1Char('/'));
}

/// The one visible `W` named `name` under `root`, or nothing. Several (a check could then
/// measure the wrong one) fail the test, naming each by its object path: the controls must be
/// named apart.
template <class W = QWidget> W* uniqueShown(const QWidget& root, const QString& name) {
    QList<W*> shown;
    for (W* each : root.findChildren<W*>(name)) {
        if (each->isVisible()) {
            shown << each;
        }
    }
    if (shown.size() == 1) {
        return shown.front();
    }
    if (shown.isEmpty()) {
        return nullptr;
    }
    QStringList paths;
    for (const W* each : shown) {
        paths << objectPath(each);
    }
    const QByteArray said = QStringLiteral("%1 visible controls named %2: %3")
                                .arg(shown.size())
                                .arg(name, paths.join(QStringLiteral(", ")))
                                .toUtf8();
    QTest::qFail(said.constData(), __FILE__, __LINE__);
    return nullptr;
}

/// Puts the pointer on `control`, runs `edit` (what the diver's click or key does), waits until
/// `shown` holds (the plate, notice or message the edit brings), lets the layouts run, and
/// fails `what` when the control is no longer where the pointer is. A control the edit builds
/// anew in its place (a row redrawn, a view swapped) is the one `successor` finds: it must
/// stand where the old one stood and lie under the pointer. Without it a control gone counts
/// as moved.
inline bool staysStill(QWidget* control, const std::function<void()>& edit,
                       const std::function<bool()>& shown, const QString& what,
                       const std::function<QWidget*()>& successor = {}) {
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
    const QPoint corner = control->mapToGlobal(QPoint(0, 0));
    const QPointer<QWidget> kept(control);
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
    if (kept && (kept->isVisible() || !successor)) {
        const QPoint after = kept->mapToGlobal(centre);
        if (after != before) {
            qWarning() << what << ": moved from" << before << "to" << after;
            return false;
        }
        return true;
    }
    QWidget* const now = successor ? successor() : nullptr;
    if (now == nullptr) {
        qWarning() << what << ": the control is gone";
        return false;
    }
    const QPoint at = now->mapToGlobal(QPoint(0, 0));
    if (at != corner || !now->rect().contains(now->mapFromGlobal(before))) {
        qWarning() << what << ": stood at" << corner << "under the pointer at" << before
                   << "; now at" << at << "sized" << now->size();
        return false;
    }
    return true;
}

} // namespace trevanor::tests
