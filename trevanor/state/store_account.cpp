// The account operations of the state: sign-in, sign-out, deletion, the automatic sync switch
// and the question what becomes of the device's records when another account signs in.
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"

#include "trevanor/platform/url_opener.hpp"
#include "trevanor/state/store_internal.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_bases.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_extras.hpp"
#include "ostrakel/sync/sync_failure_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/settings.hpp"

#include <QString>
#include <QUrl>

namespace trevanor {

std::string syncFailure(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& failure) {
        return ostrakel::syncFailureText(failure);
    } catch (...) {
    }
    return {};
}

void Store::syncLogin(std::string email, std::string password, bool registering, std::string name,
                      std::function<void()> done) {
    if (syncBusy_) {
        if (done) {
            done();
        }
        return;
    }
    syncBusy_ = true;
    publish(Field::syncBusy);
    auto* client = sync_.get();
    inBackground(
        [client, email, password = std::move(password), registering, name = std::move(name)] {
            const std::string clientName(signInClientName);
            if (registering) {
                client->registerAccount(email, password, name, clientName);
            } else {
                client->login(email, password, clientName);
            }
        },
        [this, email, done = std::move(done)](const std::exception_ptr& error) {
            if (error) {
                say(ostrakel::I18n::text(717, syncFailure(error)));
                syncBusy_ = false;
                publish(Field::syncBusy);
            } else {
                say(ostrakel::I18n::text(712, sync_->account().email.value_or(email)));
                syncBusy_ = false;
                publish(Field::syncBusy);
                afterSignIn();
            }
            publishSyncAccount();
            if (done) {
                done();
            }
        });
}

void Store::syncWebLogin(DeviceProgress progress, std::function<void()> done,
                         std::stop_token stop) {
    QPointer<Store> self(this);
    syncDeviceLogin(
        [self, progress = std::move(progress)](const std::string& code, const std::string& url) {
            if (progress) {
                progress(code, url);
            }
            if (self) {
                self->openWebPage(url);
            }
        },
        std::move(done), std::move(stop));
}

void Store::openWebPage(const std::string& url) {
    if (webOpener_) {
        webOpener_(url);
        return;
    }
    openExternal(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void Store::afterSignIn() {
    if (sync_->switchedAccount() && hasLocalData()) {
        sync_->setPendingSwitchDecision(true);
        publishSyncAccount();
        showSwitchPrompt();
        return;
    }
    sync_->setPendingSwitchDecision(false);
    publishSyncAccount();
    syncNow(true);
}

void Store::syncSignOut() {
    autoSync().reset();
    setTesterAccount(false);
    sync_->signOut();
    publishSyncAccount();
    syncStatus_.clear();
    publish(Field::syncStatus);
}

void Store::syncDeleteAccount(std::function<void()> done) {
    auto* client = sync_.get();
    inBackground([client] { client->deleteAccount({}, {}, {}); },
                 [this, done = std::move(done)](const std::exception_ptr& error) {
                     if (error) {
                         say(ostrakel::I18n::text(568, syncFailure(error)));
                     } else {
                         autoSync().reset();
                         publishSyncAccount();
                         syncStatus_.clear();
                         publish(Field::syncStatus);
                         say(ostrakel::I18n::text(788));
                     }
                     if (done) {
                         done();
                     }
                 });
}

void Store::setSyncOnLaunch(bool on) {
    const bool stored = on && !isolated_;
    sync_->update([stored](ostrakel::SyncAccount& account) { account.syncOnLaunch = stored; });
    publishSyncAccount();
    if (on) {
        autoSync().foreground();
    } else {
        autoSync().stop();
    }
}

bool Store::hasLocalData() const {
    return !profile_.isEmpty() || !saved_.empty() || !log_.empty() || !sites_.empty() ||
           !centers_.empty() || !certifications_.empty() || !insurance_.empty() ||
           !equipment_.empty() || !vizuProfiles_.empty() || !tripBook_->isEmpty();
}

void Store::showSwitchPrompt() {
    const auto account = sync_->account();
    accountSwitchPrompt_ = ostrakel::I18n::text(
        810, account.previousEmail.value_or("\u2014"), saved_.size(), log_.size(), sites_.size(),
        certifications_.size(), insurance_.size(), account.email.value_or(""));
    publish(Field::accountSwitchPrompt);
}

void Store::dismissSwitchPrompt() {
    accountSwitchPrompt_.reset();
    publish(Field::accountSwitchPrompt);
}

void Store::resolveSwitchMerge() {
    dismissSwitchPrompt();
    sync_->setPendingSwitchDecision(false);
    publishSyncAccount();
    syncNow(true);
}

void Store::resolveSwitchWipe() {
    dismissSwitchPrompt();
    // Scans first, so no file of a removed record is left behind.
    removeAllScans();
    // The backdrop photos belong to the plans that go with the account.
    vizuBackdrops()->deleteEverything();
    setSaved({});
    log_.clear();
    diveProfiles_.clear();
    sites_.clear();
    centers_.clear();
    certifications_.clear();
    insurance_.clear();
    setEquipment({});
    profile_ = ostrakel::RecordSnapshot::Profile{};
    announce({Field::log, Field::diveProfiles, Field::sites, Field::centers, Field::certifications,
              Field::insurance, Field::profile});
    // The photos of the previous account's sites go with the sites.
    siteState_->pruneSitePhotos();
    // The sync keeps both tables in memory once read; the new account starts from none.
    syncExtras_.clear();
    syncBases_.clear();
    syncTablesLoaded_ = true;
    try {
        ostrakel::SyncExtras::save(*storage_, {});
    } catch (const std::exception& failure) {
        say(ostrakel::I18n::text(2, std::string(failure.what())));
        return;
    }
    try {
        ostrakel::SyncBases::save(*storage_, {});
    } catch (const std::exception&) {
        // Stale bases only make the next merge ask more; the wipe goes on.
    }
    setVizuProfiles({});
    setVizuProfileInUse(std::nullopt);
    persist();
    tripBook_->wipe();
    sync_->setPendingSwitchDecision(false);
    publishSyncAccount();
    say(ostrakel::I18n::text(813));
    syncNow(true);
}

void Store::hideSignInNudge() {
    signInNudgeHidden_ = true;
    defaults_.setBool("signInNudgeHidden", true);
    publish(Field::signInNudgeHidden);
}

} // namespace trevanor
