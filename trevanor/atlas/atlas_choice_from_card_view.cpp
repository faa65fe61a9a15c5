// The atlas choice for the current plan.
#include "trevanor/atlas/atlas_choice_from_card_view.hpp"

#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/atlas/atlas_route_from_card_view.hpp"
#include "trevanor/atlas/vizu_own_empty_line.hpp"
#include "trevanor/atlas/vizu_schematic_store.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

namespace Choice = ostrakel::VizuAtlasChoice;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

QString key(const char* name) {
    return QString::fromStdString(Choice::text(name));
}

QLabel* choiceWrapped(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (name) {
        l->setObjectName(name);
    }
    return l;
}

} // namespace

namespace AtlasChoice {

bool nothingToReplace(const ostrakel::PlanInput& input) {
    if (!input.vizu) {
        return true;
    }
    const ostrakel::VizuPlan& cave = *input.vizu;
    return !cave.atlasRoute && ostrakel::VizuEdit::isEmptyRoute(cave) && cave.stages.empty() &&
           (!cave.manualJumps || cave.manualJumps->empty());
}

} // namespace AtlasChoice

AtlasChoiceFromCardView::AtlasChoiceFromCardView(Setup setup, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), pages_(new QStackedWidget(this)) {
    setObjectName("atlasChoice");
    setWindowTitle(q(setup_.record.name));
    if (!setup_.bundle) {
        setup_.bundle = ostrakel::VizuAtlas::bundled();
    }
    if (!setup_.schematics) {
        setup_.schematics = [](std::string_view id) {
            return static_cast<std::int64_t>(VizuSchematicStore::forRecord(id).size());
        };
    }
    if (!setup_.today) {
        setup_.today = AtlasRouteBuilder::today;
    }
    if (!setup_.input) {
        // Every host hands its plan in; without one there is nothing to replace.
        setup_.input = [] {
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.vizu.reset();
            return plan;
        };
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pages_);
    auto* busy = new QProgressBar(pages_);
    busy->setObjectName("atlasChoiceProgress");
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    auto* progressPage = new QWidget(pages_);
    auto* progressColumn = new QVBoxLayout(progressPage);
    progressColumn->addWidget(busy, 0, Qt::AlignCenter);
    pages_->addWidget(progressPage);
}

void AtlasChoiceFromCardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void AtlasChoiceFromCardView::start() {
    // A route already built is kept when the screen is shown again.
    if (route_) {
        return;
    }
    route_ = AtlasRouteStart::forRecord(setup_.record, *setup_.bundle, setup_.today());
    if (!route_) {
        return;
    }
    setBlocked(false);
    buildBuilderPage();
    pages_->setCurrentWidget(builderPage_);
}

void AtlasChoiceFromCardView::buildBuilderPage() {
    builderPage_ = new QWidget(pages_);
    auto* column = new QVBoxLayout(builderPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* block = new QWidget(builderPage_);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(16, 6, 16, 6);
    blockColumn->setSpacing(2);
    auto* notComputable =
        new SeverityLine(key("NOT_COMPUTABLE"), ostrakel::WarningSeverity::warning, false, block);
    notComputable->setObjectName("atlasChoiceNotComputable");
    blockColumn->addWidget(notComputable);
    if (setup_.defaults) {
        blockColumn->addWidget(
            new VizuNoDepthMapNotice(setup_.record.id, *setup_.bundle, *setup_.defaults, block));
    }
    const auto& bundle = *setup_.bundle;
    const auto suit = Choice::assess(setup_.record, bundle.plans ? &*bundle.plans : nullptr,
                                     setup_.schematics(setup_.record.id), bundle.table);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 0, 0, 0);
    bodyColumn->setSpacing(2);
    const auto heading = [&](const char* name) {
        auto* l = choiceWrapped(key(name), nullptr, body);
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        bodyColumn->addWidget(l);
    };
    const auto lines = [&](const std::vector<std::string>& texts, const char* name) {
        for (const auto& t : texts) {
            auto* l = choiceWrapped(QStringLiteral("• ") + q(t), name, body);
            TextStyles::caption(l);
            bodyColumn->addWidget(l);
        }
    };
    heading("KNOWN");
    lines(suit.known, "atlasChoiceKnown");
    heading("MISSING");
    lines(suit.missing, "atlasChoiceMissing");
    // Folded each time the screen is made.
    suitOpen_ = false;
    blockColumn->addWidget(disclosureGroup(
        key("SUIT_HEAD"), QStringLiteral("atlasChoiceSuitability"), suitOpen_, body, block));
    column->addWidget(block);

    blockedLine_ = new SeverityLine(key("APPLY_BLOCKED"), ostrakel::WarningSeverity::danger, false,
                                    builderPage_);
    blockedLine_->setObjectName("atlasChoiceBlocked");
    auto* blockedRow = new QWidget(builderPage_);
    auto* blockedLayout = new QVBoxLayout(blockedRow);
    blockedLayout->setContentsMargins(16, 0, 16, 0);
    blockedLayout->addWidget(blockedLine_);
    column->addWidget(blockedRow);
    blockedLine_->setVisible(blocked_);

    AtlasRouteBuilderView::Setup b;
    b.route = {[this] { return route_.value_or(ostrakel::VizuAtlasRoute{}); },
               [this](ostrakel::VizuAtlasRoute r) { setRoute(std::move(r)); }};
    b.bundle = setup_.bundle;
    b.primary = key("APPLY");
    b.onPrimary = [this](const ostrakel::VizuAtlasRoute& r) { applyPressed(r); };
    b.onCancel = [this] {
        setBlocked(false);
        setup_.navigation.goBack();
    };
    b.today = setup_.today;
    builder_ = new AtlasRouteBuilderView(std::move(b), builderPage_);
    column->addWidget(builder_, 1);
    pages_->addWidget(builderPage_);
}

void AtlasChoiceFromCardView::setRoute(ostrakel::VizuAtlasRoute route) {
    route_ = std::move(route);
    // The refusal goes as soon as the missing values are in.
    if (blocked_ && Routes::isComplete(*route_)) {
        setBlocked(false);
    }
}

void AtlasChoiceFromCardView::setBlocked(bool blocked) {
    blocked_ = blocked;
    if (blockedLine_) {
        blockedLine_->parentWidget()->setVisible(blocked);
        blockedLine_->setVisible(blocked);
    }
}

void AtlasChoiceFromCardView::applyPressed(const ostrakel::VizuAtlasRoute& route) {
    if (!Routes::isComplete(route)) {
        setBlocked(true);
        return;
    }
    setBlocked(false);
    const ostrakel::PlanInput plan = setup_.input();
    if (AtlasChoice::nothingToReplace(plan)) {
        if (setup_.apply && setup_.apply(route)) {
            setup_.navigation.closeAtlas();
        }
        return;
    }
    confirming_ = route;
    showConfirm();
}

void AtlasChoiceFromCardView::showConfirm() {
    if (confirmPage_) {
        pages_->removeWidget(confirmPage_);
        confirmPage_->hide();
        confirmPage_->deleteLater();
    }
    const ostrakel::PlanInput plan = setup_.input();
    const auto applied = Choice::apply(plan, *confirming_);
    confirmPage_ = new QWidget(pages_);
    TabChain::placeSoon(confirmPage_);
    confirmPage_->setObjectName("atlasChoiceConfirm");
    auto* column = new QVBoxLayout(confirmPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(confirmPage_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(16, 12, 16, 12);
    listColumn->setSpacing(12);
    auto* head = new QGroupBox(list);
    auto* headColumn = new QVBoxLayout(head);
    auto* title = choiceWrapped(key("CONFIRM_TITLE"), "atlasChoiceConfirmTitle", head);
    TextStyles::headline(title);
    headColumn->addWidget(title);
    headColumn->addWidget(choiceWrapped(
        q(ostrakel::PlatformWording::replaceBody(plan, confirming_->source.placeName)),
        "atlasChoiceConfirmBody", head));
    headColumn->addWidget(choiceWrapped(key("CONFIRM_KEPT"), "atlasChoiceConfirmKept", head));
    listColumn->addWidget(head);
    if (applied && !applied->moves.empty()) {
        auto* stages = new QGroupBox(key("CONFIRM_STAGES"), list);
        stages->setObjectName("atlasChoiceConfirmStages");
        auto* stageColumn = new QVBoxLayout(stages);
        for (const auto& move : applied->moves) {
            stageColumn->addWidget(
                choiceWrapped(q(Choice::describe(plan, move)), "atlasChoiceConfirmStage", stages));
        }
        listColumn->addWidget(stages);
    }
    auto* undo = choiceWrapped(key("CONFIRM_UNDO"), "atlasChoiceConfirmUndo", list);
    TextStyles::note(undo);
    listColumn->addWidget(undo);
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto* bar = new QWidget(confirmPage_);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::AlternateBase);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    auto* cancel = new QPushButton(key("CANCEL"), bar);
    cancel->setObjectName("atlasChoiceReplaceCancel");
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cancel->setMinimumHeight(34);
    connect(cancel, &QPushButton::clicked, this, &AtlasChoiceFromCardView::cancelConfirm);
    auto* replaceButton = new QPushButton(key("REPLACE"), bar);
    replaceButton->setObjectName("atlasChoiceReplace");
    replaceButton->setDefault(true);
    replaceButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    replaceButton->setMinimumHeight(34);
    connect(replaceButton, &QPushButton::clicked, this, &AtlasChoiceFromCardView::replace);
    row->addWidget(cancel);
    row->addWidget(replaceButton);
    column->addWidget(bar);
    pages_->addWidget(confirmPage_);
    pages_->setCurrentWidget(confirmPage_);
}

void AtlasChoiceFromCardView::cancelConfirm() {
    confirming_.reset();
    pages_->setCurrentWidget(builderPage_);
}

void AtlasChoiceFromCardView::replace() {
    if (!confirming_) {
        return;
    }
    const ostrakel::VizuAtlasRoute waiting = *confirming_;
    confirming_.reset();
    pages_->setCurrentWidget(builderPage_);
    if (setup_.apply && setup_.apply(waiting)) {
        setup_.navigation.closeAtlas();
    }
}

VizuAtlasCardAction
vizuAtlasChoiceAction(std::function<ostrakel::PlanInput()> input,
                      std::function<bool(const ostrakel::VizuAtlasRoute&)> apply,
                      const ostrakel::Settings* defaults) {
    VizuAtlasCardAction action;
    action.title = key("PICK_TITLE");
    action.hint = key("PICK_HINT");
    action.destination = [input, apply, defaults](const ostrakel::VizuAtlasRecord& record,
                                                  const VizuAtlasNavigation& navigation,
                                                  QWidget* parent) -> QWidget* {
        AtlasChoiceFromCardView::Setup setup;
        setup.record = record;
        setup.input = input;
        setup.apply = apply;
        setup.navigation = navigation;
        setup.defaults = defaults;
        return new AtlasChoiceFromCardView(std::move(setup), parent);
    };
    return action;
}

} // namespace trevanor
