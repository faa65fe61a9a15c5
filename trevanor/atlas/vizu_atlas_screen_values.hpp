// What a host hands the atlas screens: the action offered on each record card, the function
// that closes the whole atlas, and what opening map sheets needs; plus the text helper that
// renders the core's key-and-arguments lists.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace ostrakel {
class VizuAtlasMapRepo;
class VizuAtlasText;
} // namespace ostrakel

namespace trevanor {

struct VizuPhotoPlanPreset;

/// How a screen pushed by a card action leaves again: `close` closes the whole atlas, `back`
/// returns to the record screen that pushed it (the atlas stays open). Both may be called at
/// any time; an empty function does nothing.
struct VizuAtlasNavigation {
    std::function<void()> close;
    std::function<void()> back;

    void closeAtlas() const {
        if (close) {
            close();
        }
    }
    void goBack() const {
        if (back) {
            back();
        }
    }
};

/// An action a host offers on every atlas record card: the link's title and caption, and the
/// screen the link opens for a record (the record screen pushes and owns it).
struct VizuAtlasCardAction {
    QString title;
    QString hint;
    std::function<QWidget*(const ostrakel::VizuAtlasRecord& record,
                           const VizuAtlasNavigation& navigation, QWidget* parent)>
        destination;
};

/// The photo-to-plan wizard's content for a map page; `close` runs when it closes itself.
using VizuPhotoPlanWizardMaker = std::function<QWidget*(
    const VizuPhotoPlanPreset& preset, std::function<void()> close, QWidget* parent)>;

/// What opening map sheets needs: the photo-to-plan wizard a page is handed to (none: pages
/// are not handed over) and the map-sheet repository.
struct VizuAtlasMapHost {
    VizuPhotoPlanWizardMaker wizard;
    std::shared_ptr<ostrakel::VizuAtlasMapRepo> repo;
};

/// The values a host passes down to the atlas screens it shows. A screen that no host gave
/// values sees the defaults: no card action, a close that does nothing, no map host.
struct VizuAtlasScreenValues {
    std::optional<VizuAtlasCardAction> cardAction;
    std::function<void()> close = [] {};
    std::optional<VizuAtlasMapHost> mapHost;

    void closeAtlas() const {
        if (close) {
            close();
        }
    }
};

/// The first text is a key of `table`, the others its arguments; an empty list renders the
/// empty key.
std::string atlasKeyText(const ostrakel::VizuAtlasText& table,
                         const std::vector<std::string>& keyAndArgs);

} // namespace trevanor
