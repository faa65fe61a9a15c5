// Links that open one of the user's records or a plan shared through the account server.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct DeepLink {
    /// The raw value is the route's first piece.
    enum class Kind { site, plan, log, cert, sharedPlan };

    Kind kind = Kind::site;
    std::string id;

    /// Longest identifier of a record link, in characters.
    static constexpr std::size_t maxIdCharacters = 64;
    /// Longest link text, in bytes, white space around it included: what a running copy takes
    /// from the desktop.
    static constexpr std::size_t maxLinkBytes = 4096;

    /// A link of the "trevanor" scheme ("trevanor://s/<id>"), a web address whose path is the
    /// route ("https://host/log/<id>") or whose fragment is ("https://host/#/log/<id>", where
    /// "sites", "plans" and "certs" stand for their kinds), white space around it ignored.
    /// A record identifier is up to 64 letters, numbers, ".", "_" and "-" with at least one
    /// letter or number; a shared plan's is what `PlanShare::linkId` finds in the whole text.
    /// Nothing for any other text, and for a text longer than `maxLinkBytes`. Only the pieces
    /// of the route that are used are decoded. Never throws but for lack of memory.
    static std::optional<DeepLink> parse(std::string_view text);

    /// The link of this record on `server` (an address without a trailing "/"), or in the
    /// "trevanor" scheme when `server` is empty. The identifier is percent-encoded where it
    /// is not a plain path segment, so no identifier can change the route.
    std::string url(std::string_view server) const;

    friend bool operator==(const DeepLink&, const DeepLink&) = default;
};

template <> struct RawEnum<DeepLink::Kind> {
    static constexpr std::array cases{
        std::pair{DeepLink::Kind::site, std::string_view{"s"}},
        std::pair{DeepLink::Kind::plan, std::string_view{"plan"}},
        std::pair{DeepLink::Kind::log, std::string_view{"log"}},
        std::pair{DeepLink::Kind::cert, std::string_view{"cert"}},
        std::pair{DeepLink::Kind::sharedPlan, std::string_view{"p"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::DeepLink> {
    std::size_t operator()(const ostrakel::DeepLink& link) const noexcept;
};
