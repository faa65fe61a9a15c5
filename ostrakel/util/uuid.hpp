// Record identifiers: 128-bit UUIDs in the 36-character hyphenated text form.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    /// The nil identifier (all zero bits).
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    /// A fresh random (version 4) identifier from the system's secure random source; throws
    /// `ostrakel::Error` when that source fails.
    static Uuid random();

    /// Reads the 8-4-4-4-12 hexadecimal form in either letter case; nothing for any other text
    /// (no braces, no "urn:uuid:", no surrounding white space).
    static std::optional<Uuid> parse(std::string_view text);

    /// The stored form: upper-case, hyphenated, 36 characters.
    std::string text() const;
    /// The same in lower case, the form record keys are matched on.
    std::string lowercaseText() const;

    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend std::strong_ordering operator<=>(const Uuid&, const Uuid&) = default;

    /// Reads a JSON string with `parse`; throws `DecodingError` on any other value.
    static Uuid fromJson(const nlohmann::json& json);

private:
    Bytes bytes_{};
};

/// The upper-case text form as a JSON string.
nlohmann::json toJson(const Uuid& uuid);

// Hooks for nlohmann's conversions (`json j = uuid;`, `j.get<Uuid>()`).
void to_json(nlohmann::json& json, const Uuid& uuid);
void from_json(const nlohmann::json& json, Uuid& uuid);

enum class UuidCase { upper, lower };

/// A new random identifier in its text form with letters in the given case; records whose
/// stored form keeps lower-case identifiers use `lower`.
std::string randomUuid(UuidCase letters);

} // namespace ostrakel

template <> struct std::hash<ostrakel::Uuid> {
    std::size_t operator()(const ostrakel::Uuid& uuid) const noexcept;
};
