// The built-in rebreather models and the catalogue texts of the rebreather equipment.
#include "ostrakel/model/rebreather_models.hpp"

#include "ostrakel/util/hash.hpp"

#include <string_view>

std::size_t std::hash<ostrakel::RebreatherModels::Model>::operator()(
    const ostrakel::RebreatherModels::Model& model) const noexcept {
    const std::hash<std::string_view> text;
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, text(model.key));
    ostrakel::hashCombine(seed, text(model.label));
    ostrakel::hashOptional(seed, model.unit, text);
    return seed;
}
