// Steps of the imperial rewriting of catalogue texts, exposed for their tests.
#pragma once

#include "ostrakel/text/units.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::Units::detail {

/// A unit word of the wording and the quantity it names.
struct Token {
    std::string_view text;
    UnitQuantity q;
};

struct UnitMatch {
    const Token* token;
    /// Bytes consumed: the word and the one space or no-break space before it.
    std::size_t length;
};

/// The unit word at the start of `text` (after at most one space or no-break space), when the
/// character after it is not a letter, a number or "₂". "ru" uses the Cyrillic words, every
/// other language the Latin ones.
std::optional<UnitMatch> unitPrefix(std::string_view text, std::string_view language);

/// The quantity of a second placeholder: `text` is "/{n}" followed by a unit word.
std::optional<UnitQuantity> pairedUnit(std::string_view text, std::string_view language);

struct Numeric {
    double value;
    int decimals;
};

/// A number text with a decimal point or comma and an ASCII or "−" minus; nothing for any
/// other text. `decimals` counts the characters after the first decimal sign.
std::optional<Numeric> numericString(std::string_view text);
/// An argument read as a number: integers with 0 decimals, doubles with 1 when they have a
/// fraction, floats with 1, texts through `numericString`; nothing for values not finite.
std::optional<Numeric> numeric(const TextArg& arg);

/// The imperial number text of a metric argument with `decimals` decimals.
std::string convertedArg(double value, int decimals, UnitQuantity q);
/// The imperial number text of a metric number written in the wording: depths on the
/// ten-feet grid, pressures on 50 psi.
std::string convertedLiteral(double value, UnitQuantity q);

/// True when the raw text speaks of oxygen partial pressures or setpoints, whose bar values
/// stay metric.
bool isPpO2Context(std::string_view raw);

/// A piece of wording with its metric numbers and bare unit words rewritten.
std::string literal(std::string_view piece, std::string_view language, bool ppO2);

} // namespace ostrakel::Units::detail
