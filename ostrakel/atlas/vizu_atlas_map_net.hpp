// The web client of map downloads: one GET to a public address of a checked host, no
// redirect followed, no cookies, no cache.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_fetch.hpp"
#include "ostrakel/util/http_client.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class VizuAtlasMapNet final : public VizuAtlasMap::Http {
public:
    /// Host name → the numeric addresses it resolves to; callable from any thread.
    using Resolve = std::function<std::vector<std::string>(const std::string& host)>;

    /// `transport` defaults to the libcurl client (certificates always verified).
    VizuAtlasMapNet(Resolve resolve, double timeoutSeconds,
                    std::shared_ptr<HttpClient> transport = nullptr);

    /// The system resolver; an empty list when the name does not resolve.
    static std::vector<std::string> systemResolve(const std::string& host);

    /// A numeric IPv4 or IPv6 address that is a public internet address; false for anything
    /// else, host names included.
    static bool isPublic(std::string_view address);

    /// Refuses (`NetError` `badUrl`) an address the policy refuses or a host with any
    /// non-public address, and (`offline`) a host without one; the request then goes to the
    /// addresses checked and no other.
    VizuAtlasMap::Reply get(const std::string& url, const CancellationToken& cancel) override;

private:
    Resolve resolve_;
    double timeoutSeconds_;
    std::shared_ptr<HttpClient> transport_;
};

} // namespace ostrakel
