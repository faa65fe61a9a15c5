// Pieces of the account server client shared by its source files.
#pragma once

#include "ostrakel/sync/sync_client.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ostrakel::detail {

/// The address without white space or line breaks around it and without trailing "/".
std::string trimServerAddress(std::string_view address);

/// `server` followed by `path`, when that reads as an absolute http or https address on the
/// server's own origin, without user information, query or fragment in the server part, and
/// plain http only to this machine; else throws `SyncError` `badServer`.
std::string checkedUrl(const std::string& server, std::string_view path);

/// Outside text as one percent-encoded path segment; throws `SyncError::http(400,
/// "bad_request")` for text that cannot be one (empty, "." or "..").
std::string pathSegment(std::string_view text);

/// Whether `path` may be sent as it stands: it starts with "/v1/", has no "." or ".." segment
/// and holds only bytes an address carries as they are, "%" only before two hexadecimal
/// digits.
bool isPlainRequestPath(std::string_view path);

/// Texts the user writes for the server are cut to this many characters.
inline constexpr std::size_t maxUserTextChars = 500;

} // namespace ostrakel::detail

namespace ostrakel {

/// The client's background work (the logout call of a sign-out): each job on its own thread,
/// finished ones joined when the next starts, the rest cancelled and joined at destruction.
struct SyncClient::Background {
    std::mutex mutex;
    std::vector<std::jthread> threads;
    std::vector<std::shared_ptr<std::atomic<bool>>> done;

    void start(std::function<void(std::stop_token)> job) {
        const std::lock_guard guard(mutex);
        for (std::size_t i = 0; i < threads.size();) {
            if (done[i]->load()) {
                threads[i].join();
                threads.erase(threads.begin() + static_cast<std::ptrdiff_t>(i));
                done.erase(done.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        auto flag = std::make_shared<std::atomic<bool>>(false);
        done.push_back(flag);
        threads.emplace_back([job = std::move(job), flag](std::stop_token stop) {
            try {
                job(std::move(stop));
            } catch (...) {
                // Best effort: nothing waits for the outcome.
            }
            flag->store(true);
        });
    }
};

} // namespace ostrakel
