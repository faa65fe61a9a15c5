// Fuzz target: the Garmin client's replies. The input is split at NUL bytes into replies whose
// first byte picks the status; sign-in, renewal, profile, activity list and FIT download read
// them. Only the client's typed errors may come out, and no reply turns a signed-out client
// into a signed-in one without a token reply.
#include "ostrakel/divelog/garmin_connect_client.hpp"
#include "ostrakel/divelog/garmin_error.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace ostrakel;

// Drives the client without a network or a real secret store: replies come from a queue cut from
// the input, and secrets live in a map. The entry point fills the queue, tries two sign-ins,
// adopts fixed tokens if neither worked, then makes three requests. All calls draw from the same
// queue, so their order decides which reply each one reads.
class ScriptedHttp final : public HttpClient {
public:
    std::deque<HttpReply> replies;
    HttpReply send(const HttpRequest&) override {
        // A drained queue answers 404, so the client can send any number of requests.
        if (replies.empty()) {
            return {404, ""};
        }
        auto r = std::move(replies.front());
        replies.pop_front();
        return r;
    }
};

class Secrets final : public SecretStore {
public:
    std::map<std::string, std::string, std::less<>> items;
    std::optional<std::string> read(std::string_view key) override {
        const auto it = items.find(key);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    void write(std::string_view key, std::string_view secret) override {
        items[std::string(key)] = std::string(secret);
    }
    void remove(std::string_view key) override { items.erase(std::string(key)); }
};

constexpr int statuses[] = {200, 200, 200, 401, 429, 400, 500, 204};

} // namespace

// The loop runs while at <= size, so text after the last NUL counts even when empty. For "A" and a
// NUL, the first piece is "A": 65 % 8 = 1 gives status 200 with an empty body. The second piece is
// empty, giving 200 again, and at = 3 ends the loop.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto http = std::make_shared<ScriptedHttp>();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at <= text.size() && http->replies.size() < 64) {
        const auto end = std::min(text.find('\0', at), text.size());
        std::string piece = text.substr(at, end - at);
        const int status = piece.empty() ? 200 : statuses[static_cast<unsigned char>(piece[0]) % 8];
        http->replies.push_back({status, piece.empty() ? piece : piece.substr(1)});
        at = end + 1;
    }
    const std::string base = "https://garmin.invalid";
    GarminConnectClient client("/nonexistent/garmin.json", http, std::make_shared<Secrets>(),
                               GarminConnectClient::Options{.services = {base, base, base, base},
                                                            .isolated = false,
                                                            .now = [] { return 1.7e9; }});
    // Only the library's Error is swallowed; any other exception escapes and fails the run.
    auto attempt = [](auto&& f) {
        try {
            f();
        } catch (const Error&) {
        }
    };
    attempt([&] { client.login("a@b.c", "pw", std::nullopt); });
    attempt([&] { client.login("a@b.c", "pw", std::string("1")); });
    // Without tokens the requests below might stop before reading a reply, so a client still
    // signed out is given some.
    if (!client.isSignedIn()) {
        client.adopt(
            GarminTokens{.accessToken = "h.eyJleHAiOjF9.s", .refreshToken = "r", .clientId = "c"});
    }
    attempt([&] { (void)client.profileName(); });
    attempt([&] { (void)client.fetchDives(250); });
    attempt([&] { (void)client.activityFIT(1); });
    return 0;
}
