// Fuzz target: the FIT record walk and the tank series read from it.
#include "ostrakel/divefile/fit_messages.hpp"
#include "ostrakel/divefile/fit_tanks.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::size_t calls = 0;
    ostrakel::FitMessages::visit(bytes, {0, 20, 319},
                                 [&](int, const ostrakel::FitMessages::Fields& fields, auto) {
                                     // Every message takes at least its header byte.
                                     if (++calls > size || fields.size() > 255) {
                                         std::abort();
                                     }
                                 });
    std::size_t samples = 0;
    for (const auto& series : ostrakel::DiveTanks::fit(bytes)) {
        samples += series.samples.size();
    }
    if (samples > size) {
        std::abort();
    }
    return 0;
}
