// The one Qt application object of a benchmark executable, made on first use: the benchmarks of
// one executable share a process, and a process holds a single application object.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

namespace bench_app {

namespace detail {
inline int argc = 1;
inline char name[] = "trevanor_bench";
inline char* argv[] = {name, nullptr};
} // namespace detail

/// Widgets on the offscreen platform. Left to the process's end: widgets of the last run may
/// still hold fonts then.
inline void widgets() {
    static auto* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(detail::argc, detail::argv);
    }();
    (void)application;
}

/// The state alone: an event loop without a display.
inline void core() {
    static auto* application = new QCoreApplication(detail::argc, detail::argv);
    (void)application;
}

} // namespace bench_app
