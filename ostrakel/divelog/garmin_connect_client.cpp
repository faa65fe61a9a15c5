// Signs in to Garmin Connect, keeps and renews its tokens, and reads the dive activities.
#include "ostrakel/divelog/garmin_connect_client.hpp"

#include "ostrakel/divefile/fit_reader.hpp"
#include "ostrakel/divefile/zip_reader.hpp"
#include "ostrakel/divelog/garmin_error.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/secret_store.hpp"
#include "ostrakel/util/test_build_policy.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <system_error>

namespace ostrakel {

namespace {

// Talks to the Garmin services over one HTTP client. login posts the credentials or the
// verification code, exchange turns the resulting ticket into tokens, and persist puts them in the
// secret store. Data calls go through getData, which renews tokens by refreshIfNeeded before they
// expire and once more after a 401. Each request leaves through send, which adds and collects
// cookies. One mutex guards the tokens, the pending verification method and the cookies; it is not
// recursive, so it is released before a request or another locking method is called.
constexpr std::chrono::milliseconds requestTimeout{60'000};
constexpr std::size_t maxCookiesPerHost = 64;
// Measured on the whole Set-Cookie text, attributes included.
constexpr std::size_t maxCookieBytes = 4096;
constexpr std::uintmax_t maxTokenFileBytes = 256u * 1024u;
constexpr std::string_view signInAgent =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 18_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) Mobile/15E148";

// Throws for an address that does not parse, carries user info, a query or a fragment, or is not
// https on a host other than loopback. A query or fragment would swallow the paths that are
// appended later.
std::string checkedBase(const std::string& address) {
    const auto parsed = HttpUrl::parse(address);
    if (!parsed || parsed->hasUserInfo || parsed->hasQuery || parsed->hasFragment ||
        (parsed->origin.scheme != "https" && !HttpUrl::isLoopbackHost(parsed->origin.host))) {
        throw Error("Garmin service address must be https");
    }
    std::string base = address;
    // Request paths begin with a slash, so trailing ones are cut to avoid a double slash in the
    // joined URL.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

// Serves both query strings and form bodies; the four listed marks stay unescaped.
std::string formValue(std::string_view text) {
    return HttpUrl::percentEncoded(text, "-._~");
}

// An empty list gives an empty string, with no lone question mark; the pairs a=1 and b=2 give
// "?a=1&b=2".
std::string queryText(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        out += out.empty() ? "?" : "&";
        out += formValue(name) + "=" + formValue(value);
    }
    return out;
}

// Standard Base64 with padding, needed for the Basic authorization header. Bytes go through
// unsigned char first, since a negative char would spread its sign bits over the neighbouring
// sextets.
std::string base64(std::string_view bytes) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const auto n = (static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16) |
                       (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                       static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 2]));
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    // One byte left over gives two characters and two pads: "M" is 0x4D, its sextets are 19 and
    // 16, so the result is "TQ==".
    if (i + 1 == bytes.size()) {
        const auto n = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const auto n = (static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16) |
                       (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

/// The reply as a JSON object; nothing for any other body.
std::optional<nlohmann::json> jsonObject(const std::string& body) {
    // A parse error is turned into an empty result, so callers can judge an HTML or blank reply by
    // its HTTP status instead.
    try {
        auto json = parseJson(body);
        if (json.is_object()) {
            return json;
        }
    } catch (const Error&) {
    }
    return std::nullopt;
}

// A missing key and a value that is not a string, null included, both give nothing. The argument
// must already be known to be an object.
std::optional<std::string> textAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

// Ignores the case of ASCII letters without consulting the locale, so "DIVE.FIT" matches. The
// length test comes first because substr would otherwise start from a wrapped-around position.
bool endsWithFit(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return tail == ".fit";
}

} // namespace

GarminServices GarminServices::garmin() {
    return {.signOn = "https://sso.garmin.com",
            .token = "https://diauth.garmin.com",
            .connectApi = "https://connectapi.garmin.com",
            .mobile = "https://mobile.integration.garmin.com"};
}

// Order matters: exchange stops at the first id that yields an access token and stores that id
// with the tokens for later renewals.
const std::vector<std::string>& GarminConnectClient::clientIds() {
    static const std::vector<std::string> ids{
        "KEEPRS_JPTEYAM_HGAOZD_DLFPPBA_XM_6337S7", "AZPJDG_RETMROR_GJJUVR_PKMPVXO_QE_7560C6",
        "XRQDUU_UZQYOOP_KJPWQD_SDHPEZS_OW", "WLWXSB_HDSSJWW_SUJQQZ_OIH_EP"};
    return ids;
}

std::vector<std::pair<std::string, std::string>> GarminConnectClient::nativeHeaders() {
    return {{"User-Agent", "GCM-Android-5.23"},
            {"X-Garmin-User-Agent", "com.garmin.android.apps.connectmobile/5.23; ; "
                                    "Google/sdk_gphone64_arm64/google; Android/33; Dalvik/2.1.0"},
            {"X-Garmin-Paired-App-Version", "10861"},
            {"X-Garmin-Client-Platform", "Android"},
            {"X-App-Ver", "10861"},
            {"X-Lang", "en"},
            {"X-GCExperience", "GC5"},
            {"Accept-Language", "en-US,en;q=0.9"}};
}

// The path is normalized by its text alone, so "a/./b" and "a/b" share one record. A relative and
// an absolute path to the same place get different keys.
std::string GarminConnectClient::secretKey(const std::filesystem::path& store) {
    return "garmin:" + store.lexically_normal().string();
}

GarminConnectClient::GarminConnectClient(std::filesystem::path store,
                                         std::shared_ptr<HttpClient> http,
                                         std::shared_ptr<SecretStore> secrets)
    : GarminConnectClient(std::move(store), std::move(http), std::move(secrets), Options{}) {}

// Checks the service addresses first and lets that error escape; trouble with saved tokens is
// caught and leaves the client signed out.
GarminConnectClient::GarminConnectClient(std::filesystem::path store,
                                         std::shared_ptr<HttpClient> http,
                                         std::shared_ptr<SecretStore> secrets, Options options)
    : store_(std::move(store)), http_(std::move(http)), secrets_(std::move(secrets)),
      options_(std::move(options)) {
    options_.services.signOn = checkedBase(options_.services.signOn);
    options_.services.token = checkedBase(options_.services.token);
    options_.services.connectApi = checkedBase(options_.services.connectApi);
    options_.services.mobile = checkedBase(options_.services.mobile);
    std::optional<std::string> saved;
    try {
        if (secrets_) {
            saved = secrets_->read(secretKey(store_));
        }
    } catch (const Error&) {
        // An unreadable secret store leaves the client signed out, as a missing record does.
    }
    try {
        // The plain file is consulted only when the secret store gave no record, which includes a
        // failed read. A record that was found but cannot be parsed does not fall back to the
        // file.
        if (!saved) {
            saved = AtomicFile::read(store_, maxTokenFileBytes);
        }
        if (saved) {
            tokens_ = garminTokensFromJson(parseJson(*saved));
        }
    } catch (const Error&) {
        tokens_.reset();
    }
}

std::optional<GarminTokens> GarminConnectClient::tokens() const {
    std::lock_guard lock(mutex_);
    return tokens_;
}

bool GarminConnectClient::isSignedIn() const {
    std::lock_guard lock(mutex_);
    return tokens_.has_value();
}

std::optional<std::string> GarminConnectClient::displayName() const {
    std::lock_guard lock(mutex_);
    return tokens_ ? tokens_->displayName : std::nullopt;
}

// Takes the mutex itself, so callers must not hold it.
void GarminConnectClient::setTokens(std::optional<GarminTokens> tokens) {
    std::lock_guard lock(mutex_);
    tokens_ = std::move(tokens);
}

// Saves a snapshot of the current tokens and does nothing when signed out. Without a secret store
// it throws rather than writing the tokens to a plain file.
void GarminConnectClient::persist() {
    const auto current = tokens();
    if (!current) {
        return;
    }
    if (!secrets_) {
        throw SecretStoreError("no secret store");
    }
    // The secret is written before the plain file is deleted; if the write throws, the file is
    // still there to be read at the next start.
    secrets_->write(secretKey(store_), toJson(*current).dump());
    std::error_code ignored;
    // symlink_status looks at the path itself, so a link or a directory there is left alone.
    // Errors are ignored because the secret store is read first anyway.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(store_, ignored))) {
        std::filesystem::remove(store_, ignored);
    }
}

// Memory comes first because persist reads the tokens back from there.
void GarminConnectClient::adopt(GarminTokens tokens) {
    setTokens(std::move(tokens));
    persist();
}

void GarminConnectClient::signOut() {
    {
        // Dropping the pending verification method too keeps a half-finished sign-in from shaping
        // the next one. The lock ends with this block, before the storage calls.
        std::lock_guard lock(mutex_);
        tokens_.reset();
        pendingMFAMethod_.reset();
    }
    try {
        if (secrets_) {
            secrets_->remove(secretKey(store_));
        }
    } catch (const Error&) {
        // Signing out never fails; a record left behind is replaced at the next sign-in.
    }
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(store_, ignored))) {
        std::filesystem::remove(store_, ignored);
    }
}

// The single way out for requests. It caps the reply size, attaches the cookies held for the host,
// and stores those the reply sets. HTTP error statuses are returned, not thrown; callers judge
// them.
HttpReply GarminConnectClient::send(HttpRequest request) {
    // Must stay ahead of everything else, so that an isolated build fails before a request can be
    // sent.
    TestBuildPolicy::requireNetwork(options_.isolated);
    request.maxReplyBytes = maxReplyBytes;
    const auto parsed = HttpUrl::parse(request.url);
    if (!parsed) {
        throw GarminError::parse();
    }
    // The port is part of the key, so two servers on the same loopback host keep separate cookies.
    const auto host = parsed->origin.host + ":" + std::to_string(parsed->origin.port);
    {
        // Held only while the Cookie header is built; keeping it during the request would block
        // tokens and isSignedIn until the reply arrives.
        std::lock_guard lock(mutex_);
        const auto jar = cookies_.find(host);
        if (jar != cookies_.end() && !jar->second.empty()) {
            std::string line;
            for (const auto& [name, value] : jar->second) {
                line += (line.empty() ? "" : "; ") + name + "=" + value;
            }
            request.setHeader("Cookie", line);
        }
    }
    auto reply = http_->send(request);
    std::lock_guard lock(mutex_);
    for (const auto& cookie : reply.setCookies) {
        // Only the name=value part before the first semicolon is kept; without a semicolon find
        // gives npos and substr takes the whole text.
        const auto pair = std::string_view(cookie).substr(0, cookie.find(';'));
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0 || cookie.size() > maxCookieBytes) {
            continue;
        }
        auto trim = [](std::string_view t) {
            while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
                t.remove_prefix(1);
            }
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
                t.remove_suffix(1);
            }
            return std::string(t);
        };
        auto name = trim(pair.substr(0, eq));
        auto value = trim(pair.substr(eq + 1));
        // The explicit length 3 makes the zero byte part of the search set. Line breaks must not
        // get through, because these texts are later joined into a request header.
        if (name.empty() || name.find_first_of("\r\n\0", 0, 3) != std::string::npos ||
            value.find_first_of("\r\n\0", 0, 3) != std::string::npos) {
            continue;
        }
        auto& jar = cookies_[host];
        // A full jar refuses new names but still updates known ones, so a session cookie already
        // held can change.
        if (jar.size() < maxCookiesPerHost || jar.contains(name)) {
            jar[name] = std::move(value);
        }
    }
    return reply;
}

// Runs one step of the sign-in. The first call sends the email and password and may return
// mfaRequired; the caller then calls again on the same client with the code, because the cookies
// and the verification method of the first step live in this object. In the second step the email
// serves only as a fallback display name.
GarminConnectClient::LoginResult
GarminConnectClient::login(const std::string& email, const std::string& password,
                           const std::optional<std::string>& mfaCode) {
    const auto& s = options_.services;
    const std::string path = mfaCode ? "/mobile/api/mfa/verifyCode" : "/mobile/api/login";
    HttpRequest request;
    request.method = "POST";
    request.url = s.signOn + path +
                  queryText({{"clientId", "GCM_IOS_DARK"},
                             {"locale", "en-US"},
                             {"service", s.mobile + "/gcm/ios"}});
    request.timeout = requestTimeout;
    request.headers = {{"User-Agent", std::string(signInAgent)},
                       {"Accept", "application/json, text/plain, */*"},
                       {"Content-Type", "application/json"},
                       {"Origin", s.signOn}};
    nlohmann::json body;
    if (mfaCode) {
        std::string method;
        {
            std::lock_guard lock(mutex_);
            // Set by the first step's reply; "email" stands in when no step has recorded a method.
            method = pendingMFAMethod_.value_or("email");
        }
        body = {{"mfaMethod", method},
                {"mfaVerificationCode", *mfaCode},
                {"rememberMyBrowser", true},
                {"reconsentList", nlohmann::json::array()},
                {"mfaSetup", false}};
    } else {
        body = {{"username", email},
                {"password", password},
                {"rememberMe", true},
                {"captchaToken", ""}};
    }
    // Text the user typed that is not UTF-8 is sent with replacement characters, not refused.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto reply = send(std::move(request));
    // Tested before the body, since a rate-limit reply without JSON would otherwise surface as a
    // plain HTTP error.
    if (reply.status == 429) {
        throw GarminError::rateLimited();
    }
    const auto json = jsonObject(reply.body);
    if (!json) {
        throw GarminError::http(reply.status);
    }
    // Stays empty when the reply names no status, which leads to the HTTP error at the end even if
    // the request itself succeeded.
    std::string type;
    if (const auto rs = json->find("responseStatus"); rs != json->end() && rs->is_object()) {
        type = textAt(*rs, "type").value_or("");
    }
    if (type == "SUCCESSFUL") {
        const auto ticket = textAt(*json, "serviceTicketId");
        if (!ticket) {
            throw GarminError::parse();
        }
        {
            std::lock_guard lock(mutex_);
            pendingMFAMethod_.reset();
        }
        // Must come before profileName, which needs an access token for its request.
        exchange(*ticket);
        std::string name;
        // The name is only for display, so no failure here undoes a sign-in that has already
        // succeeded; the email is shown instead.
        try {
            name = profileName();
        } catch (...) {
            name = email;
        }
        {
            std::lock_guard lock(mutex_);
            // Changes the name in place rather than setting a saved copy, because the profile
            // request may have renewed the tokens. They can also be gone by now if another thread
            // signed out.
            if (tokens_) {
                tokens_->displayName = name;
            }
        }
        // Called after the lock's block has closed, as persist takes the same mutex. If it throws,
        // the tokens stay in memory unsaved.
        persist();
        return {LoginResult::Kind::signedIn, name};
    }
    if (type == "MFA_REQUIRED") {
        std::string method = "email";
        if (const auto info = json->find("customerMfaInfo");
            info != json->end() && info->is_object()) {
            method = textAt(*info, "mfaLastMethodUsed").value_or("email");
        }
        std::lock_guard lock(mutex_);
        // Remembered for the second step, which must send the method back along with the code.
        pendingMFAMethod_ = method;
        return {LoginResult::Kind::mfaRequired, method};
    }
    if (type == "INVALID_USERNAME_PASSWORD") {
        throw GarminError::invalidCredentials();
    }
    throw GarminError::http(reply.status);
}

// Offers the ticket to each client id in turn and returns at the first reply with an access token,
// leaving the tokens in memory; saving is up to the caller. If none works, the status of the last
// attempt is thrown.
void GarminConnectClient::exchange(const std::string& ticket) {
    const auto& s = options_.services;
    int lastStatus = 0;
    for (const auto& id : clientIds()) {
        const auto reply = tokenRequest(
            id, {{"client_id", id},
                 {"service_ticket", ticket},
                 {"grant_type", s.connectApi + "/di-oauth2-service/oauth/grant/service_ticket"},
                 {"service_url", s.mobile + "/gcm/ios"}});
        lastStatus = reply.status;
        // Ends the loop at once, as trying further ids would only add requests while the service
        // is limiting them.
        if (reply.status == 429) {
            throw GarminError::rateLimited();
        }
        if (isSuccess(reply.status)) {
            // A successful status without a JSON object or without an access token counts as a
            // failed attempt, and the next id is tried.
            if (const auto json = jsonObject(reply.body)) {
                if (auto access = textAt(*json, "access_token")) {
                    // The display name is empty for now; login fills it in once the profile has
                    // been read.
                    setTokens(GarminTokens{.accessToken = std::move(*access),
                                           .refreshToken = textAt(*json, "refresh_token"),
                                           .clientId = id,
                                           .displayName = std::nullopt});
                    return;
                }
            }
        }
    }
    throw GarminError::http(lastStatus);
}

// Posts a form to the token service for both the ticket exchange and the renewal. The reply is
// returned whatever its status, because the two callers treat failures differently.
HttpReply
GarminConnectClient::tokenRequest(const std::string& clientId,
                                  const std::vector<std::pair<std::string, std::string>>& form) {
    HttpRequest request;
    request.method = "POST";
    request.url = options_.services.token + "/di-oauth2-service/oauth/token";
    request.timeout = requestTimeout;
    for (auto& [name, value] : nativeHeaders()) {
        request.headers.push_back({name, value});
    }
    // Basic credentials are "id:password"; the password is empty here, but the colon is still
    // required.
    request.headers.push_back({"Authorization", "Basic " + base64(clientId + ":")});
    request.headers.push_back({"Accept", "application/json"});
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    request.headers.push_back({"Cache-Control", "no-cache"});
    std::string body;
    for (const auto& [name, value] : form) {
        // Only values are encoded, so field names must be plain form-safe text, as all current
        // ones are.
        body += (body.empty() ? "" : "&") + name + "=" + formValue(value);
    }
    request.body = std::move(body);
    return send(std::move(request));
}

// Renews the access token when it is about to expire, or regardless of its expiry when forced. A
// failed renewal throws notSignedIn but leaves the old tokens in memory and in storage.
void GarminConnectClient::refreshIfNeeded(bool force) {
    const auto current = tokens();
    if (!current) {
        throw GarminError::notSignedIn();
    }
    // Nothing to renew with: the present token stays in use, even when forced, and the request
    // that follows shows whether it still works.
    if (!current->refreshToken) {
        return;
    }
    if (!force) {
        const auto expires = current->expiresAt();
        const double now =
            options_.now
                ? options_.now()
                : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
        // Renews within the last 120 seconds: with expiry at 1000, a call at 880 returns and one
        // at 881 renews. An unknown expiry is not renewed ahead of time; a 401 then triggers it.
        if (!expires || !(now + 120.0 > *expires)) {
            return;
        }
    }
    // The id must be the one the tokens were issued to, which is why it is stored with them.
    const auto reply = tokenRequest(current->clientId, {{"grant_type", "refresh_token"},
                                                        {"client_id", current->clientId},
                                                        {"refresh_token", *current->refreshToken}});
    if (!isSuccess(reply.status)) {
        throw GarminError::notSignedIn();
    }
    const auto json = jsonObject(reply.body);
    const auto access = json ? textAt(*json, "access_token") : std::nullopt;
    if (!access) {
        throw GarminError::notSignedIn();
    }
    // Starting from a copy keeps the client id, the display name and, when the reply brings no new
    // one, the old refresh token.
    auto renewed = *current;
    renewed.accessToken = *access;
    if (auto refresh = textAt(*json, "refresh_token")) {
        renewed.refreshToken = std::move(refresh);
    }
    setTokens(std::move(renewed));
    // A new refresh token must reach storage, or the next start would load the previous one.
    persist();
}

// Sends an authorized GET and returns the raw body. At most two requests are made: a 401 on the
// first forces a renewal and one retry, while a 401 on the second is thrown as an HTTP error, so
// the loop always ends.
std::string GarminConnectClient::getData(const std::string& path,
                                         const std::map<std::string, std::string>& query,
                                         const std::string& accept, HttpExchange exchange) {
    refreshIfNeeded(false);
    for (int attempt = 0;; ++attempt) {
        // Read again on each pass, so the retry carries the renewed token and a sign-out in
        // between is noticed.
        const auto current = tokens();
        if (!current) {
            throw GarminError::notSignedIn();
        }
        HttpRequest request;
        request.url =
            options_.services.connectApi + path +
            queryText(std::vector<std::pair<std::string, std::string>>(query.begin(), query.end()));
        request.timeout = requestTimeout;
        request.exchange = exchange;
        for (auto& [name, value] : nativeHeaders()) {
            request.headers.push_back({name, value});
        }
        request.headers.push_back({"Authorization", "Bearer " + current->accessToken});
        request.headers.push_back({"Accept", accept});
        auto reply = send(std::move(request));
        if (reply.status == 401 && attempt == 0) {
            refreshIfNeeded(true);
            continue;
        }
        if (reply.status == 429) {
            throw GarminError::rateLimited();
        }
        if (!isSuccess(reply.status)) {
            throw GarminError::http(reply.status);
        }
        return std::move(reply.body);
    }
}

nlohmann::json GarminConnectClient::get(const std::string& path,
                                        const std::map<std::string, std::string>& query) {
    const auto body = getData(path, query, "application/json");
    // An empty body is not valid JSON; as an empty array it reads as "no entries" to fetchDives
    // and as "no name" to profileName.
    if (body.empty()) {
        return nlohmann::json::array();
    }
    return parseJson(body);
}

// Takes the full name if it is not empty, then the display name, then the user name. The result
// may be an empty string; request failures are thrown.
std::string GarminConnectClient::profileName() {
    const auto json = get("/userprofile-service/socialProfile", {});
    if (!json.is_object()) {
        return {};
    }
    if (auto full = textAt(json, "fullName"); full && !full->empty()) {
        return *full;
    }
    if (auto display = textAt(json, "displayName")) {
        return *display;
    }
    return textAt(json, "userName").value_or("");
}

// Pages through the activity list until the limit is reached or a page comes back short. An error
// on a later page is thrown, and the dives read so far are lost with it.
std::vector<GarminDive> GarminConnectClient::fetchDives(int limit) {
    std::vector<GarminDive> dives;
    if (limit < 1) {
        return dives;
    }
    std::int64_t start = 0;
    while (true) {
        // At least 1, since the loop ends once the limit is reached. A limit of 250 asks for 100,
        // 100 and 50 when every entry becomes a dive.
        const int wanted = std::min(100, limit - static_cast<int>(dives.size()));
        const auto page = get("/activitylist-service/activities/search/activities",
                              {{"activityType", "diving"},
                               {"start", std::to_string(start)},
                               {"limit", std::to_string(wanted)}});
        std::size_t entries = 0;
        // Any other reply, even an array with a single entry that is not an object, counts as zero
        // entries and so ends the paging with what has been collected.
        if (page.is_array() &&
            std::all_of(page.begin(), page.end(), [](const auto& e) { return e.is_object(); })) {
            entries = page.size();
            for (auto& d : GarminParser::dives(page)) {
                if (static_cast<int>(dives.size()) >= limit) {
                    break;
                }
                dives.push_back(std::move(d));
            }
        }
        // Fewer entries than asked for means the list is exhausted.
        if (entries < static_cast<std::size_t>(wanted)) {
            break;
        }
        // Moves on by entries, not by dives: if 100 entries yield 90 dives, the next page must
        // still start at 100, or ten entries would be read twice.
        start += static_cast<std::int64_t>(entries);
        if (static_cast<int>(dives.size()) >= limit) {
            break;
        }
    }
    return dives;
}

// Returns the file's bytes unchanged. The reply is first tried as a FIT file and only then as a
// ZIP archive; with no matching entry it throws a parse error.
std::string GarminConnectClient::activityFIT(std::int64_t activityId) {
    // The id is written as digits only, so it stays one path segment.
    auto bytes = getData("/download-service/files/activity/" + std::to_string(activityId), {},
                         "*/*", HttpExchange::transfer);
    // A view into bytes, not a copy, so bytes must stay unmodified while the readers below use it.
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // The decoded samples are discarded; the call serves only to tell whether the bytes are FIT
    // data.
    try {
        (void)FIT::samples(data);
        return bytes;
    } catch (const FITError&) {
        // Not a FIT file of its own: perhaps an archive holding one.
    }
    for (auto& entry : ZipReader::files(data, maxReplyBytes)) {
        // The first entry with the right ending wins, and its content is not decoded here.
        if (endsWithFit(entry.name)) {
            return std::string(entry.data.begin(), entry.data.end());
        }
    }
    throw GarminError::parse();
}

} // namespace ostrakel
