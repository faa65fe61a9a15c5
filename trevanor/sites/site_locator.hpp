// The computer's own position, once per request, for the distances of the dive sites screen.
#pragma once

#include "trevanor/places/vizu_position_locator.hpp"
#include "trevanor/state/said.hpp"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace trevanor {

/// A request keeps the last coordinate; a fix raises `fixCount` even at the same point. No
/// position source gives text 706, a source that gives up text 659.
class SiteLocator : public QObject {
    Q_OBJECT
public:
    explicit SiteLocator(std::unique_ptr<PositionSource> source, QObject* parent = nullptr);

    const std::optional<std::pair<double, double>>& coordinate() const { return coordinate_; }
    int fixCount() const { return fixCount_; }
    bool busy() const { return busy_; }
    const std::optional<std::string>& error() const { return error_; }
    /// The last failure as what it says, for a notice that follows the language.
    const Said& failure() const { return failure_; }

    void request();

signals:
    void fixed();
    void failed(const QString& text);
    void busyChanged(bool busy);

private:
    std::unique_ptr<PositionSource> source_;
    std::optional<std::pair<double, double>> coordinate_;
    int fixCount_ = 0;
    bool busy_ = false;
    std::optional<std::string> error_;
    Said failure_;
    int asked_ = 0;
};

} // namespace trevanor
