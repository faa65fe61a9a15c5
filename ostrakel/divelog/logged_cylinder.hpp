// One cylinder of a logged dive: what it held, what it was for and how far it was breathed.
#pragma once

#include "ostrakel/physics/cylinder_body.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// What a logged cylinder was used for.
enum class CylinderUse {
    bottom,  ///< bottom gas
    deco,    ///< open-circuit decompression gas
    oxygen,  ///< a rebreather's oxygen supply
    diluent, ///< a rebreather's diluent
    bailout  ///< a rebreather's bailout gas
};

template <> struct RawEnum<CylinderUse> {
    static constexpr std::array cases{
        std::pair{CylinderUse::bottom, std::string_view{"bottom"}},
        std::pair{CylinderUse::deco, std::string_view{"deco"}},
        std::pair{CylinderUse::oxygen, std::string_view{"oxygen"}},
        std::pair{CylinderUse::diluent, std::string_view{"diluent"}},
        std::pair{CylinderUse::bailout, std::string_view{"bailout"}},
    };
    static constexpr bool enumerable = true;
};

inline constexpr std::array<CylinderUse, 5> allCylinderUses{
    CylinderUse::bottom, CylinderUse::deco, CylinderUse::oxygen, CylinderUse::diluent,
    CylinderUse::bailout};

constexpr std::string_view toString(CylinderUse use) {
    return rawValue(use);
}
/// Exactly one of the stored texts; nothing for any other.
constexpr std::optional<CylinderUse> cylinderUseFromString(std::string_view text) {
    return fromRawValue<CylinderUse>(text);
}

/// Stored in the log's entries; no range is checked on reading (`isValid` is the check before
/// saving).
struct LoggedCylinder {
    Uuid id;
    std::string gas = "Air"; ///< as typed or named
    double volumeL = 12.0;   ///< water volume of one cylinder
    bool twin = false;       ///< two cylinders of `volumeL` each
    CylinderUse use = CylinderUse::bottom;
    std::optional<double> startBar = std::nullopt;
    std::optional<double> endBar = std::nullopt;
    std::optional<CylinderBody> body = std::nullopt;
    /// Carried as a cave stage: the use says which gas it was, this says how it was carried.
    bool stage = false;

    /// Every default, a new identifier.
    LoggedCylinder();
    /// A new identifier.
    LoggedCylinder(std::string gas_, double volumeL_, bool twin_, CylinderUse use_,
                   std::optional<double> startBar_, std::optional<double> endBar_,
                   std::optional<CylinderBody> body_);

    /// The plan's enabled cylinders (a catalogue twin set, or a cave plan's backmount twinset,
    /// as a twin of half the volume; a cave plan's stages marked as such), with
    /// a 3 L, 200 bar oxygen cylinder first on a rebreather plan that carries none.
    static std::vector<LoggedCylinder> from(const PlanInput& plan);

    double totalVolumeL() const { return twin ? volumeL * 2 : volumeL; }
    /// Start less end, when both are finite, the end is not negative and not above the start.
    std::optional<double> usedBar() const;
    /// `usedBar` times the total volume.
    std::optional<double> usedL() const;
    /// 0 < volume ≤ 50 L, a gas text of at most 40 characters, pressures within 0 … 400 bar.
    bool isValid() const;

    friend bool operator==(const LoggedCylinder&, const LoggedCylinder&) = default;
};

/// Keys in the order id, gas, volumeL, twin, use, then startBar, endBar and body when present,
/// and stage only when set (a record without it reads as it always has). Throws
/// `EncodingError` on a number that is not finite.
nlohmann::ordered_json toJson(const LoggedCylinder& cylinder);
/// Every member may be missing or null. A present id, gas, volume, twin flag or pressure of the
/// wrong kind (or an id that is no identifier) throws `DecodingError` naming it; an unknown use
/// reads as bottom, an unreadable body as none and a stage mark that is not a flag as none.
LoggedCylinder fromJson(const nlohmann::json& json, std::type_identity<LoggedCylinder>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::LoggedCylinder> {
    std::size_t operator()(const ostrakel::LoggedCylinder& cylinder) const noexcept;
};
