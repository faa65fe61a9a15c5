// Dive computer detail records: gas names and the validity of a dive's detail.
#include "ostrakel/divefile/dc_detail.hpp"

#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cassert>

namespace ostrakel {

namespace {

// Checks a dive computer's detail record, names its gases and hashes its gases, switches and
// events. Validity tests pressure ranges first, then the time order of the four lists, then the
// model name's length, and stops at the first failure. Each hash folds in every field that
// equality compares, so equal values hash alike.
template <class T> bool timeOrdered(const std::vector<T>& values) {
    return std::is_sorted(values.begin(), values.end(),
                          [](const T& a, const T& b) { return a.timeMs < b.timeMs; });
}

// An empty list passes, so a detail without setpoints or loop readings is not refused here.
bool pressuresWithin(const std::vector<DcPressure>& values, double low, double high) {
    // Written so that a value that is not a number fails both comparisons.
    return std::all_of(values.begin(), values.end(), [&](const DcPressure& p) {
        return p.timeMs >= 0 && p.bar >= low && p.bar <= high;
    });
}

} // namespace

DcGas::DcGas(int o2Percent, int hePercent) : o2(o2Percent), he(hePercent) {
    // The sum needs its own test: 60 and 50 each pass alone but make 110.
    assert(o2 >= 0 && he >= 0 && o2 <= 100 && he <= 100 && o2 + he <= 100);
}

std::string DcGas::name() const {
    // The divisor must be floating point; integer division would turn 32 percent into 0.
    return Gas(o2 / 100.0, he / 100.0).name();
}

bool DcDetail::isValid() const {
    // Entries sharing a time pass, because the order test compares with strict less-than.
    return pressuresWithin(setpoints, 0.1, 4.0) && pressuresWithin(loopPpo2, 0.0, 4.0) &&
           timeOrdered(setpoints) && timeOrdered(loopPpo2) && timeOrdered(switches) &&
           timeOrdered(events) && (!decoModel || graphemesAtMost(*decoModel, 24));
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::DcGas>::operator()(const ostrakel::DcGas& gas) const noexcept {
    std::size_t seed = std::hash<int>{}(gas.o2);
    ostrakel::hashCombine(seed, std::hash<int>{}(gas.he));
    return seed;
}

std::size_t
std::hash<ostrakel::DcGasSwitch>::operator()(const ostrakel::DcGasSwitch& s) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(s.timeMs);
    ostrakel::hashCombine(seed, std::hash<ostrakel::DcGas>{}(s.gas));
    return seed;
}

std::size_t std::hash<ostrakel::DcEvent>::operator()(const ostrakel::DcEvent& e) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(e.timeMs);
    ostrakel::hashCombine(seed, static_cast<std::size_t>(e.kind));
    ostrakel::hashCombine(seed, std::hash<int>{}(e.value));
    return seed;
}
