// The computer's location for the cave picker, from the desktop's positioning service.
#include "trevanor/places/vizu_position_locator.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace trevanor {

namespace {

// Turns a request for a position into at most one answer. The locator numbers its requests and
// hands the source a callback, which compares that number with the latest one before it calls
// deliver() or fail(), so an answer to an earlier request changes nothing. The source shares one
// callback between its two signals, and whichever signal comes first uses it up.
constexpr int locatorNoLocationText = 1890;
constexpr int requestTimeoutMs = 60'000;

class DesktopPositionSource : public PositionSource {
public:
    DesktopPositionSource() : source_(QGeoPositionInfoSource::createDefaultSource(nullptr)) {}

    bool available() const override { return source_ != nullptr; }

    void requestOnce(Done done) override {
        if (!source_) {
            done(std::nullopt);
            return;
        }
        // A newer request replaces the older one's answer.
        QObject::disconnect(source_.get(), nullptr, nullptr, nullptr);
        // Both signal handlers hold a copy of `finish`, so the callback sits behind a shared
        // pointer: emptied through one, it is empty for the other, and an error after a reading
        // does nothing.
        auto once = std::make_shared<Done>(std::move(done));
        const auto finish = [once](std::optional<std::pair<double, double>> at) {
            if (*once) {
                // Taken out and cleared before the call, so a signal raised while the callback
                // runs finds nothing left to call.
                auto call = std::move(*once);
                *once = nullptr;
                call(at);
            }
        };
        QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                         [finish](const QGeoPositionInfo& info) {
                             const auto c = info.coordinate();
                             if (!c.isValid() || !std::isfinite(c.latitude()) ||
                                 !std::isfinite(c.longitude())) {
                                 finish(std::nullopt);
                                 return;
                             }
                             finish(std::pair{c.latitude(), c.longitude()});
                         });
        QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                         [finish](QGeoPositionInfoSource::Error) { finish(std::nullopt); });
        source_->requestUpdate(requestTimeoutMs);
    }

private:
    std::unique_ptr<QGeoPositionInfoSource> source_;
};

} // namespace

std::unique_ptr<PositionSource> desktopPositionSource() {
    return std::make_unique<DesktopPositionSource>();
}

VizuPositionLocator::VizuPositionLocator(std::unique_ptr<PositionSource> source, QObject* parent)
    : VizuLocator(parent), source_(std::move(source)) {}

void VizuPositionLocator::request() {
    begin();
    const int asked = ++asked_;
    QPointer<VizuPositionLocator> self(this);
    if (!source_ || !source_->available()) {
        // Put off to the event loop, so request() returns before the failure is reported. With
        // `this` as context, the call is dropped if the locator is destroyed first.
        QTimer::singleShot(0, this, [this] { fail(ostrakel::I18n::text(locatorNoLocationText)); });
        return;
    }
    source_->requestOnce([self, asked](std::optional<std::pair<double, double>> at) {
        if (!self || asked != self->asked_) {
            return;
        }
        if (!at) {
            self->fail(ostrakel::I18n::text(locatorNoLocationText));
            return;
        }
        self->deliver(at->first, at->second);
    });
}

} // namespace trevanor
