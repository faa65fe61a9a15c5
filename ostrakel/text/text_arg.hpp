// One argument of a catalogue text: a text, an integer or a floating value.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace ostrakel {

/// Arguments keep their kind because the imperial rewriting and the plain substitution
/// write integers, doubles and floats differently.
class TextArg {
public:
    enum class Kind { text, integer, float64, float32 };

    TextArg(std::string text) : kind_(Kind::text), text_(std::move(text)) {}
    TextArg(std::string_view text) : kind_(Kind::text), text_(text) {}
    TextArg(const char* text) : kind_(Kind::text), text_(text ? text : "") {}
    TextArg(bool value) : kind_(Kind::text), text_(value ? "true" : "false") {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TextArg(T value)
        : kind_(Kind::integer), integer_(static_cast<long long>(value)) {}
    TextArg(double value) : kind_(Kind::float64), number_(value) {}
    TextArg(float value) : kind_(Kind::float32), number_(static_cast<double>(value)) {}

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    long long integer() const { return integer_; }
    double number() const { return number_; }

    /// The text form used by the plain substitution: texts unchanged, integers in decimal
    /// digits, floating values in their shortest round-trip form with a decimal point.
    std::string plain() const;

private:
    Kind kind_;
    std::string text_;
    long long integer_ = 0;
    double number_ = 0;
};

using TextArgs = std::span<const TextArg>;

} // namespace ostrakel
