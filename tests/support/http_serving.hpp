// Starting a loopback stand-in server's loop and returning once it answers.
#pragma once

#include "tests/support/eventually.hpp"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace ostrakel::tests {

/// Runs the loop of `server`, already bound to `port` on 127.0.0.1, on a new thread, and returns
/// that thread once the loop has answered a probe: a `stop()` before the loop runs is lost, and
/// joining the thread would then wait for ever. The probe is answered before routing, so the
/// server's handlers and request logs never see it. Throws when the loop never answers.
inline std::thread serveBound(httplib::Server& server, int port, bool tls = false) {
    static constexpr const char* probePath = "/.stand-in-ready";
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& reply) {
        if (request.path != probePath) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        reply.status = 204;
        return httplib::Server::HandlerResponse::Handled;
    });
    std::thread loop([&server] { server.listen_after_bind(); });
    httplib::Client probe((tls ? "https://127.0.0.1:" : "http://127.0.0.1:") +
                          std::to_string(port));
    probe.enable_server_certificate_verification(false);
    probe.set_connection_timeout(waitBound.count());
    probe.set_read_timeout(waitBound.count());
    if (const auto answer = probe.Get(probePath); !answer || answer->status != 204) {
        server.stop();
        loop.join();
        throw std::runtime_error("a stand-in server did not start serving");
    }
    return loop;
}

} // namespace ostrakel::tests
