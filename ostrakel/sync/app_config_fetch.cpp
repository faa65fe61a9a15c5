// The account server's application configuration: the certification check's mode and the photo
// quota.
#include "ostrakel/sync/app_config_fetch.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/test_build_policy.hpp"

#include <nlohmann/json.hpp>

#include <exception>

namespace ostrakel::AppConfigFetch {

std::optional<std::string> requestURL(std::string_view server) {
    const auto parsed = HttpUrl::parse(server);
    if (!parsed || parsed->hasUserInfo || parsed->hasQuery || parsed->hasFragment) {
        return std::nullopt;
    }
    // The reply decides whether plans are checked: it must come over verified TLS unless the
    // server runs on this machine.
    if (parsed->origin.scheme != "https" && !HttpUrl::isLoopbackHost(parsed->origin.host)) {
        return std::nullopt;
    }
    std::string url(server);
    while (url.ends_with('/')) {
        url.pop_back();
    }
    url += "/v1/app/config";
    // The address was edited as text, so the finished form must parse once more before it is
    // handed out.
    if (!HttpUrl::parse(url)) {
        return std::nullopt;
    }
    return url;
}

std::optional<Config> parse(std::string_view body) {
    nlohmann::json json;
    try {
        json = parseJson(body);
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
    if (!json.is_object()) {
        return std::nullopt;
    }
    Config config;
    // Each field stands alone: a missing or mistyped one stays empty without spoiling the other or
    // the whole reply.
    if (const auto it = json.find("certCheck"); it != json.end() && it->is_string()) {
        config.certCheck = CertCheckSwitch::parse(it->get_ref<const std::string&>());
    }
    if (const auto it = json.find("photoQuotaMb"); it != json.end() && it->is_number()) {
        // The number passes through a double, so 512.9 gives 512, and whole numbers beyond 2^53
        // may be rounded.
        config.photoQuotaMb = truncatedInt64(it->get<double>());
    }
    return config;
}

std::optional<Config> fetch(HttpClient& http, std::string_view server, bool isolated) {
    try {
        // Placed inside the try and ahead of everything else, so that a refusal by the policy ends
        // as an empty result before any request is built.
        TestBuildPolicy::requireNetwork(isolated);
        const auto url = requestURL(server);
        if (!url) {
            return std::nullopt;
        }
        HttpRequest request;
        request.url = *url;
        request.timeout = timeout;
        request.maxReplyBytes = maxReplyBytes;
        std::string agent = "Trevanor/";
        agent += BuildInfo::version;
        request.setHeader("User-Agent", std::move(agent));
        SyncClient::markTrevanorClient(request);
        const HttpReply reply = http.send(request);
        if (reply.status != 200) {
            return std::nullopt;
        }
        return parse(reply.body);
    } catch (const std::exception&) {
        // The server default is a convenience: any failure leaves the stored default alone.
        return std::nullopt;
    }
}

} // namespace ostrakel::AppConfigFetch
