// Starts the stand-in account server on 127.0.0.1 for trying sync from the application.
//
//   fake_account_server [--port N] [--user EMAIL:PASSWORD[:NAME]]... [--access-lifetime S]
//                       [--cards FILE] [--photo-quota BYTES] [--delay METHOD:PATH:MS]...
//
// Device sign-ins are confirmed by opening the shown address with "?user_code=<code>". The
// cards file is a JSON array of cave cards (tests/data/account_server/cave_cards.json). Each
// delay holds the answers to one method and path (no query) for MS milliseconds, so that a slow
// exchange, a file moving for instance, can be watched.
#include "tests/fake_server/fake_account_server.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: fake_account_server [--port N] [--user EMAIL:PASSWORD[:NAME]]... "
                 "[--access-lifetime SECONDS] [--cards FILE] [--photo-quota BYTES] "
                 "[--delay METHOD:PATH:MS]...\n";
    return 2;
}

struct DelayArg {
    std::string method;
    std::string path;
    long long ms = 0;
};

struct UserArg {
    std::string email;
    std::string password;
    std::string name;
};

} // namespace

int main(int argc, char** argv) {
    int port = 8787;
    long long lifetime = 3600;
    long long photoQuota = 100LL * 1024 * 1024;
    std::string cardsFile;
    std::vector<UserArg> users;
    std::vector<DelayArg> delays;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        try {
            if (arg == "--port") {
                port = std::stoi(value);
            } else if (arg == "--access-lifetime") {
                lifetime = std::stoll(value);
            } else if (arg == "--photo-quota") {
                photoQuota = std::stoll(value);
            } else if (arg == "--delay") {
                const auto first = value.find(':');
                const auto last = value.rfind(':');
                if (first == std::string::npos || last == first) {
                    return usage();
                }
                delays.push_back({value.substr(0, first), value.substr(first + 1, last - first - 1),
                                  std::stoll(value.substr(last + 1))});
            } else if (arg == "--cards") {
                cardsFile = value;
            } else if (arg == "--user") {
                const auto colon = value.find(':');
                if (colon == std::string::npos) {
                    return usage();
                }
                const auto second = value.find(':', colon + 1);
                users.push_back(
                    {value.substr(0, colon),
                     value.substr(colon + 1, second == std::string::npos ? std::string::npos
                                                                         : second - colon - 1),
                     second == std::string::npos ? "Diver" : value.substr(second + 1)});
            } else {
                return usage();
            }
        } catch (const std::exception&) {
            return usage();
        }
    }
    if (users.empty()) {
        users.push_back({"diver@example.org", "diver", "Diver"});
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The server's threads inherit the mask, so only `sigwait` below sees the signals.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        ostrakel::tests::FakeAccountServer server({false, port});
        server.setAccessLifetime(lifetime);
        server.setPhotoLimits(photoQuota, 10LL * 1024 * 1024);
        for (const auto& delay : delays) {
            server.delay(delay.method, delay.path, std::chrono::milliseconds(delay.ms));
        }
        if (!cardsFile.empty()) {
            std::ifstream in(cardsFile);
            const auto cards = nlohmann::json::parse(in);
            for (const auto& card : cards) {
                server.putCard(card);
            }
            std::cout << cards.size() << " cave cards\n";
        }
        for (const auto& user : users) {
            server.addUser(user.email, user.password, user.name);
            std::cout << "user " << user.email << "\n";
        }
        std::cout << "serving " << server.baseUrl() << " (Ctrl-C stops)" << std::endl;
        int received = 0;
        sigwait(&signals, &received);
    } catch (const std::exception& e) {
        std::cerr << "fake_account_server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
