// Traces a photo plan's line again over its backdrop after the backdrop moved.
#pragma once

#include "ostrakel/cave/photo/vizu_backdrop.hpp"
#include "ostrakel/caveplan/vizu_photo_image.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

/// Why a retrace is refused.
enum class RetraceProblem {
    NO_POINTS,       ///< no draft, or fewer than 2 or more than 31 plan points
    UNDRAWN_POINT,   ///< a plan point has no drawing position
    BAD_CALIBRATION, ///< a number of the map, or a point's pixel, is not finite
    SINGULAR,        ///< the map cannot be inverted
    NO_LINE,         ///< the tracer found no usable line for a leg
    TOO_MANY_POINTS, ///< the retraced plan would have 32 points or more
};

struct Retraced {
    VizuPlan plan{}; ///< the input plan with its points and draft replaced
    Draft draft{};   ///< the same as `plan.photoPlan`
    int added = 0;   ///< points inserted at bends

    bool operator==(const Retraced&) const = default;
};

struct Retrace {
    std::variant<Retraced, RetraceProblem> outcome;

    static Retrace done(Retraced retraced) { return Retrace{std::move(retraced)}; }
    static Retrace refused(RetraceProblem problem) { return Retrace{problem}; }
    const Retraced* retraced() const { return std::get_if<Retraced>(&outcome); }
    std::optional<RetraceProblem> problem() const {
        if (const auto* p = std::get_if<RetraceProblem>(&outcome)) {
            return *p;
        }
        return std::nullopt;
    }

    bool operator==(const Retrace&) const = default;
};

/// Takes the image and two pixels; answers the traced path, or nothing.
using Tracer = std::function<std::optional<std::vector<Px>>(const Gray&, Px, Px)>;

/// The default tracer, `VizuPhotoTrace::trace`.
const Tracer& defaultTracer();

/// Traces the drawn line between every two consecutive plan points on `image` (pixels mapped
/// by `mat` into the drawing), inserts a point at every bend the tracer keeps and recomputes
/// the distances along the new line. Depths and distances the draft holds survive where they
/// still apply; bends get empty depths and moved distances are fresh photo values, so the plan
/// is blocked until the diver confirms them. The tracer is called in leg order, at most once a
/// leg, and not after the first leg without a line. The plan given is never changed.
Retrace retrace(const VizuPlan& plan, const VizuBackdrop::Mat& mat, const Gray& image,
                const Tracer& trace = defaultTracer());

} // namespace ostrakel::VizuPhotoPlan

namespace ostrakel {

template <> struct RawEnum<VizuPhotoPlan::RetraceProblem> {
    using P = VizuPhotoPlan::RetraceProblem;
    static constexpr std::array cases{
        std::pair{P::NO_POINTS, std::string_view{"NO_POINTS"}},
        std::pair{P::UNDRAWN_POINT, std::string_view{"UNDRAWN_POINT"}},
        std::pair{P::BAD_CALIBRATION, std::string_view{"BAD_CALIBRATION"}},
        std::pair{P::SINGULAR, std::string_view{"SINGULAR"}},
        std::pair{P::NO_LINE, std::string_view{"NO_LINE"}},
        std::pair{P::TOO_MANY_POINTS, std::string_view{"TOO_MANY_POINTS"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
