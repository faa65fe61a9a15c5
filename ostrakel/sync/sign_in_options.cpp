// Which native sign-in methods the account server accepts, and the state of the sign-in
// buttons that follows from it.
#include "ostrakel/sync/sign_in_options.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/promo_client.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/http_url.hpp"

#include <nlohmann/json.hpp>

#include <chrono>

namespace ostrakel {

namespace {

/// Spaces and tabs only: a line break inside the identifier is the server's to fix.
std::string trimmedBlanks(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<bool> SignInOptions::jsonBool(const nlohmann::json* value) {
    if (!value || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

SignInOptions SignInOptions::from(const nlohmann::json& config) {
    SignInOptions out;
    const auto member = [&config](const char* key) -> const nlohmann::json* {
        if (!config.is_object()) {
            return nullptr;
        }
        const auto it = config.find(key);
        return it == config.end() ? nullptr : &*it;
    };
    std::string id;
    if (const auto* raw = member("google_client_id"); raw && raw->is_string()) {
        id = trimmedBlanks(raw->get<std::string>());
    }
    if (jsonBool(member("google_android")) == std::optional<bool>(true) && !id.empty() &&
        graphemeCount(id) <= maxClientIDLength) {
        out.googleServerClientID = std::move(id);
    }
    out.appleNative = jsonBool(member("apple_native")) == std::optional<bool>(true);
    return out;
}

std::optional<SignInOptions> SignInOptions::decode(std::string_view bytes) {
    const auto config = nlohmann::json::parse(bytes, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        return std::nullopt;
    }
    const auto apple = config.find("apple_native");
    if (apple == config.end() || !jsonBool(&*apple)) {
        return std::nullopt;
    }
    return from(config);
}

std::optional<SignInOptions> SignInOptions::fetch(HttpClient& http, std::string_view server,
                                                  bool isolated) {
    if (isolated) {
        return std::nullopt;
    }
    std::string url(server.empty() ? BuildInfo::defaultServer() : server);
    url += configPath;
    const auto parsed = HttpUrl::parse(url);
    if (!parsed || parsed->hasUserInfo || parsed->hasQuery || parsed->hasFragment ||
        (parsed->origin.scheme != "https" && !HttpUrl::isLoopbackHost(parsed->origin.host))) {
        return std::nullopt;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.timeout = std::chrono::seconds(15);
    request.maxReplyBytes = 64u * 1024u;
    request.setHeader("User-Agent", std::string(PromoClient::userAgent));
    SyncClient::markTrevanorClient(request);
    try {
        const auto reply = http.send(request);
        if (reply.status != 200) {
            return std::nullopt;
        }
        return decode(reply.body);
    } catch (...) {
        // Every failure reads as "options unknown"; the screen offers a retry.
        return std::nullopt;
    }
}

SignInButtons::State SignInButtons::State::fetching() const {
    if (std::holds_alternative<SignInOptions>(value)) {
        return *this;
    }
    return State{Loading{}};
}

SignInButtons::State
SignInButtons::State::fetched(const std::optional<SignInOptions>& result) const {
    if (result) {
        return State{*result};
    }
    if (std::holds_alternative<SignInOptions>(value)) {
        return *this;
    }
    return State{Unavailable{}};
}

SignInButtons SignInButtons::of(const State& state, bool busy) {
    if (const auto* options = std::get_if<SignInOptions>(&state.value)) {
        return {options->appleNative, !busy, false, false};
    }
    if (std::holds_alternative<Loading>(state.value)) {
        return {false, false, true, false};
    }
    return {false, false, false, true};
}

} // namespace ostrakel
