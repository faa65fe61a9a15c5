// Where the place search boxes run their work.
#include "trevanor/places/place_runner.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace trevanor {

namespace {

// Runs delayed calls and results on the main thread and lookups on a small pool. The main-thread
// work meets in relay_, an object moved to that thread: timers are its children and queued calls
// are posted to it. A lookup returns a function, which toMain() then runs there.
class QtPlaceRunner : public ostrakel::PlaceSearchModel::Runner {
public:
    QtPlaceRunner() { relay_.moveToThread(QCoreApplication::instance()->thread()); }

    class Pause : public Timer {
    public:
        explicit Pause(QTimer* timer) : timer_(timer) {}
        // Dropping the handle cancels the pause, so the caller must hold it for as long as the
        // call is wanted.
        ~Pause() override { cancel(); }
        void cancel() override {
            if (timer_) {
                timer_->stop();
                timer_->deleteLater();
                // Makes a second cancel(), such as the destructor's, do nothing.
                timer_ = nullptr;
            }
        }

    private:
        QTimer* timer_;
    };

    std::unique_ptr<Timer> after(std::int64_t ms, std::function<void()> fn) override {
        auto* timer = new QTimer(&relay_);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &relay_, std::move(fn));
        // Capped at one minute, so 90,000 ms waits 60,000; this also keeps large values within
        // int.
        timer->start(static_cast<int>(std::min<std::int64_t>(ms, 60'000)));
        return std::make_unique<Pause>(timer);
    }

    void offMain(std::function<std::function<void()>()> work) override {
        placePool().start([this, work = std::move(work)] { toMain(work()); });
    }

    void toMain(std::function<void()> fn) override {
        QMetaObject::invokeMethod(&relay_, std::move(fn), Qt::QueuedConnection);
    }

private:
    QObject relay_;
};

} // namespace

QThreadPool& placePool() {
    static auto* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(4);
        return made;
    }();
    return *pool;
}

ostrakel::PlaceSearchModel::Runner& placeRunner() {
    // Never destroyed: lookups still running at exit must find it.
    static auto* runner = new QtPlaceRunner;
    return *runner;
}

} // namespace trevanor
