// Partner cards that the account server hands out for the dive site screen.
#include "ostrakel/sync/promo_card.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrakel {

namespace {

using Json = nlohmann::json;

// Converts a card to and from JSON and hashes it. Reading goes through two helpers: `present`
// folds a missing key and an explicit null into one null pointer, and `text` builds on it, so that
// absence is an error only for a required field. The pointer `present` returns leads into the
// object it searched and is good only while that object lives unchanged.
const Json* present(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string text(const Json& object, const char* key, bool required) {
    const Json* value = present(object, key);
    if (value == nullptr) {
        if (required) {
            throw DecodingError(std::string("PromoCard.") + key + ": missing");
        }
        return {};
    }
    // Optional fields reach this test too: a number under "partner" throws instead of reading as
    // empty.
    if (!value->is_string()) {
        throw DecodingError(std::string("PromoCard.") + key + ": not a text");
    }
    return value->get<std::string>();
}

} // namespace

nlohmann::json toJson(const PromoCard& card) {
    Json out = {{"id", card.id},     {"partner", card.partner}, {"title", card.title},
                {"text", card.text}, {"url", card.url},         {"image_url", card.image_url}};
    if (card.distance_km) {
        // JSON has no notation for infinity or NaN. nlohmann would write null, which
        // `promoCardFromJson` reads back as no distance, so the loss would go unnoticed.
        if (!std::isfinite(*card.distance_km)) {
            throw EncodingError("PromoCard.distance_km: not a finite number");
        }
        out["distance_km"] = *card.distance_km;
    }
    return out;
}

PromoCard promoCardFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw DecodingError("PromoCard: not an object");
    }
    PromoCard card;
    card.id = text(json, "id", true);
    card.partner = text(json, "partner", false);
    card.title = text(json, "title", true);
    card.text = text(json, "text", false);
    card.url = text(json, "url", false);
    card.image_url = text(json, "image_url", false);
    if (const Json* distance = present(json, "distance_km")) {
        if (!distance->is_number()) {
            throw DecodingError("PromoCard.distance_km: not a number");
        }
        card.distance_km = distance->get<double>();
    }
    return card;
}

} // namespace ostrakel

// A field added to `PromoCard` joins the defaulted `operator==` by itself but has to be added here
// by hand. Without that, equal cards still hash alike, but cards that differ only in the new field
// collide.
std::size_t
std::hash<ostrakel::PromoCard>::operator()(const ostrakel::PromoCard& card) const noexcept {
    using namespace ostrakel;
    std::size_t seed = 0;
    const std::hash<std::string> text;
    for (const auto* field :
         {&card.id, &card.partner, &card.title, &card.text, &card.url, &card.image_url}) {
        hashCombine(seed, text(*field));
    }
    hashOptionalDouble(seed, card.distance_km);
    return seed;
}
