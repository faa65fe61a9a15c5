// The cave wizard's slate sheet: the slate card of the current cave plan and its printable
// pages.
#include "trevanor/cave/wizard/vizu_slate_page.hpp"

#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;

namespace {

constexpr ostrakel::TextId slateCalculatingText{470};
constexpr int slateMinHeight = 420;

} // namespace

VizuSlatePage::VizuSlatePage(Store& store, QWidget* parent)
    : QScrollArea(parent), store_(store), column_(nullptr), progress_(nullptr),
      progressText_(nullptr) {
    setObjectName("vizu.slatePage");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The pages' height follows the width they are given: a bar that came and went with that
    // height would change the width again, and the page would resize itself without end.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* body = new QWidget(this);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(12);
    column_->setAlignment(Qt::AlignTop);

    progress_ = new QWidget(body);
    progress_->setObjectName("vizu.slatePage.progress");
    auto* row = new QHBoxLayout(progress_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(progress_);
    bar->setRange(0, 0);
    bar->setMaximumWidth(120);
    row->addWidget(bar);
    progressText_ = new QLabel(progress_);
    row->addWidget(progressText_, 1);
    column_->addWidget(progress_);
    column_->addStretch(1);
    setWidget(body);

    connect(&store_, &Store::vizuChanged, this, &VizuSlatePage::refresh);
    connect(&store_, &Store::techChanged, this, &VizuSlatePage::refresh);
    connect(&store_, &Store::busyChanged, this, &VizuSlatePage::refresh);
    connect(&store_, &Store::languageChanged, this, &VizuSlatePage::refresh);
    refresh();
}

void VizuSlatePage::refresh() {
    const auto& result = store_.vizu().vizuResult();
    progressText_->setText(q(ostrakel::I18n::text(slateCalculatingText)));
    progress_->setVisible(!result);
    if (!result) {
        if (slate_) {
            slate_->hide();
        }
        if (pages_) {
            pages_->hide();
        }
        return;
    }
    const auto& plan = store_.tech();
    if (!slate_) {
        slate_ = new SlateView(store_, widget());
        slate_->setObjectName("vizu.slatePage.slate");
        slate_->setMinimumHeight(slateMinHeight);
        column_->insertWidget(1, slate_);
    }
    // Titled, printed and saved under the name the screens show, in the diver's units and words.
    auto named = plan;
    named.name = ostrakel::PlanCodes::shownName(plan);
    const std::string text = ostrakel::PlatformWording::gasWords(
        ostrakel::VizuInventorySheet::slate(named, *result), plan);
    slate_->setSlate(text, named.name, ostrakel::PrintFailMark::fails(*result));
    slate_->setBuilt(store_.plans().built());
    slate_->show();

    if (result->error) {
        if (pages_) {
            pages_->hide();
        }
        return;
    }
    if (!pages_) {
        Store* store = &store_;
        pages_ = new VizuSlatePagesView(
            plan, *result, false,
            [store](const std::function<void(ostrakel::PlanInput&)>& change) {
                store->wizard().editVizuMax([&change](const ostrakel::PlanInput& input) {
                    ostrakel::PlanInput next = input;
                    change(next);
                    return next;
                });
            },
            widget());
        pages_->setObjectName("vizu.slatePage.pages");
        pages_->tellBy([store](Said said) { store->sayOfPlan(std::move(said)); });
        column_->insertWidget(2, pages_);
    } else {
        pages_->setPlan(plan, *result);
    }
    pages_->show();
}

} // namespace trevanor
