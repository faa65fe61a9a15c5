// The application's one model of the community atlas feed: the cache file, the last refresh's
// status line, the testers' switch and the rule that shows the community screens.
#pragma once

#include "ostrakel/community/atlas_feed_cache.hpp"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {
class Settings;
class SyncClient;
} // namespace ostrakel

namespace trevanor {

class OffMainRun;

/// Belongs to the main thread; `changed` follows every change of its fields. The cache is only
/// ever replaced whole by what a refresh's feed pull returns.
class AtlasCommunityModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::string_view cacheFileName = "atlas-cache.json";
    static constexpr std::string_view debugKey = "atlasCommunity.debugOn";
    static constexpr int pageLimit = 500;
    static constexpr int maxPages = 100;
    /// Larger cache files are not read: they start the copy afresh.
    static constexpr std::uintmax_t maxCacheBytes = 64u * 1024u * 1024u;

    struct Setup {
        std::filesystem::path dir; ///< the data folder
        ostrakel::Settings& defaults;
        bool isolated = false;    ///< the automated user-interface test build
        bool testerBuild = false; ///< a build handed to testers
        /// The client of a refresh while none is set; by default one on the data folder's
        /// "account.json" over curl and the desktop's secret store.
        std::function<std::shared_ptr<ostrakel::SyncClient>()> makeClient{};
    };

    /// Reads the cache file and the testers' switch; what cannot be read gives the empty
    /// cache and nothing is reported.
    explicit AtlasCommunityModel(Setup setup, QObject* parent = nullptr);
    ~AtlasCommunityModel() override;
    AtlasCommunityModel(const AtlasCommunityModel&) = delete;
    AtlasCommunityModel& operator=(const AtlasCommunityModel&) = delete;

    /// The application's instance; `install` must have made it.
    static AtlasCommunityModel& shared();
    /// Makes the application's instance once, at start-up; later calls return it unchanged.
    static AtlasCommunityModel& install(Setup setup);
    /// The application's instance, or none before `install` (screens built in tests).
    static AtlasCommunityModel* installed();

    const ostrakel::AtlasCache& cache() const { return cache_; }
    const std::optional<std::string>& note() const { return note_; }
    bool busy() const { return busy_; }
    bool debugOn() const { return debugOn_; }
    /// Written to the user defaults at once.
    void setDebugOn(bool on);
    const std::filesystem::path& file() const { return file_; }
    ostrakel::SyncClient* client() const { return client_; }
    /// The client refreshes use; it must outlive every refresh started while it is set.
    void setClient(ostrakel::SyncClient* client) { client_ = client; }

    /// Whether any community screen shows: the process switch, or the testers' switch in a
    /// tester or isolated test build.
    bool communityOn() const;
    /// A tester or isolated test build, where the testers' switch counts.
    bool testersBuild() const { return testerBuild_ || isolated_; }

    /// Pulls newer changes off the main thread and ends in `note`; returns at once while the
    /// community switch is off or a refresh runs. Never fails to its caller.
    void refresh();

signals:
    void changed();
    /// A refresh that started has finished and `note` holds its status.
    void refreshed();

private:
    void finish(std::optional<ostrakel::AtlasCache> kept, std::string note);
    void writeCache();

    ostrakel::Settings& defaults_;
    const std::filesystem::path dir_;
    const std::filesystem::path file_;
    const bool isolated_;
    const bool testerBuild_;
    std::function<std::shared_ptr<ostrakel::SyncClient>()> makeClient_;

    ostrakel::AtlasCache cache_;
    std::optional<std::string> note_;
    bool busy_ = false;
    bool debugOn_ = false;
    ostrakel::SyncClient* client_ = nullptr;

    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
};

} // namespace trevanor
