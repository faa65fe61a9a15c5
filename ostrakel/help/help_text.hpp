// The in-application help: parameter cards, glossary, tours, help screens and help texts.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
class ResourceBundle;

namespace HelpText {

/// The kind of plan help is given for; selects the parameters that apply.
enum class Mode { vizu, oc, ccr, rec };

/// `vizu` for a plan with a cave plan, else `ccr` for a closed-circuit rebreather, else `oc`.
/// Never `rec`: the recreational screens ask for it themselves.
Mode modeOf(const PlanInput& input);

/// How a change of a parameter is tried out by the impact calculation. A value of the wrong
/// kind in the resource reads as missing.
struct ImpactSpec {
    std::optional<double> step{};
    std::optional<double> rel{};
    std::optional<double> min{};
    std::optional<double> max{};
    /// Alternatives as texts: strings as they are, numbers as written, booleans and "null".
    std::optional<std::vector<std::string>> alts{};
    bool boolean = false; ///< an on/off setting: the only variant is the opposite value
    std::string unit{};
    bool delta = false;

    bool operator==(const ImpactSpec&) const = default;
};

struct Param {
    std::string id;
    std::string field{}; ///< the input behind the parameter, as the resource names it
    std::set<Mode> modes{};
    std::optional<ImpactSpec> impact{};
    std::vector<std::string> sources{}; ///< source ids
    std::vector<std::string> see{};     ///< related glossary term ids

    bool operator==(const Param&) const = default;
};

struct Card {
    std::string id;
    std::string title;
    std::string what;
    std::string why;
    std::string how;
    std::vector<std::string> sources;  ///< the rendered source texts
    std::vector<std::string> glossary; ///< term ids

    bool operator==(const Card&) const = default;
};

struct Term {
    std::string id;
    std::string term;
    std::string aliases; ///< alternative names separated by commas, slashes or parentheses
    std::string definition;
    std::string why;
    std::vector<std::string> see;

    bool operator==(const Term&) const = default;
};

struct TourStep {
    std::string screen; ///< the tour id, which is the id of its screen
    std::int64_t index; ///< from 1
    std::int64_t count;
    std::optional<std::string> anchor;
    std::string title;
    std::string text;

    bool operator==(const TourStep&) const = default;
};

struct Screen {
    std::string id;
    Mode mode = Mode::oc;
    std::optional<std::string> step{};
    std::vector<std::string> params{}; ///< in display order
    std::optional<std::string> tour{};
    /// Platform name to the parameter ids the screen does not show there.
    std::map<std::string, std::vector<std::string>, std::less<>> absent{};
    bool verdict = false;

    bool operator==(const Screen&) const = default;
};

/// An argument of a help text; an absent one removes its placeholder.
using Arg = std::optional<TextArg>;
using Args = std::span<const Arg>;

/// The help content of one pair of resource files, read in key order and never changed.
/// Lookups never fail: unknown ids give nothing or empty lists, unknown text keys render as
/// the key itself.
class Catalog {
public:
    /// Reads the texts file ("help-text.json") and the screens file ("help-screens.json").
    /// Either may be missing or malformed; it then counts as an empty object. Entries of the
    /// wrong kind are skipped or take their defaults; never throws but for lack of memory.
    static Catalog fromBytes(std::optional<std::string_view> textFile,
                             std::optional<std::string_view> screensFile);
    /// The catalogue of the process's resource bundle, read once on first use.
    static const Catalog& shared();

    /// The text of `key` in `language`, else English, else Russian, else the key itself (an
    /// empty text counts as present); "{n}" placeholders take argument n in its plain text
    /// form, or vanish when there is no such present argument.
    std::string render(std::string_view language, std::string_view key, Args args) const;
    /// Whether the Russian table holds `key`.
    bool has(std::string_view key) const;

    /// Nothing for an id the screens file does not list; the later of two entries wins.
    const Param* param(std::string_view id) const;
    std::optional<Card> card(std::string_view id, std::string_view language) const;
    std::optional<Term> term(std::string_view id, std::string_view language) const;
    /// Empty for an id without a tour.
    std::vector<TourStep> tour(std::string_view id, std::string_view language) const;
    /// The first screen with that id.
    const Screen* screen(std::string_view id) const;
    const std::vector<Screen>& screens() const { return screens_; }
    std::vector<std::string> paramsOf(Mode mode) const;
    /// The screen's parameters without those it hides on `platform`; empty for an unknown id.
    std::vector<std::string> paramsOn(std::string_view screenId,
                                      std::optional<std::string_view> platform) const;

    /// Matching glossary terms in `language`: first those with a name that begins with the
    /// folded query, then those with a name or a definition that contains it, each group in
    /// glossary order. An empty folded query gives every term.
    std::vector<Term> search(std::string_view query, std::string_view language) const;

    std::vector<std::string> languages() const;
    /// In file order, repeated ids repeated.
    std::vector<std::string> paramIds() const;
    std::vector<std::string> glossaryIds() const;
    std::vector<std::string> tourIds() const;
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<std::string>& sourceIds() const { return sources_; }
    const std::vector<std::string>& unverified() const { return unverified_; }

private:
    using Table = std::unordered_map<std::string, std::string>;
    const std::string* lookup(std::string_view language, std::string_view key) const;
    const Table* table(std::string_view language) const;

    /// Every listed code in order; a repeated code shares the table of its first listing,
    /// which is the one lookups use.
    std::vector<std::pair<std::string, std::shared_ptr<const Table>>> langs_;
    std::vector<std::string> keys_;
    std::vector<std::string> sources_;
    std::vector<std::pair<std::string, Param>> params_;
    std::unordered_map<std::string, Param> paramIndex_;
    std::vector<std::pair<std::string, std::vector<std::string>>> glossary_;
    std::unordered_map<std::string, std::vector<std::string>> glossaryIndex_;
    std::vector<std::pair<std::string, std::vector<std::optional<std::string>>>> tours_;
    std::unordered_map<std::string, std::vector<std::optional<std::string>>> tourIndex_;
    std::vector<std::string> unverified_;
    std::vector<Screen> screens_;
};

/// The process's resource bundle, where the help, the manual and the terms are found.
const ResourceBundle& resourceBundle();

/// Letters, decimal digits and single inner spaces of the lower-cased text, with ё as е and
/// subscript 2 and 0 as plain digits: the form glossary queries and names are compared in.
std::string fold(std::string_view text);

/// "vizu." followed by the step's name.
std::string vizuScreen(VizuSteps::Step step);

namespace detail {
template <class T> Arg toArg(const T& value) {
    if constexpr (std::is_same_v<T, std::nullopt_t>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Arg>) {
        return value;
    } else {
        return TextArg(value);
    }
}
} // namespace detail

/// `Catalog::shared().render` in the given language.
std::string render(std::string_view language, std::string_view key, Args args);
template <class... A>
std::string textIn(std::string_view language, std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return render(language, key, {});
    } else {
        const Arg list[] = {detail::toArg(args)...};
        return render(language, key, list);
    }
}
/// The same in the current interface language, read at the call.
std::string textArgs(std::string_view key, Args args);
template <class... A> std::string text(std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return textArgs(key, {});
    } else {
        const Arg list[] = {detail::toArg(args)...};
        return textArgs(key, list);
    }
}

} // namespace HelpText

template <> struct RawEnum<HelpText::Mode> {
    static constexpr std::array cases{
        std::pair{HelpText::Mode::vizu, std::string_view{"vizu"}},
        std::pair{HelpText::Mode::oc, std::string_view{"oc"}},
        std::pair{HelpText::Mode::ccr, std::string_view{"ccr"}},
        std::pair{HelpText::Mode::rec, std::string_view{"rec"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
