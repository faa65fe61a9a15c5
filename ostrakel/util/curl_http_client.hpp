// HTTP through libcurl: certificates always checked against the system's store.
#pragma once

#include "ostrakel/util/http_client.hpp"

namespace ostrakel {

/// Sends each request on a fresh connection. Certificates and host names are always verified
/// against the system's certificate store. Redirects are followed only within the same scheme,
/// host and port (at most five), so a request's Authorization header never reaches another
/// host; any other redirect comes back as the reply it is. Only "http" and "https" are spoken.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    HttpReply send(const HttpRequest& request) override;
    HttpReply download(const HttpRequest& request, HttpBodySink& sink) override;

private:
    HttpReply exchange(const HttpRequest& request, HttpBodySink* sink);
};

} // namespace ostrakel
