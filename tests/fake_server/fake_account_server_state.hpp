// The stand-in account server's state and the helpers its request handlers share.
#pragma once

#include "tests/fake_server/fake_account_server.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <thread>
#include <utility>

namespace ostrakel::tests {

namespace fake_account {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

inline std::string lower(std::string text) {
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

// email keeps the spelling it was given. tokenReply sends that spelling to the client but
// lower-cases it for the token maps, so the field itself must not be used as a key.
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
    std::map<std::string, Json> contributions{}; ///< atlas contributions by server id
    Json pins = Json::array();
    Json alerts = Json::array();
};

// caveRow compares owner with the lower-cased e-mail of the viewer, so an owner stored with
// capitals would never be shown its cave as "mine".
struct SharedCave {
    std::string owner; ///< lower-case e-mail
    Json profile;
    std::string licence;
    std::int64_t updatedAt = 0;
};

// Each byte gives two lower-case hex digits, high half first, so 0xAB becomes "ab" and the 32-byte
// digest becomes 64 characters. EVP_Digest sets size, and the loop reads only that much of the
// larger buffer.
inline std::string sha256Hex(const std::string& bytes) {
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

// Haversine great-circle distance on a sphere of radius 6371 km; the arguments are in degrees.
// From (0, 0) to (1, 0), dLat is about 0.01745 radians, the atan2 term is half of that, and the
// result is about 111.2 km.
inline double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double radians = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * radians;
    const double dLon = (lon2 - lon1) * radians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * radians) * std::cos(lat2 * radians) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

/// The path's segment after `prefix` up to the next "/" (or the end), and what follows it.
inline std::optional<std::pair<std::string, std::string>> splitAfter(const std::string& path,
                                                                     std::string_view prefix) {
    // A path that is exactly the prefix names no item, so it is refused in the same way as a path
    // with another beginning.
    if (!path.starts_with(prefix) || path.size() == prefix.size()) {
        return std::nullopt;
    }
    const std::string rest = path.substr(prefix.size());
    const auto slash = rest.find('/');
    // An empty segment, as in "/v1/photos//file", is no match, so the first half of a returned
    // pair is never empty.
    if (slash == 0) {
        return std::nullopt;
    }
    if (slash == std::string::npos) {
        return std::pair{rest, std::string()};
    }
    // The second half keeps its leading slash: "/v1/photos/p1/file" with the prefix "/v1/photos/"
    // gives "p1" and "/file". Callers compare it with the slash included.
    return std::pair{rest.substr(0, slash), rest.substr(slash)};
}

// The expiry is a steady_clock time, so changing the system's wall clock neither ends nor prolongs
// a grant.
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
        // X.509 versions count from zero, so 2 means version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity starts an hour in the past, so a small clock difference does not make the
        // certificate "not yet valid", and it ends 24 hours after creation.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24L);
        X509_set_pubkey(cert, key);
        // This pointer belongs to the certificate, so the entry added below changes the subject in
        // place and the name must not be freed separately.
        X509_NAME* name = X509_get_subject_name(cert);
        const auto* cn = reinterpret_cast<const unsigned char*>("127.0.0.1");
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0);
        // Using the subject as the issuer as well is what makes the certificate self-signed. The
        // subject must be complete before this call, because the issuer is set from its present
        // content.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the fields set above; changing one of
        // them afterwards would make it invalid.
        if (X509_sign(cert, key, EVP_sha256()) == 0) {
            throw std::runtime_error("cannot sign a test certificate");
        }
    }
    // X509_set_pubkey takes its own reference to the key, so both objects are released here, each
    // once.
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // Copying is forbidden because two objects holding the same pointers would both free them.
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;
};

} // namespace fake_account

using namespace fake_account;

struct FakeAccountServer::State {
    Options options;
    // Members are destroyed in reverse order, so the certificate, declared before the server,
    // outlives it.
    std::unique_ptr<Certificate> certificate;
    std::unique_ptr<httplib::Server> server;
    // Destroying a std::thread that is still joinable ends the program, so it has to be joined
    // before the state goes away.
    std::thread thread;
    int port = 0;

    // One thread cannot lock this twice. Helpers such as nextToken, tokenReply and authorised
    // touch the shared maps and the counter without locking, so a caller must hold it already when
    // other threads may be active.
    mutable std::mutex mutex;
    std::map<std::string, User> users; ///< by lower-case e-mail
    std::map<std::string, AccessGrant> accessTokens;
    std::map<std::string, std::string> refreshTokens; ///< token to lower-case e-mail
    std::map<std::string, Device> devices;            ///< by device code
    std::map<std::string, Share> shares;
    std::vector<Script> scripts;
    std::map<std::pair<std::string, std::string>, std::chrono::milliseconds> delays;
    /// Requests (method, path) held until released, with how long each may wait at most.
    std::map<std::pair<std::string, std::string>, std::chrono::milliseconds> holds;
    std::condition_variable holdEnded;
    std::size_t heldNow = 0;
    std::vector<Request> log;
    // In seconds. tokenReply uses it both for the real expiry and for "expires_in"; with zero or
    // less, a new token is already refused by authorised.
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
    Json atlasStatus = Json{{"submissions", "public"}, {"reviewers", 2}, {"qualifiedReviewers", 1}};
    std::map<std::string, StoredFile> atlasMedia;
    /// Requests (method, path) whose next replies are lost after the normal handling, by count.
    std::map<std::pair<std::string, std::string>, int> lostReplies;
    /// A reply that is not JSON, set by the handler of the request being answered.
    std::optional<FakeAccountServer::Reply> raw;

    std::string base() const {
        return std::string(options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
    }

    static Json detail(std::string_view text) { return Json{{"detail", std::string(text)}}; }

    // The counter alone makes each token unique; the clock remainder only varies the text. The
    // first access token looks like "at-1-" followed by a number below 1000003.
    std::string nextToken(std::string_view kind) {
        return std::string(kind) + "-" + std::to_string(++counter) + "-" +
               std::to_string(Clock::now().time_since_epoch().count() % 1000003);
    }

    // Stores a new access and refresh token pair and returns the sign-in reply. Earlier tokens of
    // the user stay in the maps, so several sessions can exist side by side until removeTokensOf
    // is called.
    Json tokenReply(User& user) {
        const std::string access = nextToken("at");
        const std::string refresh = nextToken("rt");
        accessTokens[access] = {lower(user.email),
                                Clock::now() + std::chrono::seconds(accessLifetime)};
        refreshTokens[refresh] = lower(user.email);
        Json u{{"email", user.email}, {"name", user.name}};
        // The key is left out, rather than sent as null, when the user has no terms version.
        if (user.termsVersion) {
            u["terms_version"] = *user.termsVersion;
        }
        return Json{{"access_token", access},
                    {"refresh_token", refresh},
                    {"expires_in", accessLifetime},
                    {"user", u}};
    }

    // Returns the token's user, or null for a missing header, another scheme, an unknown or
    // expired token, or a user who no longer exists. The pointer leads into the users map and
    // stays valid until that entry is erased, even when others are added.
    User* authorised(const httplib::Request& req) {
        const std::string header = req.get_header_value("Authorization");
        if (!header.starts_with("Bearer ")) {
            return nullptr;
        }
        // 7 is the length of "Bearer " with its space.
        const auto it = accessTokens.find(header.substr(7));
        if (it == accessTokens.end() || it->second.expiresAt <= Clock::now()) {
            return nullptr;
        }
        const auto user = users.find(it->second.email);
        return user == users.end() ? nullptr : &user->second;
    }

    // With exceptions switched off, malformed input yields a discarded value instead of a throw.
    // That value is not an object, so text then finds no key in it.
    static Json body(const httplib::Request& req) { return Json::parse(req.body, nullptr, false); }

    // A missing key and a value that is not a string both give nothing, while an empty string is
    // returned as a present value.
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

    // A form field named "file" without a file name counts as no upload. The pointer leads into
    // the request and must not outlive it.
    static const httplib::MultipartFormData* filePart(const httplib::Request& req) {
        const auto it = req.files.find("file");
        return it == req.files.end() || it->second.filename.empty() ? nullptr : &it->second;
    }

    // Only photos are added up; the certificate files in user.files do not count.
    std::int64_t usedPhotoBytes(const User& user) const {
        std::int64_t used = 0;
        for (const auto& [id, photo] : user.photos) {
            used += static_cast<std::int64_t>(photo.bytes.size());
        }
        return used;
    }

    // Flattens a card into a list row: optional keys are copied only when present, and the fields
    // of the nested site move up to the row, its name becoming "siteName".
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
        // The row carries the number of points, not the points themselves; a missing or malformed
        // list counts as 0.
        row["points"] = card.contains("points") && card["points"].is_array() ? card["points"].size()
                                                                             : std::size_t{0};
        return row;
    }

    // Builds the list row of a cave, working out the totals from the profile. A null viewer stands
    // for nobody signed in, and then "mine" is false.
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
                // A leg without a kind counts as a line. A line leg of 10 m, one of 5 m without a
                // kind and one of 7 m of another kind add up to 15 m.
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
                    // The search starts at 0, so stations without a depth, or with a negative one,
                    // leave the maximum unchanged.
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
        // std::stod throws on absent or non-numeric text, so a search lacking one of the three
        // parameters matches nothing instead of failing the request.
        try {
            const double d = distanceKm(std::stod(req.get_param_value("lat")),
                                        std::stod(req.get_param_value("lon")), lat, lon);
            // Written before the radius is checked, so a row that does not match can carry a
            // distance too. A place exactly at the radius matches.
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
        // Leaves before the token check, so requests for other paths reach the normal handling
        // without being answered with 401 here.
        if (!photoFile && !certFile) {
            return std::nullopt;
        }
        User* user = authorised(req);
        if (user == nullptr) {
            return FakeAccountServer::Reply{401, detail("invalid_token").dump()};
        }
        const auto& store = photoFile ? user->photos : user->files;
        // The lookup is limited to the signed-in user's own files, so another user's id gives the
        // same 404 as an unknown one.
        const auto it = store.find(photoFile ? photo->first : cert->first);
        if (it == store.end()) {
            return FakeAccountServer::Reply{404, detail("not_found").dump()};
        }
        std::string type = it->second.type;
        // Photos store a short type that has to be translated, with anything but "png" sent as
        // JPEG. Certificate files already store a media type, which is passed on as it is.
        if (photoFile) {
            type = type == "png" ? "image/png" : "image/jpeg";
        }
        return FakeAccountServer::Reply{200, it->second.bytes, type};
    }

    // Signs the user out everywhere by dropping both kinds of token. The comparison is exact, so
    // the e-mail must be in the lower-case form that tokenReply stored.
    void removeTokensOf(const std::string& email) {
        std::erase_if(accessTokens, [&](const auto& entry) { return entry.second.email == email; });
        std::erase_if(refreshTokens, [&](const auto& entry) { return entry.second == email; });
    }

    /// The normal answer; status and JSON body.
    std::pair<int, Json> answer(const httplib::Request& req);

    using Answer = std::pair<int, Json>;

    /// Photos and certificate files of a signed-in user.
    std::optional<Answer> photosAnswer(const httplib::Request& req, User& user, const Json&);

    /// Community caves, cave card proposals, atlas submissions and uploads and photo reading of
    /// a signed-in user.
    std::optional<Answer> communityAnswer(const httplib::Request& req, User& user, const Json& in);

    /// The community atlas contribution service; `user` is null when the request is not
    /// signed in. Nothing for the atlas paths it does not serve.
    std::optional<Answer> atlasAnswer(const httplib::Request& req, User* user, const Json& in);

    void handle(const httplib::Request& req, httplib::Response& res);
};

} // namespace ostrakel::tests
