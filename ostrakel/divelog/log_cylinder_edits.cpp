/*
 * Translates between the body stored with a cylinder and the text a picker holds, and applies
 * undersuit picks to an entry. The empty text and "own" are special in both directions, so passing
 * what modelChoice returns to chooseModel keeps the body as it is. An undersuit's kind has to be
 * set before its name, since a name is kept only under "custom".
 */
#include "ostrakel/divelog/log_cylinder_edits.hpp"

#include "ostrakel/util/grapheme.hpp"

namespace ostrakel::LogCylinderEdits {

std::string modelChoice(const LoggedCylinder& cylinder) {
    if (!cylinder.body) {
        return {};
    }
    if (!cylinder.body->modelId) {
        return std::string(ownChoice);
    }
    return *cylinder.body->modelId;
}

void chooseModel(LoggedCylinder& cylinder, const std::string& choice,
                 const Cylinders::Catalog& catalog) {
    if (choice.empty()) {
        cylinder.body.reset();
        return;
    }
    if (choice == ownChoice) {
        return;
    }
    if (!cylinder.body || cylinder.body->modelId != choice) {
        CylinderBody body;
        body.modelId = choice;
        cylinder.body = body;
    }
    const auto* twin = catalog.twin(choice);
    // A twin id is looked up through the single model it consists of.
    const auto* model = catalog.model(twin ? std::string_view(twin->of) : std::string_view(choice));
    if (model) {
        cylinder.volumeL = model->waterVolumeL;
        cylinder.twin = twin != nullptr;
    }
}

void setUndersuitKind(DiveLogEntry& entry, const std::string& kind) {
    if (kind.empty()) {
        entry.undersuitKind.reset();
    } else {
        entry.undersuitKind = kind;
    }
    if (kind != "custom") {
        entry.undersuitName.reset();
    }
}

void setUndersuitName(DiveLogEntry& entry, std::string_view typed) {
    // The cut precedes the blank test, so 60 leading spaces make any text blank.
    std::string name = firstGraphemes(typed, undersuitNameLimit);
    const bool blank = name.find_first_not_of(" \t") == std::string::npos;
    if (blank || entry.undersuitKind != "custom") {
        entry.undersuitName.reset();
    } else {
        entry.undersuitName = std::move(name);
    }
}

} // namespace ostrakel::LogCylinderEdits
