// The computer's location for the cave picker, from the desktop's positioning service.
#pragma once

#include "trevanor/places/vizu_picker.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace trevanor {

/// One position reading on request. `done` gets the position, or nothing when the source gave
/// up; it runs on the main thread, at most once per request.
class PositionSource {
public:
    using Done = std::function<void(std::optional<std::pair<double, double>>)>;
    virtual ~PositionSource() = default;
    /// False when the computer has no position source at all.
    virtual bool available() const = 0;
    virtual void requestOnce(Done done) = 0;
};

/// The desktop's positioning service (Qt Positioning); a minute at most per request.
std::unique_ptr<PositionSource> desktopPositionSource();

/// A locator over a position source: no source, or a failed reading, ends the request with the
/// catalogue's "no location" text.
class VizuPositionLocator : public VizuLocator {
    Q_OBJECT
public:
    explicit VizuPositionLocator(std::unique_ptr<PositionSource> source, QObject* parent = nullptr);
    void request() override;

private:
    std::unique_ptr<PositionSource> source_;
    int asked_ = 0;
};

} // namespace trevanor
