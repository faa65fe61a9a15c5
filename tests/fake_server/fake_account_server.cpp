// A stand-in account server on 127.0.0.1 for tests and for trying sync by hand.
#include "tests/fake_server/fake_account_server.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace ostrakel::tests {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

struct User {
    std::string email;
    std::string password;
    std::string name;
    std::optional<std::string> termsVersion;
    std::map<std::string, Json> records; ///< by collection "/" id
};

struct AccessGrant {
    std::string email;
    Clock::time_point expiresAt;
};

struct Device {
    std::string deviceCode;
    std::string userCode;
    std::optional<std::string> approvedFor;
    bool expired = false;
};

struct Share {
    std::optional<std::string> name;
    Json plan;
};

struct Script {
    std::string method;
    std::string path;
    FakeAccountServer::Reply reply;
    int remaining = 0;
    int skip = 0;
};

/// A self-signed certificate for 127.0.0.1, made fresh for each server.
struct Certificate {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;

    Certificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (key == nullptr || cert == nullptr) {
            throw std::runtime_error("cannot make a test certificate");
        }
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24L);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        const auto* cn = reinterpret_cast<const unsigned char*>("127.0.0.1");
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0);
        X509_set_issuer_name(cert, name);
        if (X509_sign(cert, key, EVP_sha256()) == 0) {
            throw std::runtime_error("cannot sign a test certificate");
        }
    }
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;
};

} // namespace

struct FakeAccountServer::State {
    Options options;
    std::unique_ptr<Certificate> certificate;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::map<std::string, User> users; ///< by lower-case e-mail
    std::map<std::string, AccessGrant> accessTokens;
    std::map<std::string, std::string> refreshTokens; ///< token to lower-case e-mail
    std::map<std::string, Device> devices;            ///< by device code
    std::map<std::string, Share> shares;
    std::vector<Script> scripts;
    std::map<std::pair<std::string, std::string>, std::chrono::milliseconds> delays;
    std::vector<Request> log;
    std::int64_t accessLifetime = 3600;
    std::int64_t serverTime = 1'700'000'000'000;
    std::map<std::string, std::int64_t> stamps; ///< user "|" record key to server time
    int counter = 0;

    std::string base() const {
        return std::string(options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
    }

    static Json detail(std::string_view text) { return Json{{"detail", std::string(text)}}; }

    std::string nextToken(std::string_view kind) {
        return std::string(kind) + "-" + std::to_string(++counter) + "-" +
               std::to_string(Clock::now().time_since_epoch().count() % 1000003);
    }

    Json tokenReply(User& user) {
        const std::string access = nextToken("at");
        const std::string refresh = nextToken("rt");
        accessTokens[access] = {lower(user.email),
                                Clock::now() + std::chrono::seconds(accessLifetime)};
        refreshTokens[refresh] = lower(user.email);
        Json u{{"email", user.email}, {"name", user.name}};
        if (user.termsVersion) {
            u["terms_version"] = *user.termsVersion;
        }
        return Json{{"access_token", access},
                    {"refresh_token", refresh},
                    {"expires_in", accessLifetime},
                    {"user", u}};
    }

    User* authorised(const httplib::Request& req) {
        const std::string header = req.get_header_value("Authorization");
        if (!header.starts_with("Bearer ")) {
            return nullptr;
        }
        const auto it = accessTokens.find(header.substr(7));
        if (it == accessTokens.end() || it->second.expiresAt <= Clock::now()) {
            return nullptr;
        }
        const auto user = users.find(it->second.email);
        return user == users.end() ? nullptr : &user->second;
    }

    static Json body(const httplib::Request& req) { return Json::parse(req.body, nullptr, false); }

    static std::optional<std::string> text(const Json& json, const char* key) {
        if (!json.is_object()) {
            return std::nullopt;
        }
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) {
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    void removeTokensOf(const std::string& email) {
        std::erase_if(accessTokens, [&](const auto& entry) { return entry.second.email == email; });
        std::erase_if(refreshTokens, [&](const auto& entry) { return entry.second == email; });
    }

    /// The normal answer; status and JSON body.
    std::pair<int, Json> answer(const httplib::Request& req) {
        const std::string& m = req.method;
        const std::string& p = req.path;
        const Json in = body(req);

        if (m == "POST" && p == "/v1/auth/login") {
            const auto email = text(in, "email");
            const auto password = text(in, "password");
            if (!email || !password || !text(in, "client")) {
                return {400, detail("bad_request")};
            }
            const auto it = users.find(lower(*email));
            if (it == users.end() || it->second.password != *password) {
                return {401, detail("invalid_credentials")};
            }
            return {200, tokenReply(it->second)};
        }
        if (m == "POST" && p == "/v1/auth/register") {
            const auto email = text(in, "email");
            const auto password = text(in, "password");
            const auto name = text(in, "name");
            if (!email || !password || !name || !text(in, "client")) {
                return {400, detail("bad_request")};
            }
            if (users.contains(lower(*email))) {
                return {409, detail("email_taken")};
            }
            User& user = users[lower(*email)];
            user = User{*email, *password, *name, std::nullopt, {}};
            return {200, tokenReply(user)};
        }
        if (m == "POST" && p == "/v1/auth/apple") {
            const auto token = text(in, "token");
            if (!token || !token->starts_with("apple:") || !text(in, "client")) {
                return {401, detail("invalid_identity_token")};
            }
            const std::string email = token->substr(6);
            User& user = users[lower(email)];
            if (user.email.empty()) {
                user = User{email, {}, text(in, "name").value_or(""), std::nullopt, {}};
            }
            return {200, tokenReply(user)};
        }
        if (m == "POST" && p == "/v1/auth/device/start") {
            if (!text(in, "client")) {
                return {400, detail("bad_request")};
            }
            Device device;
            device.deviceCode = nextToken("dc");
            device.userCode = "CODE-" + std::to_string(++counter);
            devices[device.deviceCode] = device;
            return {200, Json{{"device_code", device.deviceCode},
                              {"user_code", device.userCode},
                              {"verification_url", base() + "/device"},
                              {"expires_in", 600}}};
        }
        if (m == "POST" && p == "/v1/auth/device/token") {
            const auto code = text(in, "device_code");
            const auto it = code ? devices.find(*code) : devices.end();
            if (it == devices.end()) {
                return {400, detail("invalid_grant")};
            }
            if (it->second.expired) {
                return {400, detail("expired_token")};
            }
            if (!it->second.approvedFor) {
                return {428, detail("authorization_pending")};
            }
            const auto user = users.find(*it->second.approvedFor);
            devices.erase(it);
            if (user == users.end()) {
                return {400, detail("invalid_grant")};
            }
            return {200, tokenReply(user->second)};
        }
        if (m == "POST" && p == "/v1/auth/refresh") {
            const auto token = text(in, "refresh_token");
            const auto it = token ? refreshTokens.find(*token) : refreshTokens.end();
            if (it == refreshTokens.end()) {
                return {401, detail("invalid_refresh_token")};
            }
            const std::string email = it->second;
            refreshTokens.erase(it); // rotation: a refresh token works once
            const auto user = users.find(email);
            if (user == users.end()) {
                return {401, detail("invalid_refresh_token")};
            }
            return {200, tokenReply(user->second)};
        }
        if (m == "POST" && p == "/v1/auth/logout") {
            if (const auto token = text(in, "refresh_token")) {
                refreshTokens.erase(*token);
            }
            return {200, Json::object()};
        }
        if (m == "GET" && p.starts_with("/v1/share/")) {
            const auto it = shares.find(p.substr(10));
            if (it == shares.end()) {
                return {404, detail("not_found")};
            }
            Json reply{{"plan", it->second.plan}};
            if (it->second.name) {
                reply["name"] = *it->second.name;
            }
            return {200, reply};
        }
        if (m == "POST" && p == "/v1/report") {
            if (!text(in, "text") || !text(in, "platform")) {
                return {400, detail("bad_request")};
            }
            return {200, Json{{"ok", true}}};
        }
        if (m == "GET" && p == "/device") {
            const std::string code = req.get_param_value("user_code");
            for (auto& [key, device] : devices) {
                if (device.userCode == code && !users.empty()) {
                    const std::string email = req.has_param("email")
                                                  ? lower(req.get_param_value("email"))
                                                  : users.begin()->first;
                    device.approvedFor = email;
                    return {200, Json{{"approved", code}}};
                }
            }
            return {404, detail("not_found")};
        }

        if (!p.starts_with("/v1/")) {
            return {404, detail("not_found")};
        }
        User* user = authorised(req);
        if (user == nullptr) {
            return {401, detail("invalid_token")};
        }
        if (m == "POST" && p == "/v1/me/terms") {
            const auto version = text(in, "version");
            if (!version) {
                return {400, detail("bad_request")};
            }
            user->termsVersion = *version;
            return {200, Json{{"terms_version", *version}}};
        }
        if (m == "DELETE" && p == "/v1/me") {
            if (!in.is_object()) {
                return {400, detail("bad_request")};
            }
            if (const auto password = text(in, "password");
                password && *password != user->password) {
                return {403, detail("wrong_password")};
            }
            const std::string email = lower(user->email);
            removeTokensOf(email);
            users.erase(email);
            return {200, Json::object()};
        }
        if (m == "GET" && p == "/v1/me/export") {
            Json records = Json::array();
            for (const auto& [key, record] : user->records) {
                records.push_back(record);
            }
            return {200, Json{{"email", user->email}, {"records", records}}};
        }
        if (m == "GET" && p == "/v1/sync/capabilities") {
            return {200, Json{{"capabilities", {"cylinder-body-v1", "photos", "trips"}}}};
        }
        if (m == "GET" && p == "/v1/sync") {
            std::int64_t since = 0;
            try {
                since = std::stoll(req.get_param_value("since"));
            } catch (const std::exception&) {
                return {400, detail("bad_request")};
            }
            Json items = Json::array();
            for (const auto& [key, record] : user->records) {
                if (stamps[lower(user->email) + "|" + key] > since) {
                    items.push_back(record);
                }
            }
            return {200, Json{{"items", items}, {"server_time", serverTime}}};
        }
        if (m == "PUT" && p == "/v1/sync") {
            if (!in.is_object() || !in.contains("items") || !in["items"].is_array()) {
                return {400, detail("bad_request")};
            }
            if (in["items"].size() > maxPushBatch) {
                return {413, detail("batch_too_large")};
            }
            std::int64_t accepted = 0;
            Json newer = Json::array();
            for (const auto& item : in["items"]) {
                const auto collection = text(item, "collection");
                const auto id = text(item, "id");
                if (!collection || !id || !item.contains("updatedAt")) {
                    return {400, detail("bad_request")};
                }
                const std::string key = *collection + "/" + lower(*id);
                const auto existing = user->records.find(key);
                if (existing != user->records.end() &&
                    existing->second.value("updatedAt", std::int64_t{0}) >
                        item.value("updatedAt", std::int64_t{0})) {
                    newer.push_back(existing->second);
                    continue;
                }
                user->records[key] = item;
                stamps[lower(user->email) + "|" + key] = ++serverTime;
                ++accepted;
            }
            return {200,
                    Json{{"accepted", accepted}, {"newer", newer}, {"server_time", serverTime}}};
        }
        if (m == "POST" && p == "/v1/share") {
            if (!in.is_object() || !in.contains("plan") || !text(in, "lang")) {
                return {400, detail("bad_request")};
            }
            const std::string id = "Sh" + std::to_string(100000 + ++counter);
            Share share{text(in["plan"], "name"), in["plan"]};
            shares[id] = share;
            Json reply{
                {"id", id}, {"url", base() + "/p/" + id}, {"createdAt", "2025-01-01T00:00:00Z"}};
            if (share.name) {
                reply["name"] = *share.name;
            }
            return {201, reply};
        }
        return {404, detail("not_found")};
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        Request seen{req.method, req.path, req.target, {}, req.body};
        for (const auto& [name, value] : req.headers) {
            seen.headers.emplace(lower(name), value);
        }
        std::optional<Reply> scripted;
        std::pair<int, Json> normal;
        std::chrono::milliseconds wait{0};
        {
            const std::lock_guard guard(mutex);
            if (const auto it = delays.find({req.method, req.path}); it != delays.end()) {
                wait = it->second;
            }
        }
        if (wait.count() > 0) {
            std::this_thread::sleep_for(wait);
        }
        {
            const std::lock_guard guard(mutex);
            log.push_back(std::move(seen));
            for (auto it = scripts.begin(); it != scripts.end(); ++it) {
                if (it->method == req.method && it->path == req.path) {
                    if (it->skip > 0) {
                        --it->skip;
                        break;
                    }
                    scripted = it->reply;
                    if (--it->remaining <= 0) {
                        scripts.erase(it);
                    }
                    break;
                }
            }
            if (!scripted) {
                normal = answer(req);
            }
        }
        if (scripted) {
            if (scripted->delay.count() > 0) {
                std::this_thread::sleep_for(scripted->delay);
            }
            res.status = scripted->status;
            for (const auto& [name, value] : scripted->headers) {
                res.set_header(name, value);
            }
            res.set_content(scripted->body, scripted->contentType.c_str());
            return;
        }
        res.status = normal.first;
        res.set_content(normal.second.dump(), "application/json");
    }
};

std::optional<std::string> FakeAccountServer::Request::header(const std::string& name) const {
    const auto it = headers.find(lower(name));
    if (it == headers.end()) {
        return std::nullopt;
    }
    return it->second;
}

nlohmann::json FakeAccountServer::Request::json() const {
    Json parsed = Json::parse(body, nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

FakeAccountServer::FakeAccountServer() : FakeAccountServer(Options{}) {}

FakeAccountServer::FakeAccountServer(Options options) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.options = options;
    if (options.tls) {
        s.certificate = std::make_unique<Certificate>();
        s.server = std::make_unique<httplib::SSLServer>(s.certificate->cert, s.certificate->key);
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    const auto handler = [&s](const httplib::Request& req, httplib::Response& res) {
        s.handle(req, res);
    };
    s.server->Get(".*", handler);
    s.server->Post(".*", handler);
    s.server->Put(".*", handler);
    s.server->Delete(".*", handler);
    s.server->set_keep_alive_max_count(1);
    s.port = options.port == 0
                 ? s.server->bind_to_any_port("127.0.0.1")
                 : (s.server->bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (s.port <= 0) {
        throw std::runtime_error("the fake account server cannot bind to 127.0.0.1");
    }
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
    while (!s.server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeAccountServer::~FakeAccountServer() {
    state_->server->stop();
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}

int FakeAccountServer::port() const {
    return state_->port;
}

std::string FakeAccountServer::baseUrl() const {
    return state_->base();
}

void FakeAccountServer::addUser(const std::string& email, const std::string& password,
                                const std::string& name, std::optional<std::string> termsVersion) {
    const std::lock_guard guard(state_->mutex);
    state_->users[lower(email)] = User{email, password, name, std::move(termsVersion), {}};
}

bool FakeAccountServer::hasUser(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    return state_->users.contains(lower(email));
}

std::optional<std::string> FakeAccountServer::termsVersionOf(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    const auto it = state_->users.find(lower(email));
    return it == state_->users.end() ? std::nullopt : it->second.termsVersion;
}

void FakeAccountServer::setAccessLifetime(std::int64_t seconds) {
    const std::lock_guard guard(state_->mutex);
    state_->accessLifetime = seconds;
}

void FakeAccountServer::revokeAccessTokens() {
    const std::lock_guard guard(state_->mutex);
    state_->accessTokens.clear();
}

void FakeAccountServer::revokeRefreshTokens() {
    const std::lock_guard guard(state_->mutex);
    state_->refreshTokens.clear();
}

void FakeAccountServer::approveDevice(const std::string& userCode, const std::string& email) {
    const std::lock_guard guard(state_->mutex);
    for (auto& [code, device] : state_->devices) {
        if (device.userCode == userCode) {
            device.approvedFor = email.empty() && !state_->users.empty()
                                     ? state_->users.begin()->first
                                     : lower(email);
        }
    }
}

void FakeAccountServer::expireDevice(const std::string& userCode) {
    const std::lock_guard guard(state_->mutex);
    for (auto& [code, device] : state_->devices) {
        if (device.userCode == userCode) {
            device.expired = true;
        }
    }
}

void FakeAccountServer::script(const std::string& method, const std::string& path, Reply reply,
                               int times, int after) {
    const std::lock_guard guard(state_->mutex);
    state_->scripts.push_back(Script{method, path, std::move(reply), times, after});
}

void FakeAccountServer::delay(const std::string& method, const std::string& path,
                              std::chrono::milliseconds wait) {
    const std::lock_guard guard(state_->mutex);
    state_->delays[{method, path}] = wait;
}

std::vector<nlohmann::json> FakeAccountServer::records(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    std::vector<Json> out;
    const auto it = state_->users.find(lower(email));
    if (it != state_->users.end()) {
        for (const auto& [key, record] : it->second.records) {
            out.push_back(record);
        }
    }
    return out;
}

void FakeAccountServer::putRecord(const std::string& email, const nlohmann::json& item) {
    const std::lock_guard guard(state_->mutex);
    auto& user = state_->users.at(lower(email));
    const std::string key =
        item.at("collection").get<std::string>() + "/" + lower(item.at("id").get<std::string>());
    user.records[key] = item;
    state_->stamps[lower(email) + "|" + key] = ++state_->serverTime;
}

std::vector<FakeAccountServer::Request> FakeAccountServer::requests() const {
    const std::lock_guard guard(state_->mutex);
    return state_->log;
}

std::vector<FakeAccountServer::Request> FakeAccountServer::requests(const std::string& method,
                                                                    const std::string& path) const {
    const std::lock_guard guard(state_->mutex);
    std::vector<Request> out;
    for (const auto& r : state_->log) {
        if (r.method == method && r.path == path) {
            out.push_back(r);
        }
    }
    return out;
}

std::size_t FakeAccountServer::count(const std::string& method, const std::string& path) const {
    return requests(method, path).size();
}

void FakeAccountServer::clearRequests() {
    const std::lock_guard guard(state_->mutex);
    state_->log.clear();
}

} // namespace ostrakel::tests
