// A stand-in for Garmin's sign-on, token and Connect services on 127.0.0.1, for tests.
#include "tests/fake_server/fake_garmin_server.hpp"
#include "tests/support/http_serving.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace ostrakel::tests {

namespace {

// Base64 with the URL alphabet and no "=" padding. Bytes enter value from the right and leave in
// groups of six bits; older bits may overflow harmlessly because only the low ones are read. The
// single byte "a" (0x61) gives 24, "Y", and leaves two bits.
std::string b64url(const std::string& in) {
    static constexpr char a[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (unsigned char c : in) {
        value = (value << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += a[(value >> bits) & 63];
        }
    }
    // The remaining two or four bits are filled with zeros on the right: for "a" the bits 01
    // become 010000, which is 16, "Q", so the result is "YQ".
    if (bits > 0) {
        out += a[(value << (6 - bits)) & 63];
    }
    return out;
}

// The inner double braces make an object; with single ones the JSON library would build the array
// ["type", ...].
nlohmann::json status(const std::string& type) {
    return {{"responseStatus", {{"type", type}}}};
}

} // namespace

struct FakeGarminServer::State {
    // Guards the fields shared by the request handler and the setters called from test threads.
    // port is the exception, as it is fixed before the serving thread starts.
    mutable std::mutex mutex;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string email, password, fullName;
    std::optional<std::string> mfaCode;
    std::string acceptedClient = "KEEPRS_JPTEYAM_HGAOZD_DLFPPBA_XM_6337S7";
    // Only written into issued tokens for the client to read. The server's own check does not look
    // at it, so a token with a past expiry is still accepted here.
    double exp = 4'000'000'000.0;
    nlohmann::json activities = nlohmann::json::array();
    std::map<std::string, std::string> files;
    std::map<std::string, std::deque<Reply>> scripted;
    std::vector<Request> log;
    std::set<std::string> accessTokens, refreshTokens, tickets, mfaSessions;
    std::string lastAccess;
    int counter = 0;

    // Puts a new token pair in out and remembers both. The counter also numbers tickets and
    // sessions: a sign-in with a second factor uses "s1" and "ST-2", and the tokens that follow
    // carry the tags "a3" and "r3".
    std::string issueTokens(nlohmann::json& out) {
        ++counter;
        lastAccess = tokenWith(exp, "a" + std::to_string(counter));
        const auto refresh = "r" + std::to_string(counter);
        accessTokens.insert(lastAccess);
        refreshTokens.insert(refresh);
        out = {{"access_token", lastAccess}, {"refresh_token", refresh}};
        return lastAccess;
    }

    // A token counts only if issueTokens recorded it. The header name is lower-case because the
    // handler stores names that way.
    bool authorised(const Request& r) {
        const auto a = r.header("authorization");
        return a && a->starts_with("Bearer ") && accessTokens.contains(a->substr(7));
    }

    // Works out the normal reply and runs with the mutex held, so it must not call the public
    // methods, which lock it again. The sign-on and token paths come before the authorisation
    // check because a client has no access token yet; other paths get 401 without one, even
    // unknown ones.
    Reply answer(const Request& r) {
        auto json = [](int st, const nlohmann::json& j) { return Reply{st, j.dump()}; };
        if (r.path == "/mobile/api/login") {
            const auto in = nlohmann::json::parse(r.body, nullptr, false);
            if (!in.is_object() || in.value("username", "") != email ||
                in.value("password", "") != password) {
                return json(401, status("INVALID_USERNAME_PASSWORD"));
            }
            if (mfaCode) {
                const auto session = "s" + std::to_string(++counter);
                mfaSessions.insert(session);
                Reply reply = json(
                    200, nlohmann::json{{"responseStatus", {{"type", "MFA_REQUIRED"}}},
                                        {"customerMfaInfo", {{"mfaLastMethodUsed", "email"}}}});
                // Reply has no place for a cookie in this code's use of it, so the session travels
                // in contentType; the handler turns it into a Set-Cookie header and restores the
                // JSON type.
                reply.contentType = "set-cookie:" + session;
                return reply;
            }
            const auto ticket = "ST-" + std::to_string(++counter);
            tickets.insert(ticket);
            auto out = status("SUCCESSFUL");
            out["serviceTicketId"] = ticket;
            return json(200, out);
        }
        if (r.path == "/mobile/api/mfa/verifyCode") {
            const auto in = nlohmann::json::parse(r.body, nullptr, false);
            const auto cookie = r.header("cookie").value_or("");
            bool session = false;
            // The cookie header may hold several cookies, so each known session is searched for
            // anywhere within it.
            for (const auto& s : mfaSessions) {
                session = session || cookie.find("GARMIN-SSO=" + s) != std::string::npos;
            }
            if (!session || !in.is_object() || !mfaCode ||
                in.value("mfaVerificationCode", "") != *mfaCode) {
                // A wrong code or unknown session is reported in the body under status 200, not as
                // an HTTP error. The session is kept, so the client can try again.
                auto out = status("MFA_REQUIRED");
                return json(200, out);
            }
            const auto ticket = "ST-" + std::to_string(++counter);
            tickets.insert(ticket);
            auto out = status("SUCCESSFUL");
            out["serviceTicketId"] = ticket;
            return json(200, out);
        }
        if (r.path == "/di-oauth2-service/oauth/token") {
            const auto f = r.form();
            const auto grant = f.contains("grant_type") ? f.at("grant_type") : "";
            // Any other grant type, or none, is handled as the exchange of a service ticket below.
            if (grant == "refresh_token") {
                if (!f.contains("refresh_token") ||
                    !refreshTokens.contains(f.at("refresh_token"))) {
                    return json(401, {{"error", "invalid_grant"}});
                }
                nlohmann::json out;
                issueTokens(out);
                return json(200, out);
            }
            if (!f.contains("client_id") || f.at("client_id") != acceptedClient ||
                !f.contains("service_ticket") || !tickets.contains(f.at("service_ticket"))) {
                return json(400, {{"error", "invalid_client"}});
            }
            nlohmann::json out;
            issueTokens(out);
            return json(200, out);
        }
        if (!authorised(r)) {
            return json(401, {{"error", "unauthorised"}});
        }
        if (r.path == "/userprofile-service/socialProfile") {
            return json(200, {{"fullName", fullName}, {"displayName", "dn"}, {"userName", "un"}});
        }
        if (r.path == "/activitylist-service/activities/search/activities") {
            const auto start = std::stoul(r.query.at("start"));
            const auto limit = std::stoul(r.query.at("limit"));
            nlohmann::json page = nlohmann::json::array();
            // Both bounds matter: with 5 activities, start 3 and limit 3 give items 3 and 4, and a
            // start past the end gives an empty page, which tells a paging client to stop.
            for (std::size_t i = start; i < activities.size() && i < start + limit; ++i) {
                page.push_back(activities[i]);
            }
            return json(200, page);
        }
        const std::string prefix = "/download-service/files/activity/";
        if (r.path.starts_with(prefix)) {
            const auto it = files.find(r.path.substr(prefix.size()));
            if (it == files.end()) {
                return json(404, {});
            }
            return Reply{200, it->second, "application/octet-stream"};
        }
        return json(404, {});
    }
};

std::optional<std::string> FakeGarminServer::Request::header(const std::string& name) const {
    const auto it = headers.find(name);
    if (it == headers.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Decodes a URL-encoded body. The parsed parameters may repeat a key, in which case the later one
// overwrites the earlier. The parser comes from httplib's detail namespace, which is not its
// public interface and may change with the library.
std::map<std::string, std::string> FakeGarminServer::Request::form() const {
    std::map<std::string, std::string> out;
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    for (const auto& [k, v] : params) {
        out[k] = v;
    }
    return out;
}

FakeGarminServer::FakeGarminServer() : state_(std::make_unique<State>()) {
    State& s = *state_;
    // Captures the state by reference. That holds because the state lives on the heap and the
    // destructor joins the serving thread before freeing it.
    const auto handler = [&s](const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [k, v] : req.params) {
            r.query[k] = v;
        }
        for (const auto& [k, v] : req.headers) {
            std::string lower = k;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Lower-casing lets Request::header find a name however the client wrote it. emplace
            // keeps the first of repeated headers, while the query loop above keeps the last
            // value.
            r.headers.emplace(lower, v);
        }
        r.body = req.body;
        Reply reply;
        {
            // One lock covers logging, choosing and building the reply, so concurrent requests
            // cannot take the same scripted reply or token number. It is released before the
            // response is filled in.
            std::lock_guard lock(s.mutex);
            s.log.push_back(r);
            // Scripted replies are used in the order they were added, whatever the method, and
            // bypass answer, so they check no token and issue none. Once the queue is empty,
            // normal handling resumes.
            auto& queue = s.scripted[r.path];
            if (!queue.empty()) {
                reply = queue.front();
                queue.pop_front();
            } else {
                reply = s.answer(r);
            }
        }
        if (reply.contentType.starts_with("set-cookie:")) {
            res.set_header("Set-Cookie",
                           "GARMIN-SSO=" + reply.contentType.substr(11) + "; Path=/; HttpOnly");
            reply.contentType = "application/json";
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType);
    };
    s.server.Get(".*", handler);
    s.server.Post(".*", handler);
    // Each connection serves one request, so no idle connection keeps a worker busy while the
    // server is being stopped.
    s.server.set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so the port is known and baseUrl works as soon as
    // the constructor returns.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) {
        throw std::runtime_error("the fake Garmin server cannot bind to 127.0.0.1");
    }
    s.thread = ostrakel::tests::serveBound(s.server, s.port);
}

FakeGarminServer::~FakeGarminServer() {
    // Stopping must come first: the thread runs until the server stops, and joining before that
    // would wait forever.
    state_->server.stop();
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}

std::string FakeGarminServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(state_->port);
}

// Replaces all four values under one lock, so no sign-in sees a mix of old and new. Without an MFA
// code, sign-in gives a ticket at once. Tokens issued earlier stay accepted.
void FakeGarminServer::setAccount(std::string email, std::string password,
                                  std::optional<std::string> mfaCode, std::string fullName) {
    std::lock_guard lock(state_->mutex);
    state_->email = std::move(email);
    state_->password = std::move(password);
    state_->mfaCode = std::move(mfaCode);
    state_->fullName = std::move(fullName);
}

void FakeGarminServer::setAcceptedClient(std::string id) {
    std::lock_guard lock(state_->mutex);
    state_->acceptedClient = std::move(id);
}

// Affects only tokens issued from now on, as the expiry is fixed inside the token text.
void FakeGarminServer::setTokenExpiry(double exp) {
    std::lock_guard lock(state_->mutex);
    state_->exp = exp;
}

void FakeGarminServer::setActivities(nlohmann::json list) {
    std::lock_guard lock(state_->mutex);
    state_->activities = std::move(list);
}

void FakeGarminServer::setFile(std::string activityId, std::string bytes) {
    std::lock_guard lock(state_->mutex);
    state_->files[std::move(activityId)] = std::move(bytes);
}

void FakeGarminServer::script(const std::string& path, Reply reply) {
    std::lock_guard lock(state_->mutex);
    state_->scripted[path].push_back(std::move(reply));
}

// Returns a copy, so the caller can read it while the server goes on logging.
std::vector<FakeGarminServer::Request> FakeGarminServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->log;
}

std::vector<FakeGarminServer::Request> FakeGarminServer::requests(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    std::vector<Request> out;
    for (const auto& r : state_->log) {
        if (r.path == path) {
            out.push_back(r);
        }
    }
    return out;
}

// Empties the log only; scripted replies, tokens and the counter are kept.
void FakeGarminServer::clearRequests() {
    std::lock_guard lock(state_->mutex);
    state_->log.clear();
}

// Empty until the first token has been issued.
std::string FakeGarminServer::lastAccessToken() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastAccess;
}

// Builds the three dot-separated parts of a JWT with a fixed text in place of a signature.
// tokenWith(5, "a1") encodes the payload {"exp":5.0,"jti":"a1"}; the tag keeps tokens with the
// same expiry apart. Calling this does not register the token with a server.
std::string FakeGarminServer::tokenWith(double exp, const std::string& tag) {
    return b64url(R"({"alg":"none"})") + "." +
           b64url(nlohmann::json{{"exp", exp}, {"jti", tag}}.dump()) + ".sig";
}

} // namespace ostrakel::tests
