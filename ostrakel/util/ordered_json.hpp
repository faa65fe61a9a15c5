// A JSON value that keeps the order of object members, duplicates and the text of numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ostrakel {

/// One JSON value read by its own tolerant reader: objects keep their members in file order
/// with every duplicate key, numbers keep the text they were written with. Used for the small
/// resources and settings values whose key order or exact form matters.
class OrderedJSON {
public:
    enum class Kind { object, array, string, number, boolean, null };
    using Member = std::pair<std::string, OrderedJSON>;
    struct Number {
        double value = 0;
        std::string text;
    };

    /// Nesting deeper than this fails the read rather than the stack.
    static constexpr std::size_t maxDepth = 512;

    OrderedJSON() = default;

    /// Reads a whole document: one value, optionally after a UTF-8 byte-order mark, with
    /// white space (space, tab, line feed, carriage return) around it. Numbers are any decimal
    /// literal (a leading "+", leading zeros, "1." and ".5" included); invalid UTF-8 in strings
    /// becomes U+FFFD. Nothing on any other input; never throws but for lack of memory.
    static std::optional<OrderedJSON> parse(std::string_view bytes);

    Kind kind() const noexcept;

    /// The value of the first member named `key` of an object; null for a missing key and for
    /// any other kind, so lookups chain.
    const OrderedJSON& operator[](std::string_view key) const noexcept;
    /// The string elements of an array in order, the others skipped; empty for other kinds.
    std::vector<std::string> strings() const;

    const std::string* asString() const noexcept { return std::get_if<std::string>(&value_); }
    const Number* asNumber() const noexcept { return std::get_if<Number>(&value_); }
    const bool* asBool() const noexcept { return std::get_if<bool>(&value_); }
    const std::vector<Member>* asObject() const noexcept {
        return std::get_if<std::vector<Member>>(&value_);
    }
    const std::vector<OrderedJSON>* asArray() const noexcept {
        return std::get_if<std::vector<OrderedJSON>>(&value_);
    }

private:
    friend class OrderedJSONReader;
    using Value = std::variant<std::monostate, std::vector<Member>, std::vector<OrderedJSON>,
                               std::string, Number, bool>;
    explicit OrderedJSON(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace ostrakel
