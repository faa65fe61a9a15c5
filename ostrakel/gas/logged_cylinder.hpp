// A cylinder of a logged dive: gas, size, use and pressures.
#pragma once

#include "ostrakel/gas/cylinder_body.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// What a logged cylinder was used for; `oxygen` is the oxygen supply of a rebreather.
enum class CylinderUse { bottom, deco, oxygen, diluent, bailout };

struct LoggedCylinder {
    Uuid id = Uuid::random();
    std::string gas = "Air"; ///< as typed or as `Gas::name` writes it
    double volumeL = 12.0;   ///< of one cylinder
    bool twin = false;       ///< a twin set of two cylinders of `volumeL`
    CylinderUse use = CylinderUse::bottom;
    std::optional<double> startBar{};
    std::optional<double> endBar{};
    std::optional<CylinderBody> body{};

    /// The enabled cylinders of a plan as logged: uses from their roles (a deco cylinder of
    /// oxygen is the oxygen supply on a rebreather), twin sets halved by the catalogue's twin
    /// of their body, filled at the start pressure; a rebreather plan without an oxygen supply
    /// gets a 3 L cylinder at 200 bar in front.
    static std::vector<LoggedCylinder> fromPlan(const PlanInput& plan);

    bool operator==(const LoggedCylinder&) const = default;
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

} // namespace ostrakel
