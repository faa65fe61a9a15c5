// The application's own worker threads, apart from the ones Qt keeps for itself.
#pragma once

#include <QThreadPool>

namespace trevanor {

/// The pool for work started off the main thread that is not a screen's own. Qt splits large
/// image conversions and drawing over its global pool and waits for the pieces, so a job that
/// waits while it holds one of those threads (every calculation with a time-out does) can
/// leave a drawing, on any thread, waiting for ever: always so on a one-core machine, where
/// that pool has a single thread. Jobs of ours therefore never run there.
QThreadPool& workPool();

} // namespace trevanor
