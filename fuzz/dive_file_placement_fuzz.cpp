// Fuzz target: a picked dive file read into profiles and placed against a small log, as the
// import does: every new entry valid, every profile bound to an entry that exists.
#include "ostrakel/divefile/dive_file_import.hpp"
#include "ostrakel/divelog/dive_file_placement.hpp"
#include "ostrakel/util/error.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::string_view, 6> names{"dive.uddf", "dive.ssrf", "dives.zip",
                                                           "export.db", "dive.fit",  "dive.xml"};
    const auto name = names[size % names.size()];
    std::vector<ostrakel::RecordedDive> recorded;
    try {
        recorded = ostrakel::DiveFileImport::read(std::span<const std::uint8_t>(data, size), name);
    } catch (const ostrakel::FITError&) {
        return 0;
    } catch (const ostrakel::Error&) {
        return 0;
    }
    std::vector<ostrakel::DiveFilePlacement::ImportedDive> dives;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        if (auto dive = ostrakel::DiveFilePlacement::imported(recorded[i], i % 2 == 0)) {
            if (!dive->handLogged && !dive->profile.isValid()) {
                std::abort();
            }
            dives.push_back(std::move(*dive));
        }
    }
    // A log with a dive near the first profile's start, one from Garmin and one far away.
    std::vector<ostrakel::DiveLogEntry> log(3);
    const double start = dives.empty() ? 7e8 : dives.front().profile.start.secondsSince2001;
    log[0].date = ostrakel::Date{start + 300};
    log[0].maxDepthM = 20;
    log[0].durationMin = 40;
    log[1].date = ostrakel::Date{start - 200};
    log[1].garminActivityId = 1;
    log[1].maxDepthM = dives.empty() ? 10 : dives.front().profile.maxDepthM();
    log[1].durationMin = dives.empty() ? 10 : dives.front().profile.durationMin();
    log[2].date = ostrakel::Date{start + 1e7};
    const std::size_t count = dives.size();
    // The diver's own sites: one by a name files use, one near a position they give.
    std::vector<ostrakel::DiveSite> sites(2);
    sites[0].name = "Blue Hole";
    sites[1].latitude = 27.5;
    sites[1].longitude = 34.1;
    const auto plan = ostrakel::DiveFilePlacement::place(std::move(dives), log, {}, sites);
    std::set<ostrakel::Uuid> known;
    for (const auto& e : log) {
        known.insert(e.id);
    }
    for (const auto& e : plan.created) {
        if (!e.isValid()) {
            std::abort();
        }
        known.insert(e.id);
    }
    for (const auto& [id, profile] : plan.attach) {
        if (!known.contains(id)) {
            std::abort();
        }
    }
    // A likely repeat of a logged dive is asked about, counted in none of the others.
    if (static_cast<std::size_t>(plan.createdCount + plan.attachedCount + plan.kept +
                                 plan.failures) +
                plan.likely.size() !=
            count ||
        plan.created.size() != static_cast<std::size_t>(plan.createdCount)) {
        std::abort();
    }
    return 0;
}
