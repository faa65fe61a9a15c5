// One call for a run of requests.
#include "trevanor/controls/soon_call.hpp"

#include <QTimer>

namespace trevanor {

SoonCall::SoonCall(QObject* owner, std::function<void()> call)
    : owner_(owner), call_(std::move(call)) {}

void SoonCall::request() {
    if (pending_) {
        return;
    }
    pending_ = true;
    QTimer::singleShot(0, owner_, [this] {
        pending_ = false;
        call_();
    });
}

} // namespace trevanor
