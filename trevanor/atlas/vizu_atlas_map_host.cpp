// What the application hands the atlas screens for opening map sheets.
#include "trevanor/atlas/vizu_atlas_map_host.hpp"

#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"

namespace trevanor {

VizuAtlasMapHost vizuAtlasMapHost(const std::filesystem::path& dataFolder,
                                  VizuPhotoPlanWizardMaker wizard) {
    return VizuAtlasMapHost{.wizard = std::move(wizard),
                            .repo = std::make_shared<ostrakel::VizuAtlasMapRepo>(
                                ostrakel::VizuAtlasMapRepo::defaultDir(dataFolder))};
}

} // namespace trevanor
