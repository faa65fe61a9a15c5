// A stand-in account server on 127.0.0.1 for tests and for trying sync by hand.
#include "tests/fake_server/fake_account_server.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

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

struct StoredFile {
    std::string bytes;
    std::string type; ///< file type of a photo, media type of a certificate file
    std::string originalName;
    std::int64_t createdAt = 0;
};

struct User {
    std::string email;
    std::string password;
    std::string name;
    std::optional<std::string> termsVersion;
    std::map<std::string, Json> records{}; ///< by collection "/" id
    std::map<std::string, StoredFile> photos{};
    std::map<std::string, StoredFile> files{}; ///< certificate files by key
    std::vector<Json> proposals{};
    std::map<std::string, Json> submissions{};
};

struct SharedCave {
    std::string owner; ///< lower-case e-mail
    Json profile;
    std::string licence;
    std::int64_t updatedAt = 0;
};

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double radians = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * radians;
    const double dLon = (lon2 - lon1) * radians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * radians) * std::cos(lat2 * radians) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

/// The path's segment after `prefix` up to the next "/" (or the end), and what follows it.
std::optional<std::pair<std::string, std::string>> splitAfter(const std::string& path,
                                                              std::string_view prefix) {
    if (!path.starts_with(prefix) || path.size() == prefix.size()) {
        return std::nullopt;
    }
    const std::string rest = path.substr(prefix.size());
    const auto slash = rest.find('/');
    if (slash == 0) {
        return std::nullopt;
    }
    if (slash == std::string::npos) {
        return std::pair{rest, std::string()};
    }
    return std::pair{rest.substr(0, slash), rest.substr(slash)};
}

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
    std::int64_t photoQuota = 100 * 1024 * 1024;
    std::int64_t maxPhotoBytes = 10 * 1024 * 1024;
    std::map<std::string, SharedCave> caves;
    std::map<std::string, Json> cards;
    Json photoStatus = Json{{"available", true}, {"recipient", "Trevanor map reading"}};
    std::string photoReadReply = R"({"scale":{"metersPerPixel":0.05},"note":"read"})";
    /// A reply that is not JSON, set by the handler of the request being answered.
    std::optional<FakeAccountServer::Reply> raw;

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

    static const httplib::MultipartFormData* filePart(const httplib::Request& req) {
        const auto it = req.files.find("file");
        return it == req.files.end() || it->second.filename.empty() ? nullptr : &it->second;
    }

    std::int64_t usedPhotoBytes(const User& user) const {
        std::int64_t used = 0;
        for (const auto& [id, photo] : user.photos) {
            used += static_cast<std::int64_t>(photo.bytes.size());
        }
        return used;
    }

    static Json summaryOf(const Json& card) {
        Json row{{"id", card.value("id", "")}};
        for (const char* key :
             {"name", "lastConfirmed", "confirmations", "version", "updatedAt", "attribution",
              "entryType", "status", "requiredLevel", "maxDepthM"}) {
            if (card.contains(key)) {
                row[key] = card[key];
            }
        }
        if (card.contains("site") && card["site"].is_object()) {
            const Json& site = card["site"];
            row["siteName"] = site.value("name", "");
            for (const char* key : {"siteId", "latitude", "longitude", "country"}) {
                if (site.contains(key)) {
                    row[key] = site[key];
                }
            }
        }
        row["points"] = card.contains("points") && card["points"].is_array() ? card["points"].size()
                                                                             : std::size_t{0};
        return row;
    }

    Json caveRow(const std::string& id, const SharedCave& cave, const User* viewer) const {
        const Json& p = cave.profile;
        Json row{{"id", id},
                 {"name", p.value("name", "")},
                 {"siteName", p.value("siteName", "")},
                 {"licence", cave.licence},
                 {"author", p.value("author", "")},
                 {"surveyDate", p.value("surveyDate", "")},
                 {"source", p.value("source", "manual")},
                 {"updatedAt", cave.updatedAt},
                 {"mine", viewer != nullptr && lower(viewer->email) == cave.owner},
                 {"hidden", false}};
        for (const char* key : {"siteId", "latitude", "longitude", "provenance"}) {
            if (p.contains(key)) {
                row[key] = p[key];
            }
        }
        double length = 0;
        double deepest = 0;
        if (p.contains("legs") && p["legs"].is_array()) {
            for (const auto& leg : p["legs"]) {
                if (leg.is_object() && leg.value("kind", "line") == "line") {
                    length += leg.value("lengthM", 0.0);
                }
            }
        }
        std::size_t stations = 0;
        if (p.contains("stations") && p["stations"].is_array()) {
            stations = p["stations"].size();
            for (const auto& station : p["stations"]) {
                if (station.is_object()) {
                    deepest = std::max(deepest, station.value("depthM", 0.0));
                }
            }
        }
        row["stations"] = stations;
        row["lengthM"] = length;
        row["maxDepthM"] = deepest;
        return row;
    }

    /// Whether a search by position matches a place; the distance goes into `row`.
    static bool near(const httplib::Request& req, Json& row, double lat, double lon) {
        try {
            const double d = distanceKm(std::stod(req.get_param_value("lat")),
                                        std::stod(req.get_param_value("lon")), lat, lon);
            row["distanceKm"] = d;
            return d <= std::stod(req.get_param_value("km"));
        } catch (const std::exception&) {
            return false;
        }
    }

    /// Replies whose body is a file rather than JSON; nothing for every other request.
    std::optional<FakeAccountServer::Reply> fileAnswer(const httplib::Request& req) {
        if (req.method != "GET") {
            return std::nullopt;
        }
        const auto photo = splitAfter(req.path, "/v1/photos/");
        const auto cert = splitAfter(req.path, "/v1/certifications/");
        const bool photoFile = photo && photo->second == "/file";
        const bool certFile = cert && cert->second == "/file";
        if (!photoFile && !certFile) {
            return std::nullopt;
        }
        User* user = authorised(req);
        if (user == nullptr) {
            return FakeAccountServer::Reply{401, detail("invalid_token").dump()};
        }
        const auto& store = photoFile ? user->photos : user->files;
        const auto it = store.find(photoFile ? photo->first : cert->first);
        if (it == store.end()) {
            return FakeAccountServer::Reply{404, detail("not_found").dump()};
        }
        std::string type = it->second.type;
        if (photoFile) {
            type = type == "png" ? "image/png" : "image/jpeg";
        }
        return FakeAccountServer::Reply{200, it->second.bytes, type};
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

        if (m == "GET" && p == "/v1/vizu-photo/status") {
            return {200, photoStatus};
        }
        if (m == "GET" && p == "/v1/cavecards") {
            Json items = Json::array();
            for (const auto& [id, card] : cards) {
                Json row = summaryOf(card);
                const Json site = card.value("site", Json::object());
                if (req.has_param("site")) {
                    if (site.value("siteId", "") != req.get_param_value("site")) {
                        continue;
                    }
                } else if (req.has_param("q")) {
                    if (lower(card.value("name", "")).find(lower(req.get_param_value("q"))) ==
                        std::string::npos) {
                        continue;
                    }
                } else if (!near(req, row, site.value("latitude", 0.0),
                                 site.value("longitude", 0.0))) {
                    continue;
                }
                items.push_back(row);
            }
            return {200, Json{{"items", items}}};
        }
        if (m == "GET" && p != "/v1/cavecards/proposals/mine") {
            if (const auto card = splitAfter(p, "/v1/cavecards/"); card && card->second.empty()) {
                const auto it = cards.find(card->first);
                if (it == cards.end()) {
                    return {404, detail("not_found")};
                }
                return {200, it->second};
            }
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
        if (const auto r = photosAnswer(req, *user, in)) {
            return *r;
        }
        if (const auto r = communityAnswer(req, *user, in)) {
            return *r;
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

    using Answer = std::pair<int, Json>;

    /// Photos and certificate files of a signed-in user.
    std::optional<Answer> photosAnswer(const httplib::Request& req, User& user, const Json&) {
        const std::string& m = req.method;
        const std::string& p = req.path;
        if (m == "GET" && p == "/v1/photos") {
            Json items = Json::array();
            for (const auto& [id, photo] : user.photos) {
                items.push_back(Json{{"id", id},
                                     {"file_type", photo.type},
                                     {"size", photo.bytes.size()},
                                     {"sha256", sha256Hex(photo.bytes)},
                                     {"created_at", photo.createdAt}});
            }
            return Answer{200, Json{{"items", items},
                                    {"usedBytes", usedPhotoBytes(user)},
                                    {"quotaBytes", photoQuota},
                                    {"maxBytes", maxPhotoBytes}}};
        }
        if (m == "GET" && p == "/v1/photos/usage") {
            return Answer{200, Json{{"usedBytes", usedPhotoBytes(user)},
                                    {"quotaBytes", photoQuota},
                                    {"maxBytes", maxPhotoBytes},
                                    {"count", user.photos.size()}}};
        }
        if (const auto photo = splitAfter(p, "/v1/photos/"); photo && photo->second.empty()) {
            const std::string& id = photo->first;
            if (m == "DELETE") {
                return user.photos.erase(id) > 0 ? Answer{204, Json()}
                                                 : Answer{404, detail("not_found")};
            }
            if (m == "PUT") {
                const auto* file = filePart(req);
                if (file == nullptr || req.files.size() != 1) {
                    return Answer{400, detail("bad_request")};
                }
                const auto size = static_cast<std::int64_t>(file->content.size());
                if (size > maxPhotoBytes) {
                    // As a proxy in front of the server answers: not JSON.
                    raw = FakeAccountServer::Reply{
                        413, "<html><body>413 Request Entity Too Large</body></html>", "text/html"};
                    return Answer{413, Json()};
                }
                const auto old = user.photos.find(id);
                const std::int64_t used =
                    usedPhotoBytes(user) -
                    (old == user.photos.end()
                         ? 0
                         : static_cast<std::int64_t>(old->second.bytes.size()));
                if (used + size > photoQuota) {
                    return Answer{413, Json{{"detail", "photo_quota_exceeded"},
                                            {"usedBytes", used},
                                            {"quotaBytes", photoQuota}}};
                }
                const auto dot = file->filename.rfind('.');
                const std::string type =
                    dot == std::string::npos ? "jpg" : file->filename.substr(dot + 1);
                user.photos[id] = StoredFile{file->content, type, file->filename, ++serverTime};
                return Answer{200, Json{{"id", id}}};
            }
        }
        if (m == "GET" && p == "/v1/certifications/files") {
            Json items = Json::array();
            for (const auto& [key, file] : user.files) {
                const std::string type = file.type.find("png") != std::string::npos   ? "png"
                                         : file.type.find("pdf") != std::string::npos ? "pdf"
                                                                                      : "jpg";
                items.push_back(Json{{"cert_id", key},
                                     {"file_type", type},
                                     {"size", file.bytes.size()},
                                     {"original_name", file.originalName},
                                     {"created_at", file.createdAt}});
            }
            return Answer{200, Json{{"items", items}}};
        }
        if (const auto cert = splitAfter(p, "/v1/certifications/");
            cert && cert->second == "/file") {
            const std::string& key = cert->first;
            if (m == "DELETE") {
                return user.files.erase(key) > 0 ? Answer{200, Json{{"ok", true}}}
                                                 : Answer{404, detail("not_found")};
            }
            if (m == "PUT") {
                const auto* file = filePart(req);
                if (file == nullptr || req.files.size() != 1) {
                    return Answer{400, detail("bad_request")};
                }
                user.files[key] =
                    StoredFile{file->content, file->content_type, file->filename, ++serverTime};
                return Answer{200, Json{{"cert_id", key}}};
            }
        }
        return std::nullopt;
    }

    /// Community caves, cave card proposals, atlas submissions and uploads and photo reading of
    /// a signed-in user.
    std::optional<Answer> communityAnswer(const httplib::Request& req, User& user, const Json& in) {
        const std::string& m = req.method;
        const std::string& p = req.path;
        const std::string owner = lower(user.email);
        if (m == "GET" && p == "/v1/caves") {
            Json items = Json::array();
            for (const auto& [id, cave] : caves) {
                Json row = caveRow(id, cave, &user);
                if (req.has_param("site")) {
                    if (cave.profile.value("siteId", "") != req.get_param_value("site")) {
                        continue;
                    }
                } else if (!near(req, row, cave.profile.value("latitude", 0.0),
                                 cave.profile.value("longitude", 0.0))) {
                    continue;
                }
                items.push_back(row);
            }
            return Answer{200, Json{{"items", items}}};
        }
        if (m == "POST" && p == "/v1/caves") {
            if (!in.is_object() || !in.contains("profile") || !in["profile"].is_object() ||
                !text(in, "licence") || in.value("confirm", false) != true) {
                return Answer{400, detail("bad_request")};
            }
            const std::string id = "cave" + std::to_string(1000 + ++counter);
            caves[id] = SharedCave{owner, in["profile"], *text(in, "licence"), ++serverTime};
            return Answer{201, Json{{"id", id}}};
        }
        if (const auto cave = splitAfter(p, "/v1/caves/")) {
            const auto it = caves.find(cave->first);
            if (m == "GET" && cave->second.empty()) {
                return it == caves.end() ? Answer{404, detail("not_found")}
                                         : Answer{200, Json{{"profile", it->second.profile}}};
            }
            if (m == "DELETE" && cave->second.empty()) {
                if (it == caves.end()) {
                    return Answer{404, detail("not_found")};
                }
                if (it->second.owner != owner) {
                    return Answer{403, detail("not_owner")};
                }
                caves.erase(it);
                return Answer{204, Json()};
            }
            if (m == "POST" && cave->second == "/report") {
                if (!text(in, "reason")) {
                    return Answer{400, detail("bad_request")};
                }
                return it == caves.end() ? Answer{404, detail("not_found")}
                                         : Answer{200, Json{{"ok", true}}};
            }
        }
        if (m == "POST" && p == "/v1/cavecards") {
            if (!in.is_object() || !in.contains("card") || !in["card"].is_object() ||
                in.value("consent", false) != true || !in.contains("anonymous") ||
                !in["anonymous"].is_boolean() || !text(in, "comment")) {
                return Answer{400, detail("consent_required")};
            }
            const std::int64_t id = ++counter;
            user.proposals.push_back(Json{{"id", id},
                                          {"cardId", ""},
                                          {"kind", "new"},
                                          {"state", "pending"},
                                          {"reason", ""},
                                          {"createdAt", ++serverTime},
                                          {"name", in["card"].value("name", "")},
                                          {"fields", Json::array()}});
            return Answer{201, Json{{"id", "prop" + std::to_string(id)}}};
        }
        if (m == "GET" && p == "/v1/cavecards/proposals/mine") {
            return Answer{200, Json{{"items", user.proposals}}};
        }
        if (const auto card = splitAfter(p, "/v1/cavecards/"); card && m == "POST") {
            const auto it = cards.find(card->first);
            if (it == cards.end()) {
                return Answer{404, detail("not_found")};
            }
            if (card->second == "/edits") {
                if (!in.is_object() || in.value("consent", false) != true ||
                    !in.contains("baseVersion") || !in["baseVersion"].is_number_integer() ||
                    !in.contains("changes") || !in["changes"].is_object()) {
                    return Answer{400, detail("bad_request")};
                }
                if (in["changes"].empty()) {
                    return Answer{422, detail("no_changes")};
                }
                if (in["baseVersion"] != it->second.value("version", 0)) {
                    return Answer{409, detail("version_conflict")};
                }
                Json fields = Json::array();
                for (const auto& [key, value] : in["changes"].items()) {
                    fields.push_back(key);
                }
                user.proposals.push_back(Json{{"id", ++counter},
                                              {"cardId", card->first},
                                              {"kind", "edit"},
                                              {"state", "pending"},
                                              {"reason", ""},
                                              {"createdAt", ++serverTime},
                                              {"name", it->second.value("name", "")},
                                              {"fields", fields}});
                return Answer{201, Json::object()};
            }
            if (card->second == "/confirm") {
                const auto date = text(in, "date");
                if (!date || date->size() != 10) {
                    return Answer{400, detail("invalid_date")};
                }
                it->second["lastConfirmed"] = *date;
                it->second["confirmations"] = it->second.value("confirmations", 0) + 1;
                return Answer{200, Json{{"ok", true}}};
            }
            if (card->second == "/report") {
                return text(in, "reason") ? Answer{200, Json{{"ok", true}}}
                                          : Answer{400, detail("bad_request")};
            }
        }
        if (m == "POST" && p == "/v1/atlas/submissions") {
            if (!in.is_object() || !in.contains("profile") || !in["profile"].is_object() ||
                !text(in, "licence") || !in.contains("consent") || !in["consent"].is_object()) {
                return Answer{400, detail("rights_not_confirmed")};
            }
            const Json& profile = in["profile"];
            const std::string id = "sub" + std::to_string(100000 + ++counter);
            const std::int64_t now = ++serverTime;
            user.submissions[id] =
                Json{{"id", id},
                     {"state", "pending"},
                     {"name", profile.value("name", "")},
                     {"siteName", profile.value("siteName", "")},
                     {"licence", *text(in, "licence")},
                     {"stations", profile.contains("stations") && profile["stations"].is_array()
                                      ? profile["stations"].size()
                                      : std::size_t{0}},
                     {"hasPhoto", in.contains("photo")},
                     {"reason", ""},
                     {"createdAt", now},
                     {"updatedAt", now}};
            return Answer{201, Json{{"id", id}}};
        }
        if (m == "GET" && p == "/v1/atlas/submissions/mine") {
            Json items = Json::array();
            for (const auto& [id, submission] : user.submissions) {
                items.push_back(submission);
            }
            return Answer{200, Json{{"items", items}}};
        }
        if (const auto submission = splitAfter(p, "/v1/atlas/submissions/");
            submission && m == "DELETE" && submission->second.empty()) {
            return user.submissions.erase(submission->first) > 0 ? Answer{204, Json()}
                                                                 : Answer{404, detail("not_found")};
        }
        if (const auto contribution = splitAfter(p, "/v1/atlas/contributions/");
            contribution && m == "POST" && contribution->second == "/attachments") {
            const auto* file = filePart(req);
            if (file == nullptr) {
                return Answer{400, detail("bad_request")};
            }
            Json fields = Json::object();
            for (const auto& [name, part] : req.files) {
                if (name != "file") {
                    fields[name] = part.content;
                }
            }
            return Answer{201, Json{{"id", "att" + std::to_string(++counter)},
                                    {"fileName", file->filename},
                                    {"size", file->content.size()},
                                    {"fields", fields}}};
        }
        if (m == "POST" && p == "/v1/vizu-photo/read") {
            const Json consent = in.is_object() ? in.value("consent", Json()) : Json();
            const Json photo = in.is_object() ? in.value("photo", Json()) : Json();
            if (!consent.is_object() || !text(consent, "version") ||
                consent.value("sendPhoto", false) != true || !text(photo, "dataBase64")) {
                return Answer{400, detail("consent_required")};
            }
            raw = FakeAccountServer::Reply{200, photoReadReply, "application/json"};
            return Answer{200, Json()};
        }
        return std::nullopt;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        Request seen{req.method, req.path, req.target, {}, req.body, {}};
        for (const auto& [name, value] : req.headers) {
            seen.headers.emplace(lower(name), value);
        }
        for (const auto& [name, part] : req.files) {
            seen.parts.push_back({part.name, part.filename, part.content_type, part.content});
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
                raw.reset();
                scripted = fileAnswer(req);
            }
            if (!scripted) {
                normal = answer(req);
                scripted = std::exchange(raw, std::nullopt);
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
        if (normal.first != 204) {
            res.set_content(normal.second.dump(), "application/json");
        }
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

void FakeAccountServer::setPhotoLimits(std::int64_t quotaBytes, std::int64_t maxPhotoBytes) {
    const std::lock_guard guard(state_->mutex);
    state_->photoQuota = quotaBytes;
    state_->maxPhotoBytes = maxPhotoBytes;
}

void FakeAccountServer::putPhoto(const std::string& email, const std::string& id,
                                 const std::string& bytes, const std::string& fileType) {
    const std::lock_guard guard(state_->mutex);
    state_->users.at(lower(email)).photos[id] =
        StoredFile{bytes, fileType, id + "." + fileType, ++state_->serverTime};
}

std::optional<std::string> FakeAccountServer::photo(const std::string& email,
                                                    const std::string& id) const {
    const std::lock_guard guard(state_->mutex);
    const auto& photos = state_->users.at(lower(email)).photos;
    const auto it = photos.find(id);
    return it == photos.end() ? std::nullopt : std::optional(it->second.bytes);
}

std::optional<std::string> FakeAccountServer::certificateFile(const std::string& email,
                                                              const std::string& certId) const {
    const std::lock_guard guard(state_->mutex);
    const auto& files = state_->users.at(lower(email)).files;
    const auto it = files.find(certId);
    return it == files.end() ? std::nullopt : std::optional(it->second.bytes);
}

void FakeAccountServer::putCertificateFile(const std::string& email, const std::string& certId,
                                           const std::string& bytes, const std::string& contentType,
                                           const std::string& originalName,
                                           std::optional<std::int64_t> createdAt) {
    const std::lock_guard guard(state_->mutex);
    const std::int64_t stamp = ++state_->serverTime;
    state_->users.at(lower(email)).files[certId] =
        StoredFile{bytes, contentType, originalName, createdAt.value_or(stamp)};
}

void FakeAccountServer::putCard(const nlohmann::json& card) {
    const std::lock_guard guard(state_->mutex);
    state_->cards[card.at("id").get<std::string>()] = card;
}

std::string FakeAccountServer::putSharedCave(const std::string& email,
                                             const nlohmann::json& profile,
                                             const std::string& licence) {
    const std::lock_guard guard(state_->mutex);
    const std::string id = "cave" + std::to_string(1000 + ++state_->counter);
    state_->caves[id] = SharedCave{lower(email), profile, licence, ++state_->serverTime};
    return id;
}

void FakeAccountServer::setPhotoReading(nlohmann::json status, std::string readReply) {
    const std::lock_guard guard(state_->mutex);
    state_->photoStatus = std::move(status);
    state_->photoReadReply = std::move(readReply);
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
