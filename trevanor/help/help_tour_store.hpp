// Which coach tours were seen, kept in the user's defaults for the whole process.
#pragma once

#include "ostrakel/help/help_tours.hpp"

#include <QObject>

#include <string_view>

namespace ostrakel {
class LaunchEnvironment;
class Settings;
} // namespace ostrakel

namespace trevanor {

/// Every member works on the defaults it is given; the notice goes out on one shared object so
/// that every screen showing a tour hears a reset or skip made anywhere.
class HelpTourStore : public QObject {
    Q_OBJECT
public:
    static constexpr std::string_view coachKey = ostrakel::HelpTours::coachKey;

    /// The object that sends `resetNote`; lives as long as the process.
    static HelpTourStore& notices();

    /// Tours are never shown: decided once per process from the launch environment.
    static bool suppressed();
    /// The decision for a given environment, for tests.
    static bool suppressedBy(const ostrakel::LaunchEnvironment& env);

    /// The stored set; the first read of the process honours the launch reset switch.
    static ostrakel::HelpTours::Seen seen(ostrakel::Settings& defaults);
    static void markSeen(ostrakel::Settings& defaults, std::string_view id);
    /// Every tour of the help content seen, and the cave board coach too.
    static void skipAll(ostrakel::Settings& defaults);
    /// Every tour, and the cave board coach, shows again.
    static void reset(ostrakel::Settings& defaults);

    /// The launch reset switch applied to `defaults` when `env` asks for it; once per process
    /// through `seen`, any number of times here.
    static void applyLaunchReset(ostrakel::Settings& defaults,
                                 const ostrakel::LaunchEnvironment& env);

signals:
    void resetNote();

private:
    HelpTourStore() = default;
};

} // namespace trevanor
