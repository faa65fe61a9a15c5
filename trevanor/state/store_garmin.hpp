// Garmin Connect in the state: sign-in, taking over a stored sign-in, the manual and automatic
// imports of recent dives, and the download of their profiles.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/garmin_connect_client.hpp"
#include "ostrakel/util/date.hpp"

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {
class SecretStore;
} // namespace ostrakel

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its busy flag, account name and last
/// import time are announced as the state's `Field::garmin`, and imported dives go into the
/// state's log through the state's own saving.
class StoreGarmin : public QObject {
    Q_OBJECT
public:
    /// The client keeps its sign-in in "garmin.json" of the data folder; no secrets: the
    /// desktop's secret service.
    StoreGarmin(Store& store, std::shared_ptr<ostrakel::SecretStore> secrets,
                std::optional<ostrakel::GarminServices> services);
    ~StoreGarmin() override;
    StoreGarmin(const StoreGarmin&) = delete;
    StoreGarmin& operator=(const StoreGarmin&) = delete;

    /// The user-default key of the last successful import (seconds since 1970).
    static constexpr std::string_view lastImportKey = "garminLastImportAt";
    ostrakel::GarminConnectClient& client() { return *client_; }
    bool busy() const { return busy_; }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name);
    const std::optional<ostrakel::Date>& lastAutoImport() const { return lastAutoImport_; }
    /// The pending one-shot timer of the automatic import; inactive until the first run.
    const QTimer& timer() const { return timer_; }
    using LoginDone =
        std::function<void(std::optional<ostrakel::GarminConnectClient::LoginResult>)>;
    /// Signs in off the main thread (an empty code is no code); says catalogue text 565 with the
    /// name, or 568 with the failure; `done` gets the result, none on failure.
    void login(std::string email, std::string password, std::optional<std::string> mfaCode,
               LoginDone done = {});
    /// The sign-in another Garmin tool keeps in the home folder exists (never in the isolated
    /// build).
    bool hasLocalLogin() const;
    /// Takes over that sign-in; says 570 when there is none usable, 565 or 568.
    void adoptLocalLogin(std::function<void()> done = {});
    /// Fetches the newest `limit` dives, merges and saves them; says 582, 567 or 568.
    void importDives(int limit, std::function<void()> done = {});
    /// Runs an automatic import when due (or `force`), then sets the timer again; silent.
    void autoImport(bool force, std::function<void()> done = {});
    /// Downloads, one at a time off the main thread, the FIT files of those entries that come
    /// from a Garmin activity and have no profile, attaches the profiles and saves; a rate limit
    /// ends the run. Says 582 when signed out, else 902 with the numbers loaded, 0 and failed.
    void loadProfiles(std::vector<ostrakel::DiveLogEntry> entries, std::function<void()> done = {});
    /// The home token file of another Garmin tool.
    std::filesystem::path localTokenFile() const;

private:
    void setBusy(bool busy);
    void scheduleTimer();
    void markImported();
    /// Merges Garmin dives into the state's log, keeping the records of unchanged entries as
    /// they are; gives the numbers added and updated.
    std::pair<int, int> merge(const std::vector<ostrakel::GarminDive>& dives, bool always);

    Store& store_;
    std::unique_ptr<ostrakel::GarminConnectClient> client_;
    bool busy_ = false;
    std::optional<std::string> name_;
    std::optional<ostrakel::Date> lastAutoImport_;
    QTimer timer_;
};

} // namespace trevanor
