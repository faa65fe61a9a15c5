// Partner cards that the account server hands out for the dive site screen.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace ostrakel {

struct PromoCard {
    std::string id;        ///< the card's identifier on the server
    std::string partner{}; ///< empty when none is given
    std::string title;     ///< never blank in cards made by `PromoClient::cards`
    std::string text{};
    std::string url{};       ///< the link the card opens: an https address, or empty
    std::string image_url{}; ///< an https address, or empty
    std::optional<double> distance_km{};

    friend bool operator==(const PromoCard&, const PromoCard&) = default;
};

/// The six texts always, "distance_km" only when present. Throws `EncodingError` for a
/// distance that is not finite.
nlohmann::json toJson(const PromoCard& card);
/// "id" and "title" required texts; "partner", "text", "url" and "image_url" texts that may be
/// missing or null; "distance_km" a number that may be missing or null. Throws `DecodingError`.
PromoCard promoCardFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PromoCard> {
    std::size_t operator()(const ostrakel::PromoCard& card) const noexcept;
};
