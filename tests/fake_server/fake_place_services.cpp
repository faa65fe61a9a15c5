// A stand-in for the public place services on 127.0.0.1: scripted replies by path, every
// request recorded.
#include "tests/fake_server/fake_place_services.hpp"
#include "tests/support/http_serving.hpp"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <thread>

namespace ostrakel::tests {

// State shared by the test's thread and the server's threads. `lock` guards `handlers` and
// `requests`; `port` is set before serving starts and never changes, so `base` reads it without
// the lock.
struct FakePlaceServices::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex lock;
    std::map<std::string, Handler> handlers;
    std::vector<Request> requests;
};

FakePlaceServices::FakePlaceServices() : impl_(std::make_unique<Impl>()) {
    auto& impl = *impl_;
    // Holds a plain reference to the Impl, which stays valid because the destructor joins the
    // serving thread before the Impl is freed.
    const auto serve = [&impl](const httplib::Request& in, httplib::Response& out) {
        Request r;
        r.method = in.method;
        r.path = in.path;
        r.body = in.body;
        for (const auto& [k, v] : in.params) {
            // A parameter sent twice keeps its last value, since the map has one slot per name.
            r.params[k] = v;
        }
        for (const auto& [k, v] : in.headers) {
            std::string lower = k;
            for (auto& c : lower) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            r.headers[lower] = v;
        }
        Handler handler;
        {
            // The handler is copied out under the lock and called after its release, so a handler
            // may itself call `on` or `requests` without deadlock. Recording comes before the
            // lookup, so requests answered with 404 are listed too.
            const std::lock_guard hold(impl.lock);
            impl.requests.push_back(r);
            const auto found = impl.handlers.find(r.path);
            if (found != impl.handlers.end()) {
                handler = found->second;
            }
        }
        if (!handler) {
            out.status = 404;
            return;
        }
        const Reply reply = handler(r);
        out.status = reply.status;
        for (const auto& [k, v] : reply.headers) {
            out.set_header(k, v);
        }
        out.set_content(reply.body, reply.contentType);
    };
    impl.server.Get(".*", serve);
    impl.server.Post(".*", serve);
    // Binding before the thread starts means the port is known once the constructor returns.
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    impl.thread = ostrakel::tests::serveBound(impl.server, impl.port);
}

FakePlaceServices::~FakePlaceServices() {
    // Stopping ends the listening loop; without it the join would wait forever.
    impl_->server.stop();
    impl_->thread.join();
}

std::string FakePlaceServices::base() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

void FakePlaceServices::on(const std::string& path, Handler handler) {
    const std::lock_guard hold(impl_->lock);
    impl_->handlers[path] = std::move(handler);
}

std::vector<FakePlaceServices::Request> FakePlaceServices::requests() const {
    const std::lock_guard hold(impl_->lock);
    return impl_->requests;
}

} // namespace ostrakel::tests
