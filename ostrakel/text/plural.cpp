// Counted texts: the catalogue text whose wording agrees with a number in each language.
#include "ostrakel/text/plural.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel {

PluralForm pluralForm(std::string_view language, long long count) {
    // The magnitude without negating: the lowest value has no positive counterpart.
    const unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count)
                                           : static_cast<unsigned long long>(count);
    if (language == "ru") {
        const auto ones = n % 10;
        const auto tens = n % 100;
        if (ones == 1 && tens != 11) {
            return PluralForm::one;
        }
        if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) {
            return PluralForm::few;
        }
        return PluralForm::many;
    }
    if (language == "zh" || language == "zh-Hant") {
        return PluralForm::many;
    }
    return n == 1 ? PluralForm::one : PluralForm::many;
}

PluralForm figureForm(std::string_view language, double shown, int digits) {
    if (!std::isfinite(shown)) {
        return PluralForm::many;
    }
    if (digits > 0) {
        return language == "ru" ? PluralForm::few : PluralForm::many;
    }
    // Far beyond any figure shown: the form of a large count.
    return pluralForm(language, roundedInt64(shown).value_or(0));
}

TextId CountedText::of(PluralForm form) const {
    switch (form) {
    case PluralForm::one:
        return one;
    case PluralForm::few:
        return few;
    case PluralForm::many:
        return many;
    }
    return many;
}

namespace I18n {
std::string counted(const CountedText& text, long long count) {
    return I18n::text(text.of(pluralForm(I18n::language(), count)), count);
}
} // namespace I18n

} // namespace ostrakel
