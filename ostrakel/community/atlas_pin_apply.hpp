// Turning the answers of a pin review into a new revision of the plan.
#pragma once

#include "ostrakel/caveplan/atlas_pin.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct AtlasCache;

namespace AtlasPins {

struct Review;

/// The revised plan and what became of each reviewed navigation value.
struct Revision {
    PlanInput input;
    AtlasPin pin;
    std::vector<std::string> adopted; ///< atlas keys, in review order
    std::vector<std::string> kept;    ///< atlas keys answered or treated as keep, in review order
};

/// Why no revision was made; nothing was changed.
class ApplyFailure : public Error {
public:
    enum class Kind { decisionMissing, notAtlasRoute };

    static ApplyFailure decisionMissing(std::vector<std::string> keys);
    static ApplyFailure notAtlasRoute();

    Kind kind() const { return kind_; }
    /// The adoptable items without an answer, in review order; empty for `notAtlasRoute`.
    const std::vector<std::string>& keys() const { return keys_; }

    friend bool operator==(const ApplyFailure& a, const ApplyFailure& b) {
        return a.kind_ == b.kind_ && a.keys_ == b.keys_;
    }

private:
    ApplyFailure(Kind kind, std::vector<std::string> keys);

    Kind kind_;
    std::vector<std::string> keys_;
};

/// A copy of `plan` with id `newId`, save time `now` and the revision name, the adopted depths
/// and lengths written into its route's sections, kept values marked as the user's own, and a
/// fresh pin of the cache's current state; `today` becomes the route's `updatedAt` (and the
/// checked date of an atlas plan filled in by an adoption). `plan` is not changed. Throws
/// `ApplyFailure` when the plan has no atlas route, or when an adoptable item has no answer.
/// Answers for other keys are ignored.
Revision apply(const PlanInput& plan, const Review& review,
               const std::map<std::string, AtlasDecision>& decisions, const AtlasCache& cache,
               std::string_view today, const Uuid& newId, const Date& now);

/// `name` without a previous revision suffix and trailing white space, then " · " and the
/// revision suffix of `cacheSeq`, cut to 80 characters.
std::string revisionName(std::string_view name, std::int64_t cacheSeq);

} // namespace AtlasPins
} // namespace ostrakel
