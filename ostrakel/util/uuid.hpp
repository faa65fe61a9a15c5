// Random (version 4) UUID texts for new record identifiers.
#pragma once

#include <string>

namespace ostrakel {

enum class UuidCase { upper, lower };

/// A new random version-4 UUID in its 36-character text form (8-4-4-4-12 hexadecimal digits),
/// with its letters in the given case.
std::string randomUuid(UuidCase letters);

} // namespace ostrakel
