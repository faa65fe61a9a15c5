// Identifiers of records made from outside objects, stable from one search to the next.
#include "ostrakel/places/public_sites.hpp"

#include "ostrakel/util/sha256.hpp"

#include <algorithm>

namespace ostrakel::PublicSites {

Uuid stableID(std::string_view key) {
    const Sha256Digest digest = sha256(key);
    Uuid::Bytes bytes{};
    std::copy_n(digest.begin(), bytes.size(), bytes.begin());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

} // namespace ostrakel::PublicSites
