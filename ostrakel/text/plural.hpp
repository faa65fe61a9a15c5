// Counted texts: the catalogue text whose wording agrees with a number in each language.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <string>
#include <string_view>

namespace ostrakel {

/// The word forms a number asks for: Russian has all three (1, 21: one; 2–4, 22–24: few; 0,
/// 5–20, 25: many); German, English and Spanish use `one` for 1 alone and `many` otherwise;
/// Chinese words do not change with a number, so they always take `many`.
enum class PluralForm { one, few, many };

/// A negative count takes the form of its magnitude; an unknown language counts as English.
PluralForm pluralForm(std::string_view language, long long count);
/// The form of a figure shown with `digits` decimals: a whole figure takes the form of its
/// rounded count; one written with decimals ("0,2", "1,5", "3,0") is a fraction, which Russian
/// reads in the genitive singular ("0,2 мили"), the `few` form, and other languages as `many`.
/// A value that is not finite takes `many`.
PluralForm figureForm(std::string_view language, double shown, int digits);

/// One catalogue text per form. Every language fills all three; where a language has fewer
/// forms, the unused ones repeat a used one, so a missing form never shows.
struct CountedText {
    TextId one;
    TextId few;
    TextId many;
    TextId of(PluralForm form) const;
};

namespace I18n {
/// The form of `count` in the current language, with `count` as its argument {0}.
std::string counted(const CountedText& text, long long count);
} // namespace I18n

} // namespace ostrakel
