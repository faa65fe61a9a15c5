// A polite end of the session (SIGTERM, SIGINT, SIGHUP) ends the event loop; the state is saved as
// on a window close.
#include "trevanor/platform/termination_signals.hpp"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevanor {

namespace {

int signalPair[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: one byte to wake the event loop.
    [[maybe_unused]] const auto written = ::write(signalPair[0], &byte, 1);
}

} // namespace

void quitOnTerminationSignals() {
    if (signalPair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPair) != 0) {
        return;
    }
    for (const int fd : signalPair) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    auto* notifier =
        new QSocketNotifier(signalPair[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        while (::read(signalPair[1], &byte, 1) > 0) {
        }
        // exit, not quit: quit asks every window to close and one may refuse (a sheet with a
        // question), which would leave the session running until it is killed unsaved.
        // The state is saved on aboutToQuit either way.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace trevanor
