// A community model over a given feed cache, and the cache of the pinned sample plan after the
// atlas moved on: three adoptable navigation changes, one of a section the plan lacks and one
// reference change.
#pragma once

#include "trevanor/atlas/atlas_community_model.hpp"

#include "tests/ostrakel/community/atlas_pin_fixture.hpp"

#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/settings.hpp"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace trevanor::tests {

/// A data folder holding the cache and the testers' switch on.
struct CommunityRig {
    QTemporaryDir tmp;
    std::filesystem::path dir = std::filesystem::path(tmp.path().toStdString()) / "data";
    ostrakel::MemorySettings defaults;

    explicit CommunityRig(const ostrakel::AtlasCache& cache) {
        std::filesystem::create_directories(dir);
        ostrakel::AtomicFile::write(dir / "atlas-cache.json", cache.toText());
        defaults.setBool(AtlasCommunityModel::debugKey, true);
    }

    std::unique_ptr<AtlasCommunityModel> model(bool testerBuild = true) {
        return std::make_unique<AtlasCommunityModel>(AtlasCommunityModel::Setup{
            .dir = dir, .defaults = defaults, .testerBuild = testerBuild, .makeClient = [] {
                return std::shared_ptr<ostrakel::SyncClient>();
            }});
    }
};

inline constexpr const char* depthA = "c1/r/main/s/a#section.depthM";
inline constexpr const char* lengthA = "c1/r/main/s/a#section.lengthM";
inline constexpr const char* lengthB = "c1/r/main/s/b#section.lengthM";
inline constexpr const char* lengthC = "c1/r/main/s/c#section.lengthM";

/// The fixture's cache at revision 15: section a deeper (13 m) and newly measured (90 m long),
/// section b longer (55 m), section c (not in the plan) given a length that is no number, the
/// cave renamed.
inline ostrakel::AtlasCache movedCache() {
    using namespace ostrakel::testing;
    auto cache = atlasCache();
    cache.values.insert_or_assign(depthA, navigation(13.0, 11));
    cache.values.insert_or_assign(lengthA, navigation(90.0, 12));
    cache.values.insert_or_assign(lengthB, navigation(55.0, 13));
    cache.values.insert_or_assign(lengthC, navigation("about 30", 14));
    cache.values.insert_or_assign("c1#name", datum("Blue Spring Cave", 15));
    cache.seq = 15;
    return cache;
}

} // namespace trevanor::tests
