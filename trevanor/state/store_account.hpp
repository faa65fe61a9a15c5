// The account operations of the state: sign-in, sign-out, deletion, the automatic sync switch,
// the question what becomes of the device's records when another account signs in, and the
// plan defaults that follow the account.
#pragma once

#include "ostrakel/docs/account_defaults.hpp"

#include <QObject>

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread. Its prompts and the sign-in invitation are
/// announced as the state's fields (`accountSwitchPrompt`, `signInNudgeHidden`,
/// `accountDefaultsChoice`, `accountDefaultsTransfer`); the exchanges run on the state's server
/// client and report through its message channel.
class StoreAccount : public QObject {
    Q_OBJECT
public:
    /// Reads whether the sign-in invitation was closed for good.
    explicit StoreAccount(Store& store);
    ~StoreAccount() override;
    StoreAccount(const StoreAccount&) = delete;
    StoreAccount& operator=(const StoreAccount&) = delete;

    /// The client name the server records for every sign-in of this application.
    static constexpr std::string_view signInClientName = "Trevanor Linux";
    /// Signs in by e-mail and password, or registers a new account with `name` when
    /// `registering`. Ignored while `syncBusy` (a sign-in or sync runs). Success and failure
    /// become the message; the password is neither kept nor logged. `done` follows on the main
    /// thread however it ended, unless the state is gone.
    void login(std::string email, std::string password, bool registering, std::string name,
               std::function<void()> done = {});
    using DeviceProgress = std::function<void(const std::string& userCode, const std::string& url)>;
    /// The state's `syncDeviceLogin` that also opens the page in the browser once the server
    /// gave it; only https pages (http to this machine) are opened.
    void webLogin(DeviceProgress progress, std::function<void()> done, std::stop_token stop = {});
    /// Forgets the account's tokens and sync state (server, sync switch and the e-mail as the
    /// previous one stay) and tells the server without waiting. Local records stay.
    void signOut();
    /// Deletes the server account; success and failure become the message. Local records stay.
    void deleteAccount(std::function<void()> done = {});
    /// The account's automatic sync switch; the isolated build always stores false.
    void setSyncOnLaunch(bool on);

    /// The question what becomes of the device's records after another account signed in;
    /// none while no question is shown.
    const std::optional<std::string>& switchPrompt() const { return switchPrompt_; }
    /// Closes the question without an answer: it stays pending and comes back at the next sync.
    void dismissSwitchPrompt();
    void showSwitchPrompt();
    /// Keeps the device's records and syncs them into the new account.
    void resolveSwitchMerge();
    /// Removes the synced records (and the scans of certifications and policies) from the
    /// device, then syncs in the new account's records. Stops with catalogue text 2 when the
    /// remembered server fields cannot be written.
    void resolveSwitchWipe();
    /// The device holds records worth asking about (imported dive profiles alone are not).
    bool hasLocalData() const;

    /// The home page's sign-in invitation was closed for good.
    bool signInNudgeHidden() const { return signInNudgeHidden_; }
    void hideSignInNudge();

    /// The pending question between the device's and the account's plan defaults.
    const auto& defaultsChoice() const { return defaultsChoice_; }
    /// The pending offer to send the device's plan defaults to an account that has none.
    const auto& defaultsTransfer() const { return defaultsTransfer_; }
    /// After a sync replaced the profile by the account's: takes the account's values over,
    /// asks, offers to send the device's, or only marks the account as settled.
    void defaultsPulled();
    /// Writes the device's plan defaults and unit system into the profile for the next sync,
    /// once the signed-in account is settled and nothing is being taken over or asked.
    void pushDefaults();
    /// The answer to the question; nothing without one pending.
    void answerDefaults(bool keepMine);
    /// The answer to the offer; nothing without one pending.
    void answerDefaultsTransfer(bool send);

private:
    friend class Store;
    friend class StoreSync;
    /// Asks about the device's records when another account signed in on it, else syncs.
    void afterSignIn();
    std::string defaultsWho() const;
    void markDefaultsMet(const std::string& who);
    void takeDefaults(const ostrakel::AccountDefaults::Adopted& values);

    Store& store_;
    std::optional<ostrakel::AccountDefaultsChoice> defaultsChoice_;
    std::optional<ostrakel::AccountDefaultsTransfer> defaultsTransfer_;
    /// Raised while account values are taken over, so the unit change does not send them back.
    bool defaultsAdopting_ = false;
    std::optional<std::string> switchPrompt_;
    bool signInNudgeHidden_ = false;
};

} // namespace trevanor
