// The application's one model of the community atlas feed: the cache file, the last refresh's
// status line, the testers' switch and the rule that shows the community screens.
#include "trevanor/atlas/atlas_community_model.hpp"

#include "ostrakel/community/atlas_feed_client.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/community/atlas_transport.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/secret_store.hpp"
#include "ostrakel/util/settings.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QStringDecoder>

#include <cassert>
#include <chrono>
#include <system_error>

namespace trevanor {

namespace {

/// Each request has its own 30 s time-out; this only bounds a pull that hangs regardless.
constexpr std::chrono::hours pullTimeout{2};

/// Owned by the application object, so it goes before the event loop's machinery does.
QPointer<AtlasCommunityModel>& instance() {
    static QPointer<AtlasCommunityModel> model;
    return model;
}

std::optional<std::string> readText(const std::filesystem::path& file) {
    std::optional<std::string> bytes;
    try {
        bytes = ostrakel::AtomicFile::read(file, AtlasCommunityModel::maxCacheBytes);
    } catch (const ostrakel::FileError&) {
        return std::nullopt;
    }
    if (!bytes) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())));
    if (utf8.hasError()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

AtlasCommunityModel::AtlasCommunityModel(Setup setup, QObject* parent)
    : QObject(parent), defaults_(setup.defaults), dir_(std::move(setup.dir)),
      file_(dir_ / cacheFileName), isolated_(setup.isolated), testerBuild_(setup.testerBuild),
      makeClient_(std::move(setup.makeClient)), run_(std::make_unique<OffMainRun>(pool_)) {
    pool_.setMaxThreadCount(1);
    const std::optional<std::string> text = readText(file_);
    cache_ =
        ostrakel::AtlasSync::read(text ? std::optional<std::string_view>(*text) : std::nullopt);
    debugOn_ = defaults_.boolValue(debugKey).value_or(false);
    if (!makeClient_) {
        makeClient_ = [dir = dir_, isolated = isolated_] {
            return std::make_shared<ostrakel::SyncClient>(
                dir / "account.json", std::make_shared<ostrakel::CurlHttpClient>(),
                ostrakel::SecretStores::forDesktop(dir / ostrakel::SyncClient::secretFileName),
                ostrakel::SyncClientOptions{.isolated = isolated});
        };
    }
}

AtlasCommunityModel::~AtlasCommunityModel() {
    run_->cancel();
    // A pull under way may still be using its client; it must end before the pool goes.
    pool_.waitForDone();
}

AtlasCommunityModel& AtlasCommunityModel::shared() {
    assert(instance() && "AtlasCommunityModel::install runs at start-up");
    return *instance();
}

AtlasCommunityModel* AtlasCommunityModel::installed() {
    return instance();
}

AtlasCommunityModel& AtlasCommunityModel::install(Setup setup) {
    if (!instance()) {
        auto* model = new AtlasCommunityModel(std::move(setup), QCoreApplication::instance());
        // The client a refresh borrows belongs to the state, which goes before the application
        // object: a pull under way must end first.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, model,
                         [model] {
                             model->run_->cancel();
                             model->pool_.waitForDone();
                         });
        instance() = model;
    }
    return *instance();
}

void AtlasCommunityModel::setDebugOn(bool on) {
    defaults_.setBool(debugKey, on);
    if (debugOn_ != on) {
        debugOn_ = on;
        emit changed();
    }
}

bool AtlasCommunityModel::communityOn() const {
    return ostrakel::AtlasCommunity::enabled() || ((testerBuild_ || isolated_) && debugOn_);
}

void AtlasCommunityModel::refresh() {
    if (!communityOn() || busy_) {
        return;
    }
    busy_ = true;
    emit changed();

    // A set client is the application's and outlives the pull; a made one lives with the job.
    std::shared_ptr<ostrakel::SyncClient> owned;
    ostrakel::SyncClient* client = client_;
    if (client == nullptr) {
        try {
            owned = makeClient_();
        } catch (const std::exception&) {
        }
        client = owned.get();
    }
    if (client == nullptr) {
        finish(std::nullopt, ostrakel::AtlasText::t("SYNC_OFFLINE", cache_.seq));
        return;
    }
    const ostrakel::AtlasCache start = cache_;
    run_->start(
        std::chrono::milliseconds(0), pullTimeout,
        [client, owned, start](const ostrakel::CancellationToken&) {
            ostrakel::SyncAtlasTransport transport(*client);
            return ostrakel::AtlasFeedClient(transport, pageLimit, maxPages).sync(start);
        },
        [this](ostrakel::AtlasFeedClient::Outcome outcome) {
            std::optional<ostrakel::AtlasCache> kept;
            if (outcome.changed()) {
                kept = std::move(outcome.cache);
            }
            const std::int64_t seq = kept ? kept->seq : cache_.seq;
            std::string line;
            if (!outcome.error) {
                line = ostrakel::AtlasText::t("SYNC_DONE", seq);
            } else if (*outcome.error == "unsupported_schema") {
                line = ostrakel::AtlasText::t("SYNC_UNSUPPORTED");
            } else {
                line = ostrakel::AtlasText::t("SYNC_ERROR", *outcome.error);
            }
            finish(std::move(kept), std::move(line));
        },
        [this](const std::exception_ptr&) {
            finish(std::nullopt, ostrakel::AtlasText::t("SYNC_OFFLINE", cache_.seq));
        });
}

void AtlasCommunityModel::finish(std::optional<ostrakel::AtlasCache> kept, std::string note) {
    if (kept) {
        cache_ = std::move(*kept);
        writeCache();
    }
    note_ = std::move(note);
    busy_ = false;
    emit changed();
    emit refreshed();
}

void AtlasCommunityModel::writeCache() {
    // The new cache stays in memory for this run when the file cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(dir_, ignored);
    try {
        ostrakel::AtomicFile::write(file_, cache_.toText());
    } catch (const ostrakel::FileError&) {
    }
}

} // namespace trevanor
