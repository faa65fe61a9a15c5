// Sign-in, tokens, sign-out, terms acceptance and the account switch of the account server
// client.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/sync_client_internal.hpp"
#include "ostrakel/sync/sync_engine.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/sync_coding.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Signs accounts in and out, keeps the access token fresh and tells whether the account has
// changed. Each successful sign-in or renewal ends in adopt, which stores the tokens under lock_
// and then persists them. Authenticated calls go through refreshIfNeeded, where refreshMutex_ lets
// one renewal run at a time. That mutex is taken before lock_, and lock_ is not held during the
// network exchange. previousEmail outlives a sign-out, so a later sign-in with another email can
// be recognised.
bool sameEmail(const std::string& a, const std::string& b) {
    return lowerCased(a) == lowerCased(b);
}

// The stored expiry already has the safety margin taken off, so a plain comparison with the
// current time is enough.
bool holdsValidToken(const SyncAccount& account, Date now) {
    return account.accessToken && account.accessExpiresAt && *account.accessExpiresAt > now;
}

} // namespace

// With replacing set, the reply is stored only if that refresh token is still the current one;
// otherwise nothing changes and the result is false.
bool SyncClient::adopt(const TokenResponse& reply, const std::optional<std::string>& replacing) {
    {
        const std::lock_guard guard(lock_);
        // An account signed out meanwhile has no refresh token, which also differs from replacing,
        // so a late renewal cannot sign the user back in.
        if (replacing && account_.refreshToken != replacing) {
            return false;
        }
        // This has to run before the new email is stored below. After a sign-out there is no
        // current email, and the previousEmail kept by signOut stays as it is.
        if (account_.email && !sameEmail(*account_.email, reply.user.email)) {
            account_.previousEmail = account_.email;
        }
        account_.accessToken = reply.accessToken;
        account_.refreshToken = reply.refreshToken;
        // A token granted for 3600 seconds counts as expired tokenMarginSeconds before that, so it
        // is renewed before the server would refuse it.
        account_.accessExpiresAt = Date{options_.now().secondsSince2001 +
                                        static_cast<double>(reply.expiresIn) - tokenMarginSeconds};
        account_.email = reply.user.email;
        account_.name = reply.user.name;
        // A reply without a terms version leaves the stored one alone.
        if (reply.user.termsVersion) {
            account_.termsVersion = reply.user.termsVersion;
        }
    }
    persist();
    return true;
}

void SyncClient::login(const std::string& email, const std::string& password,
                       const std::string& client) {
    adopt(SyncReplies::tokenResponse(postBody(
        "/v1/auth/login", {{"client", client}, {"email", email}, {"password", password}}, false)));
}

void SyncClient::registerAccount(const std::string& email, const std::string& password,
                                 const std::string& name, const std::string& client) {
    adopt(SyncReplies::tokenResponse(postBody(
        "/v1/auth/register",
        {{"client", client}, {"email", email}, {"name", name}, {"password", password}}, false)));
}

void SyncClient::loginWithApple(const std::string& identityToken, const std::string& name,
                                const std::string& client) {
    adopt(SyncReplies::tokenResponse(postBody(
        "/v1/auth/apple", {{"client", client}, {"name", name}, {"token", identityToken}}, false)));
}

DeviceStart SyncClient::deviceStart(const std::string& client) {
    return SyncReplies::deviceStart(postBody("/v1/auth/device/start", {{"client", client}}, false));
}

// Makes one attempt: true means signed in, a pending error means the caller should poll again
// later, and an expired error means this device code is finished.
bool SyncClient::devicePoll(const std::string& deviceCode) {
    HttpRequest r = request("POST", "/v1/auth/device/token", false);
    r.setHeader("Content-Type", "application/json");
    r.body = SyncCoding::encode(nlohmann::json{{"device_code", deviceCode}});
    HttpReply reply = exchange(r);
    if (reply.status == 200) {
        adopt(SyncReplies::tokenResponse(reply.body));
        return true;
    }
    if (reply.status == 428) {
        throw SyncError(SyncError::Kind::pending);
    }
    std::string text = detail(reply.body);
    // Both the status and the text must match; a 400 with another text is passed on as a plain
    // HTTP error.
    if (reply.status == 400 && text == "expired_token") {
        throw SyncError(SyncError::Kind::expired);
    }
    throw SyncError::http(reply.status, std::move(text));
}

void SyncClient::refreshIfNeeded() {
    // Decides under lock_ and copies what the renewal needs, so the exchange can run without the
    // lock. It throws when there is no refresh token.
    const auto due = [&](SyncAccount& copy) {
        const std::lock_guard guard(lock_);
        if (!account_.refreshToken) {
            throw SyncError(SyncError::Kind::notSignedIn);
        }
        if (holdsValidToken(account_, options_.now())) {
            return false;
        }
        copy.server = account_.server;
        copy.refreshToken = account_.refreshToken;
        return true;
    };
    SyncAccount copy;
    if (!due(copy)) {
        return;
    }
    // Calls that found the token due wait here for the one renewal under way, then see its
    // result; a rotated refresh token must never be sent twice.
    const std::lock_guard gate(refreshMutex_);
    // The state may have changed during the wait: a finished renewal ends the call here, and a
    // sign-out makes this second check throw.
    if (!due(copy)) {
        return;
    }
    HttpRequest r = request("POST", "/v1/auth/refresh", false);
    r.setHeader("Content-Type", "application/json");
    r.body = SyncCoding::encode(nlohmann::json{{"refresh_token", *copy.refreshToken}});
    HttpReply reply = exchange(r);
    if (reply.status == 200) {
        // A sign-in that landed meanwhile keeps its own tokens.
        adopt(SyncReplies::tokenResponse(reply.body), copy.refreshToken);
        return;
    }
    std::string text = detail(reply.body);
    // Only 401 means the refresh token itself was refused. Other failures leave the tokens stored,
    // so a later call can try again.
    if (reply.status == 401) {
        bool signedOut = false;
        clearingTokens([&](SyncAccount& account) {
            // Clears only the token that was actually refused; email and name stay with the
            // account.
            if (account.refreshToken == copy.refreshToken) {
                account.accessToken.reset();
                account.refreshToken.reset();
                account.accessExpiresAt.reset();
                signedOut = true;
            }
        });
        if (!signedOut) {
            // The refused token had been replaced by a sign-in: that account stays.
            const std::lock_guard guard(lock_);
            if (holdsValidToken(account_, options_.now())) {
                return;
            }
        }
    }
    throw SyncError::http(reply.status, std::move(text));
}

// Turns failures of the renewal into an empty result, for callers that can go on without a token.
std::optional<std::string> SyncClient::bearer() {
    if (!signedIn()) {
        return std::nullopt;
    }
    try {
        refreshIfNeeded();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The token is read under a fresh lock and may be empty if a sign-out landed after the
    // renewal.
    const std::lock_guard guard(lock_);
    return account_.accessToken;
}

// Signs out locally first and tells the server afterwards in the background, so an unreachable
// server cannot keep the user signed in here.
void SyncClient::signOut() {
    std::string server;
    std::optional<std::string> refreshToken;
    clearingTokens([&](SyncAccount& account) {
        server = account.server;
        refreshToken = account.refreshToken;
        SyncAccount fresh;
        fresh.server = account.server;
        fresh.syncOnLaunch = account.syncOnLaunch;
        // If no email is stored, as on a second sign-out in a row, the older previousEmail is kept
        // instead of being overwritten with nothing.
        fresh.previousEmail = account.email ? account.email : account.previousEmail;
        account = std::move(fresh);
    });
    if (options_.isolated || !refreshToken) {
        return;
    }
    std::string url;
    try {
        url = detail::checkedUrl(server, "/v1/auth/logout");
    } catch (const SyncError&) {
        return;
    }
    // Built from the values copied inside the callback above, because the stored account no longer
    // holds the refresh token.
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.timeout = std::chrono::seconds(60);
    r.setHeader("Content-Type", "application/json");
    markTrevanorClient(r);
    r.body = SyncCoding::encode(nlohmann::json{{"refresh_token", *refreshToken}});
    // The task owns its request and its own copy of http_, so it does not reach back into this
    // client. The stop token lets the exchange be cancelled, and the reply is ignored.
    background_->start([http = http_, r = std::move(r)](std::stop_token stop) mutable {
        r.cancellation = CancellationToken(std::move(stop));
        (void)http->send(r);
    });
}

std::string SyncClient::acceptTerms(const std::string& version) {
    const auto recorded =
        SyncReplies::termsVersion(sendBody("POST", "/v1/me/terms", {{"version", version}}));
    // The version the server reports as recorded wins over the one asked for, and the same value
    // is stored and returned.
    const std::string accepted = recorded.value_or(version);
    update([&](SyncAccount& account) { account.termsVersion = accepted; });
    return accepted;
}

// An undecided switch always counts. Otherwise both emails must be known and differ by more than
// letter case.
bool SyncClient::switchedAccount() const {
    const std::lock_guard guard(lock_);
    if (account_.pendingSwitchDecision) {
        return true;
    }
    return account_.previousEmail && account_.email &&
           !sameEmail(*account_.previousEmail, *account_.email);
}

void SyncClient::setPendingSwitchDecision(bool pending) {
    update([&](SyncAccount& account) {
        account.pendingSwitchDecision = pending;
        // Once the decision is made, the current email becomes the reference; without this the two
        // emails would still differ and switchedAccount would stay true.
        if (!pending) {
            account.previousEmail = account.email;
        }
    });
}

} // namespace ostrakel
