// Identifiers of records made from outside objects, stable from one search to the next.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <string_view>

namespace ostrakel::PublicSites {

/// The identifier of a source key ("osm:node:123", "wikidata:Q42", ...): the first 16 bytes of
/// the SHA-256 of the key's bytes as they are, marked as a version-5 RFC 4122 UUID.
Uuid stableID(std::string_view key);

} // namespace ostrakel::PublicSites
