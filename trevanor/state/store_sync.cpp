// The state's account server client: the published account and device-code sign-in.
#include "trevanor/state/store_sync.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/sync/sync_failure_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRunnable>

#include <thread>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Only the reference is kept here; the server client does not exist until startSync makes it, so
// client() and syncDeviceLogin need that call first.
StoreSync::StoreSync(Store& store) : store_(store) {}

// Defined here rather than in the header because the unique_ptr to AutoSyncDriver needs the
// complete type, which the header only declares.
StoreSync::~StoreSync() = default;

ostrakel::SyncClient& StoreSync::client() {
    return *store_.sync_;
}

using ostrakel::TextId;

namespace {

/// Sleeps in short slices so that a stop is seen at once.
bool pause(std::chrono::milliseconds length, const std::stop_token& a, const std::stop_token& b) {
    // The steady clock keeps the wait's length right when the system time is changed. With a
    // length of zero the loop is skipped and only the two tokens decide the result.
    const auto until = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < until) {
        if (a.stop_requested() || b.stop_requested()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !a.stop_requested() && !b.stop_requested();
}

} // namespace

void StoreSync::startSync(std::shared_ptr<ostrakel::HttpClient> http,
                          std::shared_ptr<ostrakel::SecretStore> secrets) {
    store_.netPool_.setMaxThreadCount(4);
    store_.http_ = http ? std::move(http) : std::make_shared<ostrakel::CurlHttpClient>();
    if (!secrets) {
        secrets =
            ostrakel::SecretStores::forDesktop(store_.dir_ / ostrakel::SyncClient::secretFileName);
    }
    // The client gets the token of netStop_, the same source that ends the sign-in wait below, so
    // one request reaches both.
    store_.sync_ = std::make_unique<ostrakel::SyncClient>(
        store_.dir_ / "account.json", store_.http_, std::move(secrets),
        ostrakel::SyncClientOptions{.isolated = store_.isolated_,
                                    .stop = store_.netStop_.get_token()});
    // The first copy is taken without an announcement; later changes go through
    // publishSyncAccount.
    syncAccount_ = store_.sync_->account();
}

void StoreSync::publishSyncAccount() {
    // The copy is renewed before the announcements, so whoever reads syncAccount() in response
    // sees the new account.
    syncAccount_ = store_.sync_->account();
    store_.publish(Field::syncAccount);
    emit store_.syncAccountChanged();
}

void StoreSync::syncDeviceLogin(DeviceProgress progress, std::function<void()> done,
                                std::stop_token stop) {
    syncBusy_ = true;
    store_.publish(Field::syncBusy);
    // Turns null when the Store is destroyed, so callbacks still queued at that point do nothing.
    QPointer<Store> self(&store_);
    const auto poll = store_.timing_.devicePoll;
    auto client = store_.sync_.get();
    const auto storeStop = store_.netStop_.get_token();
    // Runs on the main thread through the queued call at the end of the job. A cancelled sign-in
    // gives no message and no afterSignIn, but still clears the busy flag, publishes the account
    // and calls done.
    auto finish = [self, done = std::move(done)](std::exception_ptr error, bool cancelled) {
        if (!self) {
            return;
        }
        if (!cancelled) {
            if (error) {
                self->say(717, syncFailure(error));
            } else {
                self->say(712, self->sync_->account().email.value_or(""));
                // Released before the follow-up so that its first sync can start at once.
                self->sync().syncBusy_ = false;
                self->publish(Field::syncBusy);
                self->account_->afterSignIn();
            }
        }
        self->sync().syncBusy_ = false;
        self->publish(Field::syncBusy);
        self->sync().publishSyncAccount();
        if (done) {
            done();
        }
    };
    store_.netPool_.start([self, client, progress = std::move(progress), finish = std::move(finish),
                           stop, storeStop, poll]() mutable {
        std::exception_ptr error;
        bool cancelled = false;
        try {
            const auto start = client->deviceStart(std::string(StoreAccount::signInClientName));
            QMetaObject::invokeMethod(
                qApp,
                [self, progress, start] {
                    if (self && progress) {
                        progress(start.userCode, start.verificationURL);
                    }
                },
                Qt::QueuedConnection);
            // Counted from the moment the answer arrived: an expiresIn of 900 allows polling for
            // 900 seconds from here.
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::seconds(start.expiresIn);
            bool confirmed = false;
            while (!confirmed && std::chrono::steady_clock::now() < deadline) {
                // The wait comes before the request, so the first poll is one full interval after
                // the code was handed out.
                if (!pause(poll, stop, storeStop)) {
                    cancelled = true;
                    break;
                }
                try {
                    confirmed = client->devicePoll(start.deviceCode);
                } catch (const ostrakel::SyncError& failure) {
                    // Pending means the code is not confirmed yet, so the loop goes on; any other
                    // kind leaves through the outer catch and ends the sign-in.
                    if (failure.kind() != ostrakel::SyncError::Kind::pending) {
                        throw;
                    }
                }
            }
            // Reached after confirmation or after the deadline. Without a signed-in account it
            // throws into the catch below, so expiry is reported the same way as a network
            // failure.
            if (!cancelled && !client->account().isSignedIn()) {
                throw ostrakel::SyncError(ostrakel::SyncError::Kind::expired);
            }
        } catch (...) {
            error = std::current_exception();
        }
        // Checked again because a stop can arrive during a request and surface as an error; it
        // then counts as cancelled and the error is not shown.
        cancelled = cancelled || stop.stop_requested() || storeStop.stop_requested();
        QMetaObject::invokeMethod(
            qApp, [finish = std::move(finish), error, cancelled] { finish(error, cancelled); },
            Qt::QueuedConnection);
    });
}

} // namespace trevanor
