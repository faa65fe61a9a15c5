// One call on the next turn of the event loop for any number of requests before it.
#pragma once

#include <functional>

class QObject;

namespace trevanor {

/// The state announces many fields in a row; one rebuild serves them all. `call` runs on
/// `owner`'s thread, never after `owner` has gone.
class SoonCall {
public:
    SoonCall(QObject* owner, std::function<void()> call);
    /// Asks for the call; a request while one waits is the same request.
    void request();

private:
    QObject* owner_;
    std::function<void()> call_;
    bool pending_ = false;
};

} // namespace trevanor
