// How long a test waits for what it started: far longer than success takes on a loaded machine,
// so only a fault reaches the bound. Every wait reads its bound here.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <QTimer>

#include "trevanor/platform/work_pool.hpp"
#include <QtTest>

#include <functional>

namespace trevanor::tests {

/// Work a test waits for: a plan, an import, a sync, text recognition. A failed `QTRY_*` waits
/// twice as long again before it reports, and all three stay under the framework's five-minute
/// watchdog of a test function.
inline constexpr int workBoundMs = 90'000;

/// Events until `ready` holds or `boundMs` passes; what `ready` says at the end. Between checks
/// the thread sleeps, so the workers it waits for get the cores.
inline bool waitUntil(const std::function<bool()>& ready, int boundMs = workBoundMs) {
    const QDeadlineTimer deadline(boundMs);
    while (!ready()) {
        if (deadline.hasExpired()) {
            return ready();
        }
        QTest::qWait(5);
    }
    return true;
}

/// Runs the layout and paint work that showing or changing a widget posted, so a picture taken
/// or a size read next sees the settled layout. Wrapped labels settle over a few passes; each
/// pass only runs what is already posted, so no pass depends on how fast the machine is.
inline void settleLayouts() {
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

/// Returns once a timer of `intervalMs` started now has fired. Timers fire in the order they fall
/// due, so every timer of a shorter interval that still runs has fired by then: a check that such
/// a timer no longer does anything (a stopped loop, a cancelled save) comes after this. Same kind
/// of timer as the ones it outwaits: precise, so neither is moved by coarse rounding.
inline bool timersFired(int intervalMs, int boundMs = workBoundMs) {
    QObject context;
    bool fired = false;
    QTimer::singleShot(intervalMs, Qt::PreciseTimer, &context, [&fired] { fired = true; });
    return waitUntil([&fired] { return fired; }, boundMs);
}

/// Waits for the work started on the application's work pool to end, then delivers what it posted
/// back: a check that nothing arrives late (into a closed screen, after a cancel) comes after this.
inline bool poolDrained(int boundMs = workBoundMs) {
    const bool done = trevanor::workPool().waitForDone(boundMs);
    settleLayouts();
    return done;
}

} // namespace trevanor::tests

// The framework's own five seconds for `QTRY_*` without a bound hold alone but not with other
// work on the same cores: every suite compiles this header in (the suites' precompiled header),
// so each of those waits has the work bound instead.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::trevanor::tests::workBoundMs)
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ::trevanor::tests::workBoundMs)
#define QTRY_COMPARE(expr, expected)                                                               \
    QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::trevanor::tests::workBoundMs)
