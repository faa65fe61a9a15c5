// How community atlas requests reach the account server, and the raw replies they get.
#include "ostrakel/community/atlas_transport.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/sync/sync_client.hpp"

#include <fmt/format.h>

namespace ostrakel {

// Reduces an exchange to a plain value of status and body text, and leaves the reading of that
// body to json() and code(). The transport methods forward to the client they hold by reference,
// so the client must outlive the transport. An error status passes through them just as a success
// does, and json() parses the body again at each call.
AtlasHttp::AtlasHttp(int status_, const AnyJSON& value)
    : status(status_), body(AtlasJ::text(value)) {}

AnyJSON::Object AtlasHttp::json() const {
    return AtlasJ::object(AtlasJ::parse(body));
}

std::string AtlasHttp::code() const {
    // Kept as a named local because the lambda returns pointers into it.
    const AnyJSON::Object o = json();
    const auto text = [](const AnyJSON::Object& from, std::string_view key) -> const std::string* {
        const auto it = from.find(key);
        return it == from.end() ? nullptr : it->second.asString();
    };
    // A "detail" that is not a string yields null and falls through: status 422 with a list as
    // "detail" and no "error" ends as "http_422".
    if (const std::string* detail = text(o, "detail")) {
        return *detail;
    }
    if (const std::string* error = text(o, "error")) {
        return *error;
    }
    if (const auto it = o.find("detail"); it != o.end() && it->second.asObject()) {
        if (const std::string* error = text(*it->second.asObject(), "error")) {
            return *error;
        }
    }
    return fmt::format("http_{}", status);
}

AtlasHttp SyncAtlasTransport::call(std::string_view method, std::string_view path,
                                   const std::optional<AnyJSON>& body, bool auth) {
    HttpReply reply = client_.atlasCall(method, path, body, auth);
    return AtlasHttp(reply.status, std::move(reply.body));
}

AtlasHttp SyncAtlasTransport::upload(std::string_view path, std::string_view data,
                                     std::string_view fileName, std::string_view mime,
                                     const std::map<std::string, std::string>& fields) {
    HttpReply reply = client_.atlasUpload(path, data, fileName, mime, fields);
    return AtlasHttp(reply.status, std::move(reply.body));
}

} // namespace ostrakel
