// The application's own worker threads, apart from the ones Qt keeps for itself.
#include "trevanor/platform/work_pool.hpp"

#include <QThread>

#include <algorithm>

namespace trevanor {

QThreadPool& workPool() {
    static QThreadPool pool;
    static const bool sized = [] {
        // Jobs wait for the calculations they start, so even one core gets a few threads.
        pool.setMaxThreadCount(std::max(QThread::idealThreadCount(), 4));
        return true;
    }();
    (void)sized;
    return pool;
}

} // namespace trevanor
