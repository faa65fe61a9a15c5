// Log entry helpers of the log editor: drafts from plans, kit offers, ballast in the user's
// unit and the problem that keeps a new entry from saving.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/model/suit_type.hpp"
#include "ostrakel/physics/cylinder_body.hpp"
#include "ostrakel/util/date.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct EquipmentKit;
struct PlanInput;

/// Stateless; nothing here fails. Texts are in the current interface language and unit system.
namespace LogFix181 {

struct OfferCylinder {
    std::string gas;
    double volumeL = 0; ///< one cylinder; half the kit volume for a twin set
    std::optional<double> startBar{};
    CylinderUse use = CylinderUse::bottom;
    bool twin = false;
    /// Not a catalogue twin set but large enough to be one: its text asks.
    bool askTwin = false;
    std::optional<CylinderBody> body{};
    bool operator==(const OfferCylinder&) const = default;
};

struct KitOffer {
    std::string name;
    SuitType suit = SuitType::wet;
    double wetsuitMm = 5;
    double undersuitG = 200;
    double weightsKg = 0;
    bool hasSuit = false;
    std::vector<OfferCylinder> cylinders{};
    bool operator==(const KitOffer&) const = default;
};

struct Field {
    enum class Kind { cylinder, depth, averageDepth };
    Kind kind = Kind::depth;
    int cylinder = 0; ///< row index, for `cylinder` only
    bool operator==(const Field&) const = default;
};

struct Problem {
    Field field;
    std::string message;
    bool operator==(const Problem&) const = default;
};

/// The first kit whose suit part is set (else the first kit); none without kits.
std::optional<KitOffer> kitOffer(std::span<const EquipmentKit> kits);
std::string suitWhy(const KitOffer& offer);
std::string cylindersWhy(const KitOffer& offer);
/// Suit figures always; ballast only when the offer carries some.
void acceptSuit(const KitOffer& offer, DiveLogEntry& entry);
/// Appends the offered cylinders and the gas names the entry does not list yet.
void acceptCylinders(const KitOffer& offer, DiveLogEntry& entry);

/// Pounds to 0.1 in the imperial system, kilograms unchanged otherwise.
double weightShown(double kg);
/// Kilograms to 0.01 from pounds in the imperial system, unchanged otherwise.
double weightRead(double value);
std::string weightUnit();
std::string weightText(double kg);

/// A new entry with neither depth nor duration; none for anything else.
std::optional<Problem> problem(const DiveLogEntry& entry, bool isNew);

/// What no dive can be, new or not: neither depth nor duration ("diveEmpty"), or an average
/// depth deeper than the maximum ("diveAvgDeeper"); none for a possible entry.
std::optional<Problem> impossible(const DiveLogEntry& entry);

/// A new entry drafted from `plan`, with unset suit figures and a note saying what is assumed.
DiveLogEntry fromPlan(const PlanInput& plan, std::optional<double> runtimeMin,
                      std::optional<std::string> siteName, std::optional<double> weightsKg,
                      Date now);

} // namespace LogFix181

} // namespace ostrakel
