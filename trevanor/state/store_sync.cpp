// The state's account server client: the published account, device-code sign-in, background
// exchanges and the partner cards.
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/promo_client.hpp"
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

using ostrakel::TextId;

namespace {

constexpr auto promoFreshFor = std::chrono::hours(6);

/// Sleeps in short slices so that a stop is seen at once.
bool pause(std::chrono::milliseconds length, const std::stop_token& a, const std::stop_token& b) {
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

void Store::startSync(std::shared_ptr<ostrakel::HttpClient> http,
                      std::shared_ptr<ostrakel::SecretStore> secrets) {
    netPool_.setMaxThreadCount(4);
    http_ = http ? std::move(http) : std::make_shared<ostrakel::CurlHttpClient>();
    if (!secrets) {
        secrets = ostrakel::SecretStores::forDesktop(dir_ / ostrakel::SyncClient::secretFileName);
    }
    sync_ = std::make_unique<ostrakel::SyncClient>(
        dir_ / "account.json", http_, std::move(secrets),
        ostrakel::SyncClientOptions{.isolated = isolated_, .stop = netStop_.get_token()});
    syncAccount_ = sync_->account();
}

void Store::publishSyncAccount() {
    syncAccount_ = sync_->account();
    publish(Field::syncAccount);
    emit syncAccountChanged();
}

void Store::inBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    QPointer<Store> self(this);
    netPool_.start([self, work = std::move(work), done = std::move(done)]() mutable {
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, error, done = std::move(done)] {
                if (self) {
                    done(error);
                }
            },
            Qt::QueuedConnection);
    });
}

void Store::syncDeviceLogin(DeviceProgress progress, std::function<void()> done,
                            std::stop_token stop) {
    syncBusy_ = true;
    publish(Field::syncBusy);
    QPointer<Store> self(this);
    const auto poll = timing_.devicePoll;
    auto client = sync_.get();
    const auto storeStop = netStop_.get_token();
    auto finish = [self, done = std::move(done)](std::exception_ptr error, bool cancelled) {
        if (!self) {
            return;
        }
        if (!cancelled) {
            if (error) {
                self->say(ostrakel::I18n::text(717, syncFailure(error)));
            } else {
                self->say(ostrakel::I18n::text(712, self->sync_->account().email.value_or("")));
                // Released before the follow-up so that its first sync can start at once.
                self->syncBusy_ = false;
                self->publish(Field::syncBusy);
                self->account_->afterSignIn();
            }
        }
        self->syncBusy_ = false;
        self->publish(Field::syncBusy);
        self->publishSyncAccount();
        if (done) {
            done();
        }
    };
    netPool_.start([self, client, progress = std::move(progress), finish = std::move(finish), stop,
                    storeStop, poll]() mutable {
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
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::seconds(start.expiresIn);
            bool confirmed = false;
            while (!confirmed && std::chrono::steady_clock::now() < deadline) {
                if (!pause(poll, stop, storeStop)) {
                    cancelled = true;
                    break;
                }
                try {
                    confirmed = client->devicePoll(start.deviceCode);
                } catch (const ostrakel::SyncError& failure) {
                    if (failure.kind() != ostrakel::SyncError::Kind::pending) {
                        throw;
                    }
                }
            }
            if (!cancelled && !client->account().isSignedIn()) {
                throw ostrakel::SyncError(ostrakel::SyncError::Kind::expired);
            }
        } catch (...) {
            error = std::current_exception();
        }
        cancelled = cancelled || stop.stop_requested() || storeStop.stop_requested();
        QMetaObject::invokeMethod(
            qApp, [finish = std::move(finish), error, cancelled] { finish(error, cancelled); },
            Qt::QueuedConnection);
    });
}

void Store::setPromos(std::vector<ostrakel::PromoCard> cards) {
    promos_ = std::move(cards);
    publish(Field::promos);
    emit promosChanged();
}

std::string Store::promoServer() const {
    const auto server = sync_->account().server;
    return server.empty() ? std::string(ostrakel::BuildInfo::defaultServer()) : server;
}

void Store::loadPromo() {
    if (isolated_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (promoLoadedOnce_ && kits_->language_ == promoKey_ && now - promoLoadedAt_ < promoFreshFor) {
        return;
    }
    promoKey_ = kits_->language_;
    promoLoadedAt_ = now;
    promoLoadedOnce_ = true;
    auto cards = std::make_shared<std::vector<ostrakel::PromoCard>>();
    auto http = http_;
    const auto server = promoServer();
    const auto language = kits_->language_;
    inBackground([cards, http, server,
                  language] { *cards = ostrakel::PromoClient::fetch(*http, server, language, 2); },
                 [this, cards, language](const std::exception_ptr&) {
                     // A load for another language has started since; its cards win.
                     if (promoKey_ == language) {
                         setPromos(std::move(*cards));
                     }
                 });
}

void Store::promoEvent(const std::string& id, const std::string& kind) {
    if (isolated_) {
        return;
    }
    auto http = http_;
    const auto server = promoServer();
    inBackground([http, server, id,
                  kind] { ostrakel::PromoClient::event(*http, server, id, kind, "linux"); },
                 [](const std::exception_ptr&) {});
}

} // namespace trevanor
