// One logged dive: when, where, how deep and long, the gas and gear, and its links.
#pragma once

#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/model/equipment_configuration.hpp"
#include "ostrakel/model/suit_type.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

/// Degrees, metres, minutes, °C, millimetres, grams, kilograms, kg/L.
struct DiveLogEntry {
    Uuid id = Uuid::random();
    Date date = Date::now();
    std::string site{};
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    double maxDepthM = 0;
    std::optional<double> avgDepthM{};
    double durationMin = 0;
    std::optional<double> minTempC{};
    BreathingMode mode = BreathingMode::oc;
    std::vector<std::string> gases{};
    SuitType suit = SuitType::wet;
    double wetsuitMm = 5.0;
    double undersuitG = 200.0;
    double weightsKg = 0;
    std::string notes{};
    std::optional<std::int64_t> garminActivityId{};
    std::optional<std::int64_t> garminDiveNumber{};
    std::optional<Uuid> planId{};
    std::vector<LoggedCylinder> cylinders{};
    std::optional<std::string> undersuitKind{};
    std::optional<std::string> undersuitName{};
    std::optional<double> waterDensity{};
    /// The source an import named; the notes may be edited freely without changing it.
    std::optional<std::string> importSource{};
    /// How the cylinders were worn, as the plan or the diver stated it; none on entries made
    /// before it was kept, which the cylinders alone describe.
    std::optional<EquipmentConfiguration> configuration{};

    /// The draft of a dive as planned: the plan's name as site, depth and time from the
    /// result (its run time unless it failed) or else from the levels, the plan's mode, gases,
    /// suit, cylinders and configuration, and the water density when a cylinder has a known
    /// body.
    static DiveLogEntry from(const PlanInput& plan, const PlanResult* result);

    /// Depth 0 to 400 m, time 0 to 1440 min, ballast 0 to 40 kg, finite suit figures, a site of
    /// at most 200 and notes of at most 4000 characters, at most 12 valid cylinders.
    static constexpr std::size_t maxSiteChars = 200;
    static constexpr std::size_t maxNotesChars = 4000;
    bool isValid() const;

    /// The first-line prefixes that mark an imported entry's notes.
    static const std::vector<std::string>& importPrefixes();
    /// The source an import prefix names on the first line of `notes`; none without one.
    static std::optional<std::string> importedFromNotes(std::string_view notes);
    /// The source the entry was imported from; none when it was not imported.
    const std::optional<std::string>& importedFrom() const { return importSource; }
    /// Where the entry came from: the Garmin dive number or activity, the import, or by hand.
    std::string sourceLabel() const;
    /// The nearest site within `radiusKm` of the entry's position (the earlier in the list on a
    /// tie); none without a usable position (both coordinates, finite, within ±90 / ±180).
    std::optional<DiveSite> nearestSite(const std::vector<DiveSite>& sites, double radiusKm) const;
    /// Open circuit with at least two bottom cylinders that are not stages, none of them a twin
    /// set, unless the entry states another configuration than sidemount.
    bool isSidemount() const;
    /// Open circuit only, and the entry then states the configuration: on marks two single
    /// bottom cylinders as a sidemount pair or else splits the first one into two, off folds
    /// its matching partner back into a twin set. Stages are left as they are.
    void setSidemount(bool on);

    bool operator==(const DiveLogEntry&) const = default;
};

/// Keys in declaration order; the optional fields only when set. Throws `EncodingError` on a
/// number that is not finite or a date the coding cannot hold.
nlohmann::ordered_json toJson(const DiveLogEntry& entry, DateCoding coding);
/// A missing or null key keeps its default (`now` for the date). A value of the wrong kind in
/// any key from `id` to `planId`, an id that is no identifier or an unknown mode or suit
/// throws `DecodingError`; an unreadable `cylinders`, `undersuitKind`, `undersuitName`,
/// `waterDensity` or `configuration` is dropped. Without an `importSource` key the source is
/// read from the import line of the notes, as files written before the key hold it; a null key
/// means none.
DiveLogEntry diveLogEntryFromJson(const nlohmann::json& json, DateCoding coding,
                                  Date now = Date::now());

} // namespace ostrakel
