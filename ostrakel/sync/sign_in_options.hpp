// Which native sign-in methods the account server accepts, and the state of the sign-in
// buttons that follows from it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ostrakel {

class HttpClient;

struct SignInOptions {
    /// Present only when the server enables Google sign-in for Android clients with a usable
    /// identifier.
    std::optional<std::string> googleServerClientID{};
    bool appleNative = false;

    /// Identifiers longer than this (user-perceived characters) are not usable.
    static constexpr std::size_t maxClientIDLength = 200;
    static constexpr std::string_view configPath = "/v1/app/config";

    /// Asks `server` (the default account server when empty) for its options. Nothing in the
    /// isolated build, for an address that is not https (http only to this machine), and for
    /// any failure; never throws.
    static std::optional<SignInOptions> fetch(HttpClient& http, std::string_view server,
                                              bool isolated);
    /// Nothing for bytes that are not a JSON object or lack a Boolean "apple_native".
    static std::optional<SignInOptions> decode(std::string_view bytes);
    static SignInOptions from(const nlohmann::json& config);
    /// A JSON Boolean's value; nothing for anything else, the numbers 0 and 1 included.
    static std::optional<bool> jsonBool(const nlohmann::json* value);

    friend bool operator==(const SignInOptions&, const SignInOptions&) = default;
};

/// What the sign-in buttons show.
struct SignInButtons {
    bool apple = false;
    bool enabled = false;
    bool loading = false;
    bool retry = false;

    struct Loading {
        friend bool operator==(const Loading&, const Loading&) = default;
    };
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    /// Known options, still loading for the first time, or the last fetch failed with none known.
    struct State {
        std::variant<SignInOptions, Loading, Unavailable> value = Loading{};

        /// Known options stay while they are fetched again.
        State fetching() const;
        /// A failed fetch keeps the options already known.
        State fetched(const std::optional<SignInOptions>& result) const;

        friend bool operator==(const State&, const State&) = default;
    };

    static SignInButtons of(const State& state, bool busy);

    friend bool operator==(const SignInButtons&, const SignInButtons&) = default;
};

} // namespace ostrakel
