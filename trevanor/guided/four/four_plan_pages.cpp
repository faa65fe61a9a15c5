// The four-section plan pages: the landing page, the creation page and the cave page.
#include "trevanor/guided/four/four_plan_pages.hpp"

#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/four/four_create.hpp"
#include "trevanor/guided/four/four_landing.hpp"
#include "trevanor/guided/four/four_parts.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/start/plan_start_page.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Holds the four-section plan pages in one stack and shows the one that the tab state's fourPage
// names. The landing and creation pages are built with the stack, the vizu page when it is first
// asked for. Switching goes through refresh(): the tab context's signal calls it directly, while
// the store's signals ask for it through refreshLater(). The vizu page's back button writes only
// fourPage and does not touch the stack.
constexpr int pageWidth = 760;

} // namespace

FourPlanPages::FourPlanPages(PlanTabContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("FourPlanPages"));
    // Content and scroll area are kept as separate pointers: refresh() updates landing_ but raises
    // landingPage_, and create_ and createPage_ pair up the same way.
    landing_ = new FourLanding(ctx_);
    landingPage_ = centredScroll(landing_, pageWidth, this);
    landingPage_->setObjectName(QStringLiteral("nav.plan.home.page"));
    stack_->addWidget(landingPage_);
    create_ = new FourCreate(ctx_);
    createPage_ = centredScroll(create_, pageWidth, this);
    createPage_->setObjectName(QStringLiteral("nav.plan.create.page"));
    stack_->addWidget(createPage_);

    // The pane's own choices switch the page at once; the state's changes are gathered.
    connect(&ctx_, &PlanTabContext::stateChanged, this, &FourPlanPages::refresh);
    Store& store = ctx_.store();
    connect(&store, &Store::savedChanged, this, &FourPlanPages::refreshLater);
    connect(&store, &Store::techChanged, this, &FourPlanPages::refreshLater);
    connect(&store, &Store::syncAccountChanged, this, &FourPlanPages::refreshLater);
    connect(&store, &Store::languageChanged, this, &FourPlanPages::refreshLater);
    // The newest plan's name may carry a depth in the units of the moment.
    connect(&store, &Store::unitsChanged, this, &FourPlanPages::refreshLater);
    // This signal names the field that changed; fields other than syncConflicts ask for no refresh
    // here.
    connect(&store, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::syncConflicts) {
            refreshLater();
        }
    });
    connect(&store.guided(), &StoreGuided::changed, this, &FourPlanPages::refreshLater);
    // The stack starts on the first page added, the landing page, while fourPage may already name
    // another. Both contents must exist by now, because refresh() uses them unchecked.
    refresh();
}

QWidget* FourPlanPages::currentPage() const {
    return stack_->currentWidget();
}

void FourPlanPages::refreshLater() {
    soon_.request();
}

// Only the page about to be shown is updated, and before it is raised; a hidden one catches up
// when its turn comes. The vizu branch just raises its page.
void FourPlanPages::refresh() {
    switch (ctx_.state().fourPage) {
    case FourPage::landing:
        landing_->refresh();
        stack_->setCurrentWidget(landingPage_);
        break;
    case FourPage::create:
        create_->refresh();
        stack_->setCurrentWidget(createPage_);
        break;
    case FourPage::vizu:
        stack_->setCurrentWidget(vizuPage());
        break;
    }
}

// Later calls return the same widget, so it joins the stack only once.
QWidget* FourPlanPages::vizuPage() {
    if (vizuPage_ != nullptr) {
        return vizuPage_;
    }
    vizuPage_ = new QWidget(this);
    vizuPage_->setObjectName(QStringLiteral("nav.plan.vizu.page"));
    auto* column = new QVBoxLayout(vizuPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* back = FourParts::backButton(Catalog::text(2763), QStringLiteral("nav.back"), vizuPage_);
    // The choices are still set, so the kind step shows again.
    connect(back, &QAbstractButton::clicked, this,
            [this] { ctx_.update([](PlanTabState& s) { s.fourPage = FourPage::create; }); });
    // The back button lines up with the centred column of the start page below it.
    auto* backHolder = new QWidget(vizuPage_);
    // The holder takes the width up to this limit and the two stretches share the rest: 1000
    // pixels leave 120 on each side.
    backHolder->setMaximumWidth(pageWidth);
    auto* backRow = new QVBoxLayout(backHolder);
    backRow->setContentsMargins(16, 8, 16, 0);
    backRow->addWidget(back, 0, Qt::AlignLeft);
    auto* centre = new QHBoxLayout;
    centre->addStretch(0);
    centre->addWidget(backHolder, 1);
    centre->addStretch(0);
    column->addLayout(centre);
    auto* start = new PlanStartPage(ctx_, ostrakel::ProvMode::vizu);
    auto* scroll = new QScrollArea(vizuPage_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the owner of the start page, which was created without a parent.
    scroll->setWidget(start);
    column->addWidget(scroll, 1);
    stack_->addWidget(vizuPage_);
    return vizuPage_;
}

} // namespace trevanor
