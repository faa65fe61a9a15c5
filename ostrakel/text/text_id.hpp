// A numbered catalogue identifier as written in code.
#pragma once

namespace ostrakel {

/// Every catalogue identifier the code uses is written as `TextId{n}` (or a named
/// `constexpr TextId`), so the catalogue check can find it and require its text in every
/// language. Converts to the plain integer the lookups take.
struct TextId {
    int value;
    constexpr operator int() const { return value; }
};

} // namespace ostrakel
