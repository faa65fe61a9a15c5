// A delayed call owned by an object.
#include "trevanor/controls/call_later.hpp"

#include <QTimer>

namespace trevanor {

void callLater(QObject& owner, std::chrono::milliseconds delay, std::function<void()> call) {
    auto* timer = new QTimer(&owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &owner, [timer, call = std::move(call)] {
        timer->deleteLater();
        call();
    });
    timer->start(delay);
}

} // namespace trevanor
