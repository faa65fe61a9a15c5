// The question asked when an imported cave survey repeats a profile the diver already has.
#include "trevanor/cave/profiles/survey_dup_dialog.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace trevanor {

using ostrakel::VizuFix181::DupChoice;
using Rebuild::q;

QMessageBox*
openSurveyDupDialog(const ostrakel::PendingSurveyDup& pending,
                    std::function<void(const ostrakel::PendingSurveyDup&, DupChoice)> choose,
                    QWidget* parent) {
    namespace Fix = ostrakel::VizuFix181;
    auto* box = new QMessageBox(parent);
    box->setObjectName("surveyDup");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(q(Fix::text("DUP_TITLE")));
    box->setText(q(Fix::text("DUP_TITLE")));
    const std::string name =
        pending.existing.name.empty() ? pending.next.name : pending.existing.name;
    const ostrakel::TextArg args[] = {ostrakel::TextArg(name)};
    box->setInformativeText(q(Fix::text("DUP_TEXT", args)));
    auto* replace = box->addButton(q(Fix::text("DUP_REPLACE")), QMessageBox::DestructiveRole);
    replace->setObjectName("surveyDup.replace");
    auto* copy = box->addButton(q(Fix::text("DUP_COPY")), QMessageBox::AcceptRole);
    copy->setObjectName("surveyDup.copy");
    auto* cancel = box->addButton(q(Fix::text("CANCEL")), QMessageBox::RejectRole);
    cancel->setObjectName("surveyDup.cancel");
    box->setEscapeButton(cancel);
    // One answer, whichever way the question closes.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [pending, choose, replace, copy, answered](QAbstractButton* button) {
                         *answered = true;
                         choose(pending, button == replace ? DupChoice::replace
                                         : button == copy  ? DupChoice::copy
                                                           : DupChoice::cancel);
                     });
    QObject::connect(box, &QDialog::finished, box, [pending, choose, answered] {
        if (!*answered) {
            *answered = true;
            choose(pending, DupChoice::cancel);
        }
    });
    box->setWindowModality(Qt::WindowModal);
    box->open();
    return box;
}

void importSurveyAsking(Store& store, const std::filesystem::path& file,
                        std::optional<ostrakel::DiveSite> site, QWidget* parent) {
    QPointer<QWidget> self(parent);
    Store* target = &store;
    store.caves().importVizuSurvey(
        file,
        [self, target](const StoreCaves::SurveyDuplicate& found) {
            if (!self) {
                return;
            }
            const ostrakel::PendingSurveyDup pending{found.existing, found.next,
                                                     found.message.shown()};
            openSurveyDupDialog(
                pending,
                [self, target, said = found.message](const ostrakel::PendingSurveyDup& answered,
                                                     DupChoice choice) {
                    if (!self) {
                        return;
                    }
                    const auto chosen =
                        ostrakel::VizuFix181::resolve(answered.next, answered.existing, choice);
                    if (chosen && target->caves().upsertVizuProfile(*chosen, said)) {
                        target->caves().setVizuProfileSelectedId(chosen->id);
                    }
                },
                self);
        },
        {}, std::move(site));
}

} // namespace trevanor
