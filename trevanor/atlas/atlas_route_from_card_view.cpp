// The route screen an atlas record card opens.
#include "trevanor/atlas/atlas_route_from_card_view.hpp"

#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::TextId;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Starts a route for one atlas record and lets the diver edit it before the host receives it. The
// route is made when the screen is first shown, kept in `route_`, and edited by an embedded
// builder that reads and writes it through callbacks. The primary button asks whether to save
// first, and the answer passes the route and that choice to `onCreate`. `vizuAtlasRouteAction`
// wraps the screen as a card action, adding the navigation that leaves the atlas or goes back.
QString catalogue(TextId id) {
    return q(ostrakel::I18n::text(id));
}

} // namespace

namespace AtlasRouteStart {

// Starts on the first plan whose role is "best", or on the first listed when none has it: with the
// roles "other", "best", "best" the second plan is taken. A record without plans gets a route with
// no plan id. A bundle without a catalogue gives nothing.
std::optional<ostrakel::VizuAtlasRoute> forRecord(const ostrakel::VizuAtlasRecord& record,
                                                  const ostrakel::VizuAtlasBundle& bundle,
                                                  const std::string& today) {
    if (!bundle.catalog) {
        return std::nullopt;
    }
    const auto* plans = bundle.plans ? &*bundle.plans : nullptr;
    const auto view = ostrakel::VizuAtlas::plansView(plans, record.id);
    // Points into `view`, so it is valid only as long as that variable.
    const ostrakel::VizuAtlasPlanItem* chosen = nullptr;
    if (view && !view->plans.empty()) {
        const auto best = std::find_if(view->plans.begin(), view->plans.end(),
                                       [](const auto& item) { return item.role == "best"; });
        chosen = best != view->plans.end() ? &*best : &view->plans.front();
    }
    std::optional<std::string> planId;
    std::optional<std::string> entrance;
    if (chosen) {
        planId = chosen->id;
        // Preset only when the plan leaves no choice: one entrance is taken over, while none or
        // several leave it unset.
        if (chosen->entrances.size() == 1) {
            entrance = chosen->entrances.front();
        }
    }
    return Routes::start(record, bundle.catalog->catalogVersion(), plans, planId, entrance, today,
                         ostrakel::randomUuid(ostrakel::UuidCase::lower),
                         ostrakel::randomUuid(ostrakel::UuidCase::lower));
}

} // namespace AtlasRouteStart

AtlasRouteFromCardView::AtlasRouteFromCardView(Setup setup, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), column_(new QVBoxLayout(this)) {
    setObjectName("atlas-route-from-card");
    setWindowTitle(title());
    if (!setup_.bundle) {
        // A copy taken when the screen is made: later loads do not change a route underway.
        setup_.bundle = ostrakel::VizuAtlas::bundled();
    }
    if (!setup_.today) {
        setup_.today = AtlasRouteBuilder::today;
    }
    column_->setContentsMargins(0, 0, 0, 0);
    auto* busy = new QProgressBar(this);
    busy->setObjectName("atlas-route-progress");
    // An empty range makes Qt draw a moving busy bar instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(200);
    progress_ = busy;
    column_->addWidget(progress_, 0, Qt::AlignCenter);
}

QString AtlasRouteFromCardView::title() {
    return q(Routes::text("TITLE"));
}

QMessageBox* AtlasRouteFromCardView::question() const {
    return question_;
}

// Called at every show; `start` does nothing once there is a route.
void AtlasRouteFromCardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void AtlasRouteFromCardView::start() {
    // A screen shown again keeps the route as the diver left it.
    if (route_) {
        return;
    }
    route_ = AtlasRouteStart::forRecord(setup_.record, *setup_.bundle, setup_.today());
    // With no route the progress bar stays and no builder is made. `route_` is still empty, so the
    // next show tries again.
    if (!route_) {
        return;
    }
    progress_->hide();
    AtlasRouteBuilderView::Setup b;
    // The builder works directly on `route_` through these two. The setter only stores, because
    // the builder refreshes itself after writing.
    b.route = {[this] { return route_.value_or(ostrakel::VizuAtlasRoute{}); },
               [this](ostrakel::VizuAtlasRoute r) { route_ = std::move(r); }};
    b.bundle = setup_.bundle;
    b.primary = q(Routes::text("CALCULATE"));
    // The route passed in is ignored, since the answer takes `route_` itself.
    b.onPrimary = [this](const ostrakel::VizuAtlasRoute&) { ask(); };
    b.onCancel = [this] {
        if (setup_.onCancel) {
            setup_.onCancel();
        }
    };
    b.today = setup_.today;
    builder_ = new AtlasRouteBuilderView(std::move(b), this);
    column_->addWidget(builder_, 1);
}

void AtlasRouteFromCardView::ask() {
    if (question_) {
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName("atlas-route-question");
    // `open` below returns at once and nothing here waits for the box, so it deletes itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(catalogue(TextId{2623}));
    box->setText(catalogue(TextId{2623}));
    const std::string plan = setup_.planName ? setup_.planName() : std::string();
    box->setInformativeText(q(ostrakel::I18n::text(TextId{2625}, plan, setup_.record.name)));
    auto* saveFirst = box->addButton(catalogue(TextId{2626}), QMessageBox::AcceptRole);
    saveFirst->setObjectName("atlas-route-save-first");
    auto* create = box->addButton(catalogue(TextId{2627}), QMessageBox::AcceptRole);
    create->setObjectName("atlas-route-create-plan");
    auto* cancel = box->addButton(catalogue(TextId{579}), QMessageBox::RejectRole);
    cancel->setObjectName("atlas-route-question-cancel");
    box->setDefaultButton(saveFirst);
    const auto answer = [this](bool save) {
        // The route as it is when the answer comes, not when the question was asked.
        if (route_ && setup_.onCreate) {
            setup_.onCreate(*route_, save);
        }
    };
    // Both buttons have the accept role, so the role could not tell the answers apart and each
    // click is connected separately. Cancel needs no handler: it closes the box and leaves the
    // route as it is.
    connect(saveFirst, &QPushButton::clicked, this, [answer] { answer(true); });
    connect(create, &QPushButton::clicked, this, [answer] { answer(false); });
    question_ = box;
    box->open();
}

VizuAtlasCardAction
vizuAtlasRouteAction(std::function<std::string()> planName,
                     std::function<void(const ostrakel::VizuAtlasRoute&, bool)> onCreate,
                     std::optional<ostrakel::VizuAtlasBundle> bundle) {
    VizuAtlasCardAction action;
    action.title = q(Routes::text("CREATE"));
    action.hint = q(Routes::text("CREATE_HINT"));
    // The captures are copies because the action is used after this function has returned. Each
    // call makes a new screen with its own setup.
    action.destination = [planName, onCreate, bundle](const ostrakel::VizuAtlasRecord& record,
                                                      const VizuAtlasNavigation& navigation,
                                                      QWidget* parent) -> QWidget* {
        AtlasRouteFromCardView::Setup setup;
        setup.record = record;
        setup.bundle = bundle;
        setup.planName = planName;
        // `route` refers to the screen's own route, so the host is called before the atlas closes.
        // The atlas closes even when no `onCreate` was given.
        setup.onCreate = [onCreate, navigation](const ostrakel::VizuAtlasRoute& route, bool save) {
            if (onCreate) {
                onCreate(route, save);
            }
            navigation.closeAtlas();
        };
        setup.onCancel = [navigation] { navigation.goBack(); };
        return new AtlasRouteFromCardView(std::move(setup), parent);
    };
    return action;
}

} // namespace trevanor
