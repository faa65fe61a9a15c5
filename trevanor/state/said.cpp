// What a notice says, kept so that it reads in the language and units of the moment.
#include "trevanor/state/said.hpp"

#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/clause.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/json_errors.hpp"

namespace trevanor {

// Builds texts as a kind plus the raw data that kind needs, and turns them into a string only on
// request. Each factory fills just the fields its kind reads and leaves the others at their
// defaults, so unused fields never make two equal texts differ. Showing switches on the kind, asks
// for language and units at that moment, and recurses through the nested parts of composed texts.
Said Said::asGiven(std::string text) {
    Said said(Kind::given);
    said.leaf_.text = std::move(text);
    return said;
}

// The count is kept as the only argument, a leaf, and shown() reads its integer back to choose the
// form. The order one, few, many in forms_ has to match the order in which shown() rebuilds the
// CountedText.
Said Said::counted(const ostrakel::CountedText& text, long long count) {
    Said said(Kind::counted);
    said.forms_ = {text.one, text.few, text.many};
    said.args_ = {of(Arg::of(ostrakel::TextArg(count)))};
    return said;
}

Said Said::named(Lookup lookup, std::string_view key) {
    Said said(Kind::named);
    said.lookup_ = lookup;
    said.key_ = std::string(key);
    return said;
}

// The value stays metric, and both digit counts are kept because the unit system may change
// between two showings.
Said Said::number(double metricValue, ostrakel::UnitQuantity quantity,
                  std::optional<int> metricDigits, std::optional<int> imperialDigits) {
    Said said(Kind::number);
    said.value_ = metricValue;
    said.quantity_ = quantity;
    said.digits_ = metricDigits;
    said.imperialDigits_ = imperialDigits;
    return said;
}

// Shares the fields of number and only swaps the kind, so digits applies to both unit systems.
Said Said::measure(double metricValue, ostrakel::UnitQuantity quantity, std::optional<int> digits) {
    Said said = number(metricValue, quantity, digits, digits);
    said.kind_ = Kind::measure;
    return said;
}

Said Said::unit(ostrakel::UnitQuantity quantity) {
    Said said(Kind::unit);
    said.quantity_ = quantity;
    return said;
}

Said Said::dateTime(ostrakel::Date when, DateRender render) {
    Said said(Kind::dateTime);
    said.value_ = when.secondsSince2001;
    said.dates_ = render;
    return said;
}

Said Said::failure(std::exception_ptr error, Describe describe) {
    Said said(Kind::failure);
    said.failure_ = {std::move(error), describe};
    return said;
}

Said Said::of(Arg kept) {
    Said said(Kind::leaf);
    said.leaf_ = std::move(kept);
    return said;
}

Said Said::joined(std::vector<Said> parts) {
    Said said(Kind::joined);
    said.args_ = std::move(parts);
    return said;
}

Said Said::joined(std::vector<Said> parts, std::string_view separator) {
    std::vector<Said> spaced;
    spaced.reserve(parts.size() * 2);
    for (auto& part : parts) {
        // Testing spaced rather than the part puts a separator before each part but the first,
        // even beside a part that shows as empty. Parts a, b, c with ", " become five entries and
        // read "a, b, c".
        if (!spaced.empty()) {
            spaced.push_back(asGiven(std::string(separator)));
        }
        spaced.push_back(std::move(part));
    }
    return joined(std::move(spaced));
}

// The sentence is kept whole, since its final stops can only be trimmed once it has been written
// in the current language.
Said Said::clause(Said sentence) {
    Said said(Kind::clause);
    said.args_ = {std::move(sentence)};
    return said;
}

// A leaf goes on as a typed argument, while any other kind is written out first and goes on as
// finished text.
ostrakel::TextArg Said::shownArg() const {
    if (kind_ == Kind::leaf) {
        return leaf_.shown();
    }
    return ostrakel::TextArg(shown());
}

std::string Said::shown() const {
    switch (kind_) {
    case Kind::given:
        return leaf_.text;
    case Kind::leaf:
        return leaf_.shownText();
    case Kind::catalogue:
    case Kind::keyed: {
        std::vector<ostrakel::TextArg> args;
        args.reserve(args_.size());
        for (const auto& arg : args_) {
            args.push_back(arg.shownArg());
        }
        // Without a renderer the bare key is shown, as for a named text without a lookup.
        if (kind_ == Kind::keyed) {
            return table_ ? table_(key_, args) : key_;
        }
        return ostrakel::I18n::textArgs(id_, args);
    }
    case Kind::counted: {
        const ostrakel::CountedText text{ostrakel::TextId{forms_[0]}, ostrakel::TextId{forms_[1]},
                                         ostrakel::TextId{forms_[2]}};
        return ostrakel::I18n::counted(text, args_.empty() ? 0 : args_.front().leaf_.integer);
    }
    case Kind::named:
        return lookup_ ? lookup_(key_, ostrakel::I18n::language()) : key_;
    // Both templates receive the same arguments, already written as strings, so a figure among
    // them must bring its own units.
    case Kind::pair: {
        std::vector<std::string> args;
        args.reserve(args_.size());
        for (const auto& arg : args_) {
            args.push_back(arg.shown());
        }
        return ostrakel::ProvL10n::s({key_, args}, {english_, args}, ostrakel::I18n::language());
    }
    case Kind::number:
        return ostrakel::Units::number(value_, quantity_,
                                       ostrakel::Units::isImperial() ? imperialDigits_ : digits_);
    case Kind::measure:
        return ostrakel::Units::format(value_, quantity_,
                                       ostrakel::Units::isImperial() ? imperialDigits_ : digits_);
    case Kind::unit:
        return ostrakel::Units::label(quantity_);
    case Kind::dateTime:
        // Without a renderer the internet form is used, and a date it cannot express shows as
        // empty text instead of throwing.
        if (dates_) {
            return dates_(value_);
        }
        try {
            return ostrakel::formatInternetDateTime(ostrakel::Date{value_},
                                                    ostrakel::InternetDatePrecision::seconds);
        } catch (const ostrakel::Error&) {
            return {}; // beyond every clock
        }
    case Kind::failure:
        return failure_.text();
    case Kind::joined: {
        std::string out;
        for (const auto& part : args_) {
            out += part.shown();
        }
        return out;
    }
    case Kind::clause:
        return args_.empty() ? std::string() : ostrakel::asClause(args_.front().shown());
    }
    // Each kind returns inside the switch, which has no default; this line only answers for a
    // value outside the enum.
    return leaf_.text;
}

} // namespace trevanor
