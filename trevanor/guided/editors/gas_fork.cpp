// The gas step: cylinders by hand (the default), a proposed set picked automatically, or the
// set of the last plan; the row of choices, then the editor of the branch in force.
#include "trevanor/guided/calc_cards_view.hpp"
#include "trevanor/guided/editors/editor_controls.hpp"
#include "trevanor/guided/editors/editor_texts.hpp"
#include "trevanor/guided/editors/step_body.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/last_plan_view.hpp"
#include "trevanor/guided/manual_gas_view.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor::StepEditors {

namespace {

using ostrakel::GasBranch;

class GasForkBody : public StepBody {
public:
    GasForkBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        setObjectName(QStringLiteral("GasFork"));
        column_ = EditorControls::column(this);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        chip_ = EditorControls::title(this);
        chip_->setObjectName(QStringLiteral("plan.branchChip"));
        chip_->setStyleSheet(QStringLiteral("QLabel { background: rgba(30, 115, 216, 46);"
                                            " border-radius: 11px; padding: 6px 10px; }"));
        fillLast_ = smallButton(QStringLiteral("plan.fillLast"));
        connect(fillLast_, &QPushButton::clicked, this, [this] { fillFromLast(); });
        pickAuto_ = smallButton(QStringLiteral("plan.branch.calc"));
        connect(pickAuto_, &QPushButton::clicked, this, [this] { choose(GasBranch::calc); });
        byHand_ = smallButton(QStringLiteral("plan.branch.manual"));
        connect(byHand_, &QPushButton::clicked, this, [this] { choose(GasBranch::manual); });
        // The two branches keep their buttons and their places: the pressed one is only checked,
        // so no other action comes under the pointer; what a branch alone offers follows them.
        for (QPushButton* b : {pickAuto_, byHand_}) {
            b->setCheckable(true);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{pickAuto_, byHand_, fillLast_, chip_}) {
            row->addWidget(w);
        }
        row->addStretch(1);
        column_->addLayout(row);
    }

    /// A press on the branch in force unchecks its button: the refresh checks it again.
    void choose(GasBranch branch) {
        const QPointer<GasForkBody> self(this);
        link_.vm().selectBranch(link_.mode, branch);
        if (self) {
            refresh();
        }
    }

    /// Cylinders typed by hand are replaced only after the diver says so.
    void fillFromLast() {
        if (!link_.vm().fillFromLastReplaces(link_.mode)) {
            link_.vm().fillFromLast(link_.mode);
            return;
        }
        auto* ask =
            new QMessageBox(QMessageBox::Question, QString(),
                            QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{18232})),
                            QMessageBox::NoButton, this);
        ask->setObjectName(QStringLiteral("plan.fillLastAsk"));
        ask->setAttribute(Qt::WA_DeleteOnClose);
        auto* replace =
            ask->addButton(QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{18233})),
                           QMessageBox::AcceptRole);
        ask->setDefaultButton(
            ask->addButton(QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{68})),
                           QMessageBox::RejectRole));
        connect(ask, &QMessageBox::finished, this, [this, ask, replace] {
            if (ask->clickedButton() == replace) {
                link_.vm().fillFromLast(link_.mode);
            }
        });
        ask->open();
    }

    void refresh() override {
        const auto branch = link_.tree().answers.branch.value_or(GasBranch::manual);
        const bool byHand = branch == GasBranch::manual;
        fillLast_->setText(EditorTexts::text(EditorTexts::asLastPlan));
        fillLast_->setVisible(byHand && link_.vm().resolvedLast(link_.mode).has_value());
        pickAuto_->setText(EditorTexts::text(EditorTexts::pickAuto));
        pickAuto_->setChecked(branch == GasBranch::calc);
        byHand_->setText(EditorTexts::text(EditorTexts::byHand));
        byHand_->setChecked(byHand);
        // Only the last plan's set has no button of its own to name it.
        chip_->setText(q(ostrakel::PT::branch(branch)));
        chip_->setVisible(branch == GasBranch::last);
        if (shown_ == branch && body_) {
            return;
        }
        // A new branch gets its own editor; the old one may be inside the press that chose.
        GuidedUi::retire(body_);
        shown_ = branch;
        auto& store = link_.ctx.store();
        switch (branch) {
        case GasBranch::calc:
            body_ = new CalcCardsView(store, link_.mode, this);
            break;
        case GasBranch::last:
            body_ = new LastPlanView(store.guided(), link_.mode, this);
            break;
        case GasBranch::manual:
            body_ = new ManualGasView(store.guided(), link_.mode, this);
            break;
        }
        column_->addWidget(body_);
        body_->show();
    }

private:
    QPushButton* smallButton(const QString& id) {
        auto* button = new QPushButton(this);
        button->setObjectName(id);
        QFont font = button->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        button->setFont(font);
        return button;
    }

    QVBoxLayout* column_;
    QLabel* chip_;
    QPushButton* fillLast_;
    QPushButton* pickAuto_;
    QPushButton* byHand_;
    std::optional<GasBranch> shown_;
    QWidget* body_ = nullptr;
};

} // namespace

StepBody* gasFork(StepLink link, QWidget* parent) {
    return new GasForkBody(link, parent);
}

} // namespace trevanor::StepEditors
