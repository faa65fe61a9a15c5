// The plan defaults that follow the user's account: reading, merging and comparing the
// account's object, and deciding what a device does when it receives one.
#pragma once

#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/any_json.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrakel {

class Settings;

/// The question shown when the device's and the account's values differ; one-line summaries.
struct AccountDefaultsChoice {
    std::string mine;
    std::string account;

    std::string title() const;
    std::string text() const;
    /// Keep the device's values.
    std::string keep() const;
    /// Take the account's values.
    std::string take() const;
    static std::string taken();

    friend bool operator==(const AccountDefaultsChoice&, const AccountDefaultsChoice&) = default;
};

/// The offer shown when the account holds no defaults yet.
struct AccountDefaultsTransfer {
    std::string mine;

    std::string title() const;
    std::string text() const;
    std::string yes() const;
    std::string no() const;

    friend bool operator==(const AccountDefaultsTransfer&,
                           const AccountDefaultsTransfer&) = default;
};

/// Any account value that is not a JSON object counts as no account defaults; a value that
/// fails its test is ignored key by key.
namespace AccountDefaults {

inline constexpr std::array<std::string_view, 8> keys = {
    "model",     "gfsHigh", "water",           "waterDensity",
    "sacBottom", "sacDeco", "sacBottomFactor", "sacDecoFactor"};
/// The user-defaults key of the feature switch; on while absent.
inline constexpr std::string_view switchKey = "accountDefaultsAdopt";

bool isOn(const Settings& defaults);

struct Adopted {
    PlanDefaults defaults;
    std::optional<UnitSystem> units;

    friend bool operator==(const Adopted&, const Adopted&) = default;
};

/// `local` with the account's accepted values; everything the account does not carry stays.
Adopted adopt(const std::optional<AnyJSON>& account, const PlanDefaults& local);
/// The object the device writes: the account's keys kept, the device's values over them.
AnyJSON merged(const std::optional<AnyJSON>& account, const PlanDefaults& local, UnitSystem units);
/// The keys on which the two sets disagree, in `keys` order; a local value still at its
/// built-in default never conflicts.
std::vector<std::string> conflicts(const std::optional<AnyJSON>& account,
                                   const PlanDefaults& local);
/// "RMV 20.0 / 15.0 L/min · " and the home line of the defaults.
std::string line(const PlanDefaults& defaults);
/// `line` of the account's values over the built-in defaults.
std::string lineOfAccount(const std::optional<AnyJSON>& account);

} // namespace AccountDefaults

/// What a device does with the account's defaults it received.
struct AccountDefaultsPull {
    struct Adopt {
        AccountDefaults::Adopted values;
        friend bool operator==(const Adopt&, const Adopt&) = default;
    };
    struct OfferTransfer {
        AccountDefaultsTransfer offer;
        friend bool operator==(const OfferTransfer&, const OfferTransfer&) = default;
    };
    struct Ask {
        AccountDefaultsChoice choice;
        AccountDefaults::Adopted values;
        friend bool operator==(const Ask&, const Ask&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };

    /// The user-defaults key holding the lower-cased e-mail of the account already settled.
    static constexpr std::string_view metKey = "accountDefaultsFor";

    std::variant<Adopt, OfferTransfer, Ask, None> decision = None{};

    /// `who` is the account's e-mail in lower case (empty when none), `met` the mark.
    static AccountDefaultsPull decide(bool switchOn, const std::optional<AnyJSON>& account,
                                      const PlanDefaults& local, UnitSystem localUnits,
                                      const std::string& who,
                                      const std::optional<std::string>& met);

    friend bool operator==(const AccountDefaultsPull&, const AccountDefaultsPull&) = default;
};

} // namespace ostrakel
