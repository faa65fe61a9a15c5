// Runs a piece of work in a child process, so that its peak memory is measured apart from
// everything the benchmark process did before.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

namespace bench_child {

struct Measured {
    std::uintmax_t peakBytes = 0; ///< the child's peak resident memory
    double seconds = 0;           ///< what `body` itself took, as the child timed it
};

inline Measured run(const std::function<void()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) {
        std::abort();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        (void)!::write(ends[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(ends[1]);
    Measured measured;
    (void)!::read(ends[0], &measured.seconds, sizeof measured.seconds);
    ::close(ends[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    measured.peakBytes = static_cast<std::uintmax_t>(usage.ru_maxrss) * 1024u;
    return measured;
}

} // namespace bench_child
