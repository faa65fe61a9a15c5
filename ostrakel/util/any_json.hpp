// The in-memory JSON value of synced records, unknown server fields and report payloads.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrakel {

/// Deepest nesting of arrays and objects that conversions and writers accept; deeper values
/// are refused with an error instead of exhausting the stack.
inline constexpr std::size_t kMaxJsonNesting = 512;

/// Orders texts by their UTF-16 code units, a prefix first: a character beyond U+FFFF sorts
/// before any from U+E000 to U+FFFF, upper-case ASCII before lower-case. Works on the UTF-8
/// bytes directly.
struct JsonKeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

/// One JSON value. Every number is a double (the integer 3 and 3.0 are one value). Texts are
/// UTF-8; writers refuse invalid UTF-8. Copies are independent; destroying a deeply nested value
/// does not recurse.
class AnyJSON {
public:
    enum class Kind { boolean, number, string, array, object, null };
    using Array = std::vector<AnyJSON>;
    /// Unique keys; iteration follows `JsonKeyLess`, the order in which writers emit them.
    using Object = std::map<std::string, AnyJSON, JsonKeyLess>;

    AnyJSON() noexcept = default;
    AnyJSON(std::nullptr_t) noexcept {}
    AnyJSON(bool value) noexcept : value_(value) {}
    AnyJSON(double value) noexcept : value_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) AnyJSON(T value)
    noexcept : value_(static_cast<double>(value)) {}
    AnyJSON(std::string value) noexcept : value_(std::move(value)) {}
    AnyJSON(std::string_view value) : value_(std::string(value)) {}
    AnyJSON(const char* value) : value_(std::string(value)) {}
    AnyJSON(Array value) noexcept : value_(std::move(value)) {}
    AnyJSON(Object value) noexcept : value_(std::move(value)) {}

    AnyJSON(const AnyJSON&) = default;
    AnyJSON(AnyJSON&&) noexcept = default;
    AnyJSON& operator=(const AnyJSON&) = default;
    AnyJSON& operator=(AnyJSON&&) noexcept = default;
    ~AnyJSON();

    Kind kind() const noexcept;
    bool isNull() const noexcept { return std::holds_alternative<std::monostate>(value_); }

    // The payload when the value is of that kind, else null.
    const bool* asBool() const noexcept { return std::get_if<bool>(&value_); }
    const double* asNumber() const noexcept { return std::get_if<double>(&value_); }
    const std::string* asString() const noexcept { return std::get_if<std::string>(&value_); }
    const Array* asArray() const noexcept { return std::get_if<Array>(&value_); }
    Array* asArray() noexcept { return std::get_if<Array>(&value_); }
    const Object* asObject() const noexcept { return std::get_if<Object>(&value_); }
    Object* asObject() noexcept { return std::get_if<Object>(&value_); }

    /// The member under `key` when this is an object that has it; else null.
    const AnyJSON* find(std::string_view key) const noexcept;

    /// Same kind and equal payloads: numbers as doubles (0.0 equals -0.0, NaN equals nothing),
    /// texts and keys when canonically equivalent (equal after NFC), arrays in order, objects
    /// regardless of order.
    friend bool operator==(const AnyJSON& a, const AnyJSON& b);

    /// Consistent with `==`; not stable across builds, never store it.
    std::size_t hashValue() const noexcept;

    /// Reads an nlohmann value: every number becomes a double (integers beyond 2^53 lose
    /// precision). Throws `DecodingError` for binary or non-finite values and for nesting
    /// deeper than `kMaxJsonNesting`.
    static AnyJSON fromJson(const nlohmann::json& json);

private:
    void releaseDescendants() noexcept;

    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

/// The value as nlohmann JSON: a whole number of magnitude below 9e15 becomes an integer, any
/// other number a double. Throws `EncodingError` for a non-finite number and for nesting deeper
/// than `kMaxJsonNesting`.
nlohmann::json toJson(const AnyJSON& value);

} // namespace ostrakel

template <> struct std::hash<ostrakel::AnyJSON> {
    std::size_t operator()(const ostrakel::AnyJSON& value) const noexcept {
        return value.hashValue();
    }
};
