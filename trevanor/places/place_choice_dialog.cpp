// The question asked before a place from a public map becomes one of the diver's sites.
#include "trevanor/places/place_choice_dialog.hpp"

#include "trevanor/controls/rebuild.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace trevanor {

// Builds a window-modal message box and returns at once; the answer arrives later through the
// clicked-button signal, which runs at most one of the two callbacks. The site, the record id and
// both callbacks are copied or moved into that connection, so the caller's objects may go away
// while the box is open. The atlas button exists only when there is both a match and a callback
// for it, and the informative text follows the same test.
void openPlaceChoice(QWidget* parent, const ostrakel::DiveSite& site,
                     const std::optional<ostrakel::VizuAtlasRecord>& match,
                     std::function<void(const ostrakel::DiveSite&)> save,
                     std::function<void(const std::string&)> useAtlas) {
    namespace Fix = ostrakel::VizuFix181;
    using Rebuild::q;
    const bool offerAtlas = match && useAtlas;
    auto* box = new QMessageBox(parent);
    box->setObjectName("vizuPick.placeChoice");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(q(Fix::text("SAVE_PLACE_TITLE")));
    box->setText(q(Fix::text("SAVE_PLACE_TITLE")));
    const std::string source = Fix::sourceName(site);
    const ostrakel::TextArg args[] = {ostrakel::TextArg(site.name), ostrakel::TextArg(source)};
    box->setInformativeText(
        q(Fix::text(offerAtlas ? "SAVE_ATLAS_TEXT" : "SAVE_PLACE_TEXT", ostrakel::TextArgs(args))));
    QAbstractButton* atlasButton = nullptr;
    if (offerAtlas) {
        atlasButton = box->addButton(q(Fix::text("SAVE_ATLAS_USE")), QMessageBox::AcceptRole);
        atlasButton->setObjectName("vizuPick.placeChoice.atlas");
    }
    auto* saveButton = box->addButton(q(Fix::text("SAVE_PLACE_YES")), QMessageBox::AcceptRole);
    saveButton->setObjectName("vizuPick.placeChoice.save");
    auto* cancel = box->addButton(q(Fix::text("CANCEL")), QMessageBox::RejectRole);
    cancel->setObjectName("vizuPick.placeChoice.cancel");
    // Escape counts as a click on Cancel, which matches neither branch of the handler below, so
    // nothing is called.
    box->setEscapeButton(cancel);
    // Copied out because `match` is a reference that may be gone at click time. Without an offer
    // the id stays empty and is not used, since `atlasButton` is then null.
    const std::string recordId = offerAtlas ? match->id : std::string();
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [saveButton, atlasButton, site, recordId, save = std::move(save),
                      useAtlas = std::move(useAtlas)](QAbstractButton* button) {
                         if (button == saveButton) {
                             save(site);
                         } else if (atlasButton && button == atlasButton) {
                             useAtlas(recordId);
                         }
                     });
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

} // namespace trevanor
