// What a host hands the atlas screens, and the key-and-arguments text helper.
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include "ostrakel/text/vizu_atlas_text.hpp"

namespace trevanor {

std::string atlasKeyText(const ostrakel::VizuAtlasText& table,
                         const std::vector<std::string>& keyAndArgs) {
    if (keyAndArgs.empty()) {
        return table.render("", {});
    }
    std::vector<ostrakel::TextArg> args;
    args.reserve(keyAndArgs.size() - 1);
    for (std::size_t i = 1; i < keyAndArgs.size(); ++i) {
        args.emplace_back(keyAndArgs[i]);
    }
    return table.render(keyAndArgs.front(), args);
}

} // namespace trevanor
