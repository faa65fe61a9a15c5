// A loopback web server standing in for a map publisher, and a transport that sends the map
// client's requests to it under the name they were made for.
#pragma once

#include "ostrakel/util/curl_http_client.hpp"
#include "tests/support/http_serving.hpp"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace trevanor_test {

class MapStandInServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit MapStandInServer(Handler handler) {
        server_.Get(".*",
                    [this, handler](const httplib::Request& request, httplib::Response& response) {
                        {
                            const std::lock_guard lock(mutex_);
                            requests_.push_back(request);
                        }
                        handler(request, response);
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            throw std::runtime_error("stand-in server could not bind");
        }
        thread_ = ostrakel::tests::serveBound(server_, port_);
    }
    ~MapStandInServer() {
        server_.stop();
        thread_.join();
    }
    MapStandInServer(const MapStandInServer&) = delete;
    MapStandInServer& operator=(const MapStandInServer&) = delete;

    int port() const { return port_; }
    std::vector<httplib::Request> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<httplib::Request> requests_;
};

/// Passes a request on to the loopback server: "https://host/path" becomes
/// "http://host:port/path" pinned to 127.0.0.1, so the host name still travels and curl's pin
/// is what reaches the server. Records the pins the client asked for.
class LoopbackTransport final : public ostrakel::HttpClient {
public:
    explicit LoopbackTransport(int port) : port_(port) {}

    ostrakel::HttpReply send(const ostrakel::HttpRequest& request) override {
        lastRequest = request;
        ++calls;
        ostrakel::HttpRequest local = request;
        const std::string prefix = "https://";
        if (!local.url.starts_with(prefix)) {
            throw std::runtime_error("the map client sent a request that is not https");
        }
        const auto slash = local.url.find('/', prefix.size());
        const std::string host = local.url.substr(prefix.size(), slash - prefix.size());
        local.url = "http://" + host + ":" + std::to_string(port_) +
                    (slash == std::string::npos ? "/" : local.url.substr(slash));
        local.pinnedAddresses = {"127.0.0.1"};
        return curl_.send(local);
    }

    ostrakel::HttpRequest lastRequest;
    std::atomic<int> calls{0};

private:
    int port_;
    ostrakel::CurlHttpClient curl_;
};

} // namespace trevanor_test
