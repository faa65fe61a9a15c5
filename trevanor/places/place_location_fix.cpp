// One good position of the computer for recording an own place.
#include "trevanor/places/place_location_fix.hpp"

#include "ostrakel/places/public_sites.hpp"

#include <QDateTime>
#include <QGeoPositionInfoSource>

#include <cmath>

namespace trevanor {

namespace {

// Turns a stream of positions into one best reading. The feed wraps Qt's default position source
// and hands over each valid coordinate as a list of one; PlaceLocationFix filters these and keeps
// the most accurate until one is good enough, the timer fires or access is denied. These endings
// go through finish(), which stops the timer and the feed before it announces the new state.
// Readings count only while the state is waiting, so late ones change nothing.
class DesktopLocationFeed : public LocationFeed {
public:
    DesktopLocationFeed() : source_(QGeoPositionInfoSource::createDefaultSource(nullptr)) {
        if (source_) {
            source_->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        }
    }
    bool allowed() const override {
        return source_ && source_->error() != QGeoPositionInfoSource::AccessError;
    }
    void start(Readings readings, Failed failed) override {
        if (!source_) {
            failed(false);
            return;
        }
        // A feed can be started more than once; without this, each update would also reach the
        // callbacks of the earlier start.
        QObject::disconnect(source_.get(), nullptr, nullptr, nullptr);
        QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                         [readings](const QGeoPositionInfo& info) {
                             const auto c = info.coordinate();
                             // The accuracy starts as -1, unknown. If the source supplies none,
                             // PlaceLocationFix::readings() skips the reading.
                             LocationReading r{c.latitude(), c.longitude(), -1,
                                               info.timestamp().toMSecsSinceEpoch()};
                             if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)) {
                                 r.accuracyM = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
                             }
                             if (c.isValid()) {
                                 readings({r});
                             }
                         });
        QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                         [failed](QGeoPositionInfoSource::Error e) {
                             failed(e == QGeoPositionInfoSource::AccessError);
                         });
        source_->startUpdates();
    }
    void stop() override {
        if (source_) {
            source_->stopUpdates();
        }
    }

private:
    std::unique_ptr<QGeoPositionInfoSource> source_;
};

} // namespace

std::unique_ptr<LocationFeed> desktopLocationFeed() {
    return std::make_unique<DesktopLocationFeed>();
}

PlaceLocationFix::PlaceLocationFix(std::unique_ptr<LocationFeed> feed,
                                   std::function<std::int64_t()> clock, QObject* parent)
    : QObject(parent), feed_(std::move(feed)),
      clock_(clock ? std::move(clock)
                   : std::function<std::int64_t()>(ostrakel::PublicSites::nowMs)) {
    timer_.setSingleShot(true);
    timer_.setInterval(timeoutMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (state_ == State::waiting) {
            // A coarse reading is still accepted at the time-out: a best of 85 m ends as done, no
            // reading at all as failed.
            finish(best_ ? State::done : State::failed);
        }
    });
}

PlaceLocationFix::~PlaceLocationFix() {
    stop();
}

void PlaceLocationFix::start() {
    best_.reset();
    state_ = State::waiting;
    emit stateChanged(state_);
    if (!feed_ || !feed_->allowed()) {
        finish(State::denied);
        return;
    }
    timer_.start();
    feed_->start([this](const std::vector<LocationReading>& list) { readings(list); },
                 [this](bool denied) {
                     // Other errors leave the collection running until the time-out.
                     if (denied) {
                         finish(State::denied);
                     }
                 });
}

void PlaceLocationFix::stop() {
    timer_.stop();
    if (feed_) {
        feed_->stop();
    }
}

void PlaceLocationFix::finish(State state) {
    stop();
    state_ = state;
    emit stateChanged(state_);
}

void PlaceLocationFix::readings(const std::vector<LocationReading>& list) {
    if (state_ != State::waiting) {
        return;
    }
    const std::int64_t now = clock_();
    for (const auto& r : list) {
        // Written as a negated >= so that NaN, which fails every such comparison, is rejected
        // along with negative values.
        if (!(r.accuracyM >= 0) || !std::isfinite(r.latitude) || !std::isfinite(r.longitude)) {
            continue;
        }
        // A time stamp far off either way is not recent; the difference must not overflow.
        std::int64_t age = 0;
        // Both limits are exclusive: a reading 29,999 ms old passes and one of 30,000 ms does not,
        // and the same holds for stamps ahead of the clock.
        if (__builtin_sub_overflow(now, r.timeMs, &age) || age <= -maxAgeMs || age >= maxAgeMs) {
            continue;
        }
        if (!best_ || r.accuracyM < best_->accuracyM) {
            best_ = r;
        }
    }
    // Tested after the loop so that the whole list is compared first: accuracies of 18 and 6 in
    // one list end with 6, not 18.
    if (best_ && best_->accuracyM <= goodEnoughM) {
        finish(State::done);
    }
}

} // namespace trevanor
