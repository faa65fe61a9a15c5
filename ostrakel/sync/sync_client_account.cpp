// Deleting and exporting the whole account on the account server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

// Deletes the whole account on the server or downloads its export, renewing the access token first
// in both cases. Deletion resets the stored account only after okBody has returned, so an
// exception from the request leaves that step undone.
void SyncClient::deleteAccount(const std::string& password, const std::string& confirm,
                               const std::string& email) {
    refreshIfNeeded();
    nlohmann::json body = nlohmann::json::object();
    if (!confirm.empty()) {
        body["confirm"] = confirm;
    }
    if (!email.empty()) {
        body["email"] = email;
    }
    if (!password.empty()) {
        body["password"] = password;
    }
    HttpRequest r = request("DELETE", "/v1/me", true);
    r.setHeader("Content-Type", "application/json");
    r.body = SyncCoding::encode(body);
    (void)okBody(exchange(r));
    clearingTokens([](SyncAccount& account) {
        // Starting from a default account drops tokens, name and settings; the server and the last
        // known email are carried over, so switchedAccount can compare the next sign-in with them.
        SyncAccount fresh;
        fresh.server = account.server;
        fresh.previousEmail = account.email ? account.email : account.previousEmail;
        account = std::move(fresh);
    });
}

std::string SyncClient::exportAccount() {
    refreshIfNeeded();
    HttpRequest r = request("GET", "/v1/me/export", true);
    r.maxReplyBytes = maxExportBytes;
    r.exchange = HttpExchange::transfer; // every record of the account
    return okBody(exchange(r));
}

} // namespace ostrakel
