// Random identifiers and their standard hyphenated hexadecimal text form.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// A 128-bit identifier. The default value is the nil identifier (all zero).
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    /// A fresh random (version 4) identifier.
    static Uuid random();

    /// Reads the 8-4-4-4-12 hexadecimal form in either letter case; nothing on any other text
    /// (no braces, no surrounding blanks, no missing hyphens).
    static std::optional<Uuid> fromString(std::string_view text);

    /// The 36-character form with upper-case digits, as stored in records.
    std::string upperString() const;
    /// The 36-character form with lower-case digits.
    std::string lowerString() const;

    const Bytes& bytes() const { return bytes_; }
    bool isNil() const;

    friend constexpr bool operator==(const Uuid&, const Uuid&) = default;
    friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::Uuid> {
    std::size_t operator()(const ostrakel::Uuid& id) const noexcept;
};
