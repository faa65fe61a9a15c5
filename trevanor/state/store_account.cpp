// The account operations of the state: sign-in, sign-out, deletion, the automatic sync switch
// and the question what becomes of the device's records when another account signs in.
#include "trevanor/state/store_account.hpp"

#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"

#include "trevanor/platform/url_opener.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_scans.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/store_wizard.hpp"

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

// Rethrows the stored exception to get its type back, since an exception_ptr cannot be read
// directly. A null pointer, or something thrown that is not a std::exception, gives an empty
// string.
std::string syncFailureNow(const std::exception_ptr& error) {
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

// Hands over the function itself instead of a finished string, so the failure can be worded when
// the message is read, in the language then in use.
Said syncFailure(const std::exception_ptr& error) {
    return Said::failure(error, &syncFailureNow);
}

StoreAccount::StoreAccount(Store& store) : store_(store) {
    // A setting that was never written counts as not hidden.
    signInNudgeHidden_ = store_.defaults_.boolValue("signInNudgeHidden").value_or(false);
}

StoreAccount::~StoreAccount() = default;

// Raises the busy flag on the calling thread, runs the exchange through inBackground and lowers
// the flag in the completion, on success and failure alike. The completion runs only while the
// state lives, so done is not called once the store is gone.
void StoreAccount::login(std::string email, std::string password, bool registering,
                         std::string name, std::function<void()> done) {
    // While another exchange is running this attempt is dropped without a message, yet done still
    // runs so that a waiting caller is released.
    if (store_.sync().syncBusy()) {
        if (done) {
            done();
        }
        return;
    }
    store_.sync().syncBusy_ = true;
    store_.publish(Store::Field::syncBusy);
    auto* client = store_.sync_.get();
    // The worker gets the client pointer and its own copies of the inputs, and touches no store
    // field. The email is copied because the completion needs it too; the password is moved into
    // the worker alone.
    store_.inBackground(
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
                store_.say(717, syncFailure(error));
                store_.sync().syncBusy_ = false;
                store_.publish(Store::Field::syncBusy);
            } else {
                // The address held by the account is preferred; the typed one is used only when
                // the account has none.
                store_.say(712, store_.sync_->account().email.value_or(email));
                // Lowered before afterSignIn, which may start a sync at once, so the login's own
                // flag is no longer up by then.
                store_.sync().syncBusy_ = false;
                store_.publish(Store::Field::syncBusy);
                afterSignIn();
            }
            // Runs after a failed attempt as well, so observers see the account as it stands
            // either way.
            store_.sync().publishSyncAccount();
            if (done) {
                done();
            }
        });
}

void StoreAccount::webLogin(DeviceProgress progress, std::function<void()> done,
                            std::stop_token stop) {
    QPointer<Store> self(&store_);
    // The callback may be called after the store is destroyed. QPointer then reads as null:
    // progress still gets the code and address, but no page is opened.
    store_.sync().syncDeviceLogin(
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
    // Strict mode makes a malformed address an invalid QUrl instead of letting Qt repair it into a
    // different one.
    openExternal(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

// Decides whether syncing may begin. With another account and records on the device, it marks the
// decision as pending, shows the question and returns without a sync; resolveSwitchMerge or
// resolveSwitchWipe carries on from there. With the same account, or an empty device, it syncs at
// once.
void StoreAccount::afterSignIn() {
    if (store_.sync_->switchedAccount() && hasLocalData()) {
        store_.sync_->setPendingSwitchDecision(true);
        store_.sync().publishSyncAccount();
        showSwitchPrompt();
        return;
    }
    store_.sync_->setPendingSwitchDecision(false);
    store_.sync().publishSyncAccount();
    store_.sync().syncNow(true);
}

// Resets the automatic sync before the client signs out. The record collections are not cleared
// here, which is why a later sign-in checks hasLocalData.
void StoreAccount::signOut() {
    store_.sync().autoSync().reset();
    store_.kits().setTesterAccount(false);
    store_.sync_->signOut();
    store_.sync().publishSyncAccount();
    store_.sync().syncStatus_ = {};
    store_.publish(Store::Field::syncStatus);
}

void StoreAccount::deleteAccount(std::function<void()> done) {
    auto* client = store_.sync_.get();
    // Only the client is used on the worker; everything that touches the store waits for the
    // completion. On failure the sync state stays as it was and only the message appears.
    store_.inBackground([client] { client->deleteAccount({}, {}, {}); },
                        [this, done = std::move(done)](const std::exception_ptr& error) {
                            if (error) {
                                store_.say(568, syncFailure(error));
                            } else {
                                store_.sync().autoSync().reset();
                                store_.sync().publishSyncAccount();
                                store_.sync().syncStatus_ = {};
                                store_.publish(Store::Field::syncStatus);
                                store_.say(788);
                            }
                            if (done) {
                                done();
                            }
                        });
}

void StoreAccount::setSyncOnLaunch(bool on) {
    // In the isolated build the switch is stored as off even when on was asked for.
    const bool stored = on && !store_.isolated_;
    store_.sync_->update(
        [stored](ostrakel::SyncAccount& account) { account.syncOnLaunch = stored; });
    store_.sync().publishSyncAccount();
    if (on) {
        store_.sync().autoSync().foreground();
    } else {
        store_.sync().autoSync().stop();
    }
}

// One non-empty collection is enough. The open plan alone does not count.
bool StoreAccount::hasLocalData() const {
    return !store_.profile_.isEmpty() || !store_.saved_.empty() || !store_.log_.empty() ||
           !store_.sites_.empty() || !store_.centers_.empty() || !store_.certifications_.empty() ||
           !store_.insurance_.empty() || !store_.equipment_.empty() ||
           !store_.vizuProfiles_.empty() || !store_.trips().tripBook_->isEmpty();
}

// The counts are fixed when the text is built. They cover five of the collections hasLocalData
// checks, so a device holding only two centres still asks, with every count at 0.
void StoreAccount::showSwitchPrompt() {
    const auto account = store_.sync_->account();
    switchPrompt_ = ostrakel::I18n::text(810, account.previousEmail.value_or("\u2014"),
                                         store_.saved_.size(), store_.log_.size(),
                                         store_.sites_.size(), store_.certifications_.size(),
                                         store_.insurance_.size(), account.email.value_or(""));
    store_.publish(Store::Field::accountSwitchPrompt);
}

// Removes only the question. The pending decision stays set until one of the resolve methods
// clears it.
void StoreAccount::dismissSwitchPrompt() {
    switchPrompt_.reset();
    store_.publish(Store::Field::accountSwitchPrompt);
}

// Keeps every record on the device and lets the sync combine them with the new account's.
void StoreAccount::resolveSwitchMerge() {
    dismissSwitchPrompt();
    store_.sync_->setPendingSwitchDecision(false);
    store_.sync().publishSyncAccount();
    store_.sync().syncNow(true);
}

void StoreAccount::resolveSwitchWipe() {
    dismissSwitchPrompt();
    // Scans first, so no file of a removed record is left behind.
    store_.scans().removeAllScans();
    // The backdrop photos belong to the plans that go with the account.
    store_.wizard().vizuBackdrops()->deleteEverything();
    // Plans and kits are emptied through their setters, which announce themselves. The fields
    // cleared directly below need the explicit announce, made once all of them are empty so that
    // no listener sees a half-cleared set.
    store_.plans().setSaved({});
    store_.log_.clear();
    store_.diveProfiles_.clear();
    store_.sites_.clear();
    store_.centers_.clear();
    store_.certifications_.clear();
    store_.insurance_.clear();
    store_.kits().setEquipment({});
    store_.profile_ = ostrakel::RecordSnapshot::Profile{};
    store_.announce({Store::Field::log, Store::Field::diveProfiles, Store::Field::sites,
                     Store::Field::centers, Store::Field::certifications, Store::Field::insurance,
                     Store::Field::profile});
    // The photos of the previous account's sites go with the sites.
    store_.siteState_->pruneSitePhotos();
    // The sync keeps both tables in memory once read; the new account starts from none.
    store_.sync().syncExtras_.clear();
    store_.sync().syncBases_.clear();
    // Counts the cleared tables as already read, so the previous account's tables are not loaded
    // from disk over them.
    store_.sync().syncTablesLoaded_ = true;
    try {
        ostrakel::SyncExtras::save(*store_.storage_, {});
    } catch (const std::exception& failure) {
        store_.say(2, std::string(failure.what()));
        // Leaves before persist and syncNow, with the switch decision still pending.
        return;
    }
    try {
        ostrakel::SyncBases::save(*store_.storage_, {});
    } catch (const std::exception&) {
        // Stale bases only make the next merge ask more; the wipe goes on.
    }
    store_.caves().setVizuProfiles({});
    store_.caves().setVizuProfileInUse(std::nullopt);
    // Comes after the last record collection is emptied, so the files are written in their cleared
    // state before the sync starts.
    store_.persist();
    store_.trips().tripBook_->wipe();
    // Cleared only once the wipe has run through, just ahead of the sync that depends on it.
    store_.sync_->setPendingSwitchDecision(false);
    store_.sync().publishSyncAccount();
    store_.say(813);
    store_.sync().syncNow(true);
}

// Written to the settings as well, so the constructor finds it at the next start.
void StoreAccount::hideSignInNudge() {
    signInNudgeHidden_ = true;
    store_.defaults_.setBool("signInNudgeHidden", true);
    store_.publish(Store::Field::signInNudgeHidden);
}

} // namespace trevanor
