// The logged dives as the weighting advice reads them.
#include "ostrakel/divelog/log_weights.hpp"

namespace ostrakel {

// Nothing is filtered or checked: an entry without cylinders still gives a dive, so the dive at
// index i stands for the entry at index i.
std::vector<Weights::LogDive> weightsLog(std::span<const DiveLogEntry> log) {
    std::vector<Weights::LogDive> dives;
    dives.reserve(log.size());
    for (const auto& entry : log) {
        Weights::LogDive dive;
        dive.id = entry.id;
        dive.date = entry.date;
        dive.mode = entry.mode;
        dive.suit = entry.suit;
        dive.wetsuitMm = entry.wetsuitMm;
        dive.weightsKg = entry.weightsKg;
        dive.undersuitKind = entry.undersuitKind;
        dive.undersuitName = entry.undersuitName;
        dive.waterDensity = entry.waterDensity;
        for (const auto& c : entry.cylinders) {
            // Of the uses only oxygen is passed on, as a flag. The volume stays that of one
            // cylinder beside the twin mark, so a pair of 12 L goes over as 12 and true.
            dive.cylinders.push_back(Weights::LogCylinder{c.gas, Gas::parse(c.gas), c.volumeL,
                                                          c.twin, c.use == CylinderUse::oxygen,
                                                          c.startBar, c.endBar, c.body});
        }
        dives.push_back(std::move(dive));
    }
    return dives;
}

} // namespace ostrakel
