// The tissue loading heat map of a computed plan: sixteen compartments over the run time.
#include "ostrakel/docs/tissue_chart.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/profile_point.hpp"

namespace ostrakel::TissueChart {

std::optional<double> value(const ProfilePoint& sample, std::int64_t index,
                            const DiveEnvironment& env) {
    // The coefficient tables hold sixteen compartments, however many tensions a sample lists.
    if (!sample.pN2 || index < 0 || static_cast<std::uint64_t>(index) >= sample.pN2->size() ||
        static_cast<std::uint64_t>(index) >= ZHL16C::count) {
        return std::nullopt;
    }
    const auto k = static_cast<std::size_t>(index);
    const double pN2 = (*sample.pN2)[k];
    // Missing helium, or a helium list too short for this compartment, counts as zero, while
    // missing nitrogen has already given no value.
    const double pHe = sample.pHe && k < sample.pHe->size() ? (*sample.pHe)[k] : 0.0;
    const double inert = pN2 + pHe;
    const double ambient = env.pressureAtDepth(sample.depthM);
    // Up to the ambient pressure the value is a plain ratio: 1 bar of inert gas at 2 bar ambient
    // gives 0.5. Both branches meet at 1, so the scale has no jump.
    if (inert <= ambient) {
        return inert / ambient;
    }
    // Each coefficient is the mean of the two gases' table values weighted by their tensions, so
    // without helium the nitrogen value stands alone.
    const double a = (ZHL16C::n2A[k] * pN2 + ZHL16C::heA[k] * pHe) / inert;
    const double b = (ZHL16C::n2B[k] * pN2 + ZHL16C::heB[k] * pHe) / inert;
    const double tolerated = ambient / b + a;
    // With 2 bar ambient and 3 bar tolerated, 2.5 bar of inert gas gives 1.5 and 4 bar gives 3.
    // Nothing caps the value at 2.
    return 1 + (inert - ambient) / (tolerated - ambient);
}

std::vector<Column> grid(const PlanResult& result, const DiveEnvironment& env,
                         std::int64_t maxColumns) {
    std::vector<const ProfilePoint*> samples;
    for (const ProfilePoint& point : result.profile()) {
        if (point.pN2) {
            samples.push_back(&point);
        }
    }
    // Must precede the cast to unsigned below, which would turn a negative limit into a huge one.
    if (samples.empty() || maxColumns < 1) {
        return {};
    }
    const std::size_t n = samples.size();
    const auto m = static_cast<std::uint64_t>(maxColumns);
    // The quotient rounded up: 11 samples for 4 columns give 2 + 1 = 3, so indexes 0, 3, 6 and 9
    // are taken.
    const std::size_t step = std::max<std::size_t>(1, n / m + (n % m != 0 ? 1 : 0));
    std::vector<Column> columns;
    const auto add = [&](const ProfilePoint& sample) {
        Column column{sample.timeMin, {}};
        for (std::size_t k = 0; k < ZHL16C::count; ++k) {
            column.values[k] = value(sample, static_cast<std::int64_t>(k), env).value_or(0.0);
        }
        columns.push_back(column);
    };
    std::size_t i = 0;
    for (; i < n; i += step) {
        add(*samples[i]);
    }
    // The loop has run at least once, so `i - step` is the last index taken. For 11 samples at
    // step 3 that is 9, and sample 10 is added as the extra column.
    if (i - step != n - 1) {
        add(*samples[n - 1]);
    }
    return columns;
}

} // namespace ostrakel::TissueChart
