// What a notice says, kept so that it reads in the language and units of the moment.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/plural.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace trevanor {

/// A notice as what it says rather than as finished text: a catalogue text, or a key of a
/// keyed table, with its arguments in their kept forms (a figure stays a metric quantity and
/// is written in the units of the moment, a name or a path stays as given), texts put one after
/// the other, or a text finished as it stands (an error string of the system). It is written
/// anew each time it is shown. Two notices are the same when they say the same, whatever
/// language either was first read in.
class Said {
public:
    using Arg = ostrakel::WarningArg;
    /// A keyed table's renderer in the language of the moment (`text(key, TextArgs)` of its
    /// owner, or `tableText<table>` for an owner's `table()`).
    using Render = std::string (*)(std::string_view key, ostrakel::TextArgs args);
    template <const ostrakel::VizuKeyedTable& (*Table)()>
    static std::string tableText(std::string_view key, ostrakel::TextArgs args) {
        return Table().render(key, args);
    }
    /// A lookup of a key's text in a named language.
    using Lookup = std::string (*)(std::string_view key, std::string_view language);

    /// Nothing said; shows as the empty text.
    Said() = default;

    /// Catalogue text `id` with `args`: texts and numbers as given, `WarningArg`s in their kept
    /// form (`WarningArg::figure(metres, UnitQuantity::depth)` for a depth), `Said`s as texts
    /// of their own.
    template <class... A> static Said text(int id, const A&... args) {
        Said said(Kind::catalogue);
        said.id_ = id;
        said.args_ = {part(args)...};
        return said;
    }
    /// Key `key` of the keyed table `render` writes, with `args` as for `text`.
    template <class... A> static Said keyed(Render render, std::string_view key, const A&... args) {
        Said said(Kind::keyed);
        said.table_ = render;
        said.key_ = std::string(key);
        said.args_ = {part(args)...};
        return said;
    }
    /// Key `key` of `lookup` in the language of the moment.
    static Said named(Lookup lookup, std::string_view key);
    /// The form of `text` that agrees with `count`, with `count` as its argument {0}.
    static Said counted(const ostrakel::CountedText& text, long long count);
    /// A screen's inline pair of a Russian and an English template (see `ProvL10n::s`) with
    /// `args` as for `text`.
    template <class... A>
    static Said pair(std::string_view russian, std::string_view english, const A&... args) {
        Said said(Kind::pair);
        said.key_ = std::string(russian);
        said.english_ = std::string(english);
        said.args_ = {part(args)...};
        return said;
    }
    /// A metric figure as a bare number in the unit system of the moment, for a text that is
    /// not rewritten for imperial units (an inline pair), beside `unit` of the same quantity;
    /// `metricDigits` and `imperialDigits` decimals, else the unit's own.
    static Said number(double metricValue, ostrakel::UnitQuantity quantity,
                       std::optional<int> metricDigits = {},
                       std::optional<int> imperialDigits = {});
    /// A metric figure with its unit, in the unit system of the moment ("18 m", "59 ft").
    static Said measure(double metricValue, ostrakel::UnitQuantity quantity,
                        std::optional<int> digits = {});
    /// The unit label of `quantity` in the unit system of the moment.
    static Said unit(ostrakel::UnitQuantity quantity);
    /// Writes a record's date and time (seconds since 2001) in the language of the moment.
    using DateRender = std::string (*)(double secondsSince2001);
    /// A record's date and time as `render` writes it in the language of the moment; without a
    /// renderer, the internet form in UTC.
    static Said dateTime(ostrakel::Date when, DateRender render);
    /// A text that is finished as it stands: an error string of the system or of a peer, or a
    /// text composed where no kept form exists.
    static Said asGiven(std::string text);
    /// The text of a failure in the language of the moment; empty for none.
    using Describe = std::string (*)(const std::exception_ptr& error);
    /// A failure kept as it was raised and described anew each time it is shown, so that a
    /// failure's catalogue text follows the language; words of the system or of a peer that it
    /// carries stay as given.
    static Said failure(std::exception_ptr error, Describe describe);
    /// `failure` of a copy of `error`, described by its own `errorDescription()`.
    template <class E> static Said described(const E& error) {
        return failure(std::make_exception_ptr(error), &descriptionOf<E>);
    }
    /// `failure` of `error`, an `E` or one derived from it, described by its own
    /// `errorDescription()`.
    template <class E> static Said describedAs(std::exception_ptr error) {
        return failure(std::move(error), &descriptionOf<E>);
    }
    /// A kept argument as the whole notice: a kept warning (`PlanWarning::kept`), a figure.
    static Said of(Arg kept);
    /// `parts` one after the other.
    static Said joined(std::vector<Said> parts);
    /// `parts` with `separator` between each two.
    static Said joined(std::vector<Said> parts, std::string_view separator);
    /// `sentence` without its final full stops (`asClause`), for a text that writes its own
    /// after it.
    static Said clause(Said sentence);

    /// The text in the current language and unit system.
    std::string shown() const;

    friend bool operator==(const Said&, const Said&) = default;

private:
    friend struct SaidCoding;

    enum class Kind {
        given,
        leaf,
        catalogue,
        counted,
        keyed,
        named,
        pair,
        number,
        measure,
        unit,
        dateTime,
        failure,
        joined,
        clause
    };

    /// Two failures are the same when they read the same.
    struct Failure {
        std::exception_ptr error{};
        Describe describe = nullptr;

        std::string text() const { return error && describe ? describe(error) : std::string(); }
        friend bool operator==(const Failure& a, const Failure& b) {
            return a.describe == b.describe && a.text() == b.text();
        }
    };

    explicit Said(Kind kind) : kind_(kind) {}

    template <class E> static std::string descriptionOf(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e.errorDescription();
        } catch (...) {
        }
        return {};
    }

    static Said part(const Said& said) { return said; }
    static Said part(const Arg& kept) { return of(kept); }
    template <class T>
    requires std::is_constructible_v<ostrakel::TextArg, const T&>
    static Said part(const T& value) { return of(Arg::of(ostrakel::TextArg(value))); }

    /// As one argument of a catalogue text: numbers keep their kind for the imperial rewriting.
    ostrakel::TextArg shownArg() const;

    Kind kind_ = Kind::given;
    Arg leaf_{};
    int id_ = 0;
    std::array<int, 3> forms_{};
    Render table_ = nullptr;
    Lookup lookup_ = nullptr;
    DateRender dates_ = nullptr;
    std::string key_{};
    std::string english_{};
    double value_ = 0;
    std::optional<int> digits_{};
    std::optional<int> imperialDigits_{};
    ostrakel::UnitQuantity quantity_{};
    Failure failure_{};
    std::vector<Said> args_{};
};

/// A notice waiting to be read and how many times it was said at once.
struct Notice {
    Said said;
    int times = 1;
    /// When it was last said, on the steady clock.
    std::chrono::steady_clock::time_point saidAt{};
    /// This notice carries the Undo of the last change (`StorePlans::planBeforeChange`); no other
    /// notice does, so its action cannot be taken from a notice about something else.
    bool undo = false;
    /// The plan the notice tells about (a file written from it): it goes when another plan is
    /// opened, as what it told no longer stands on the screen.
    std::optional<ostrakel::Uuid> planId;

    friend bool operator==(const Notice&, const Notice&) = default;
};

} // namespace trevanor
