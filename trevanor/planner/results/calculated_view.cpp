// A result view computed off the main thread for a plan.
#include "trevanor/planner/results/calculated_view.hpp"

#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/text/background_calculation.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;

// Base for result views filled from a worker run: it holds the state, the status line, the content
// area and the runner that subclasses use. A subclass calls changeKey() and, when that returns
// true, starts run(). It ends either in markReady(), after filling the layout from freshContent(),
// or in showFailure(). Once a run has begun, the status line and the content take turns: one is
// hidden while the other shows.
CalculatedView::CalculatedView(QWidget* parent)
    : QWidget(parent), status_(nullptr), content_(new QWidget(this)),
      run_(std::make_unique<OffMainRun>(pool_)) {
    pool_.setMaxThreadCount(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    status_ = label({}, this, true);
    status_->setObjectName("calculated.status");
    status_->hide();
    column->addWidget(status_);
    new QVBoxLayout(content_);
    content_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content_, 1);
}

CalculatedView::~CalculatedView() {
    // The runner goes first, while the pool it was given still exists; the wait then blocks until
    // the pool's thread has finished.
    run_.reset();
    pool_.waitForDone();
}

bool CalculatedView::changeKey(const ostrakel::PlanInput& input, bool emergency) {
    auto key = std::pair{input.calculationInput(), emergency};
    // The key outlives a failure, so the same input and flag then return false. Flipping only
    // emergency makes the pairs differ and returns true.
    if (key_ && *key_ == key && state_ != State::idle) {
        return false;
    }
    key_ = std::move(key);
    beginComputing();
    return true;
}

void CalculatedView::beginComputing() {
    state_ = State::computing;
    freshContent();
    content_->hide();
    status_->setText(text(TextId{10631}));
    colour(status_, secondary(this));
    status_->show();
}

void CalculatedView::showFailure(const std::exception_ptr& error) {
    state_ = State::failed;
    freshContent();
    content_->hide();
    std::string why;
    try {
        // Rethrowing a null pointer is undefined, so a null error skips it and leaves the text
        // empty.
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const ostrakel::CalculationTimeout&) {
        why = ostrakel::I18n::text(TextId{10632});
    } catch (const std::exception& e) {
        why = ostrakel::I18n::text(TextId{10633}, std::string(e.what()));
    } catch (...) {
        why = ostrakel::I18n::text(TextId{10633}, std::string());
    }
    status_->setText(qs(why));
    colour(status_, Colours::red);
    status_->show();
}

QVBoxLayout* CalculatedView::freshContent() {
    // The hook has to run before clear(), or a widget the subclass wants to keep would go with the
    // rest.
    beforeClear();
    auto* layout = static_cast<QVBoxLayout*>(content_->layout());
    clear(layout);
    return layout;
}

void CalculatedView::markReady() {
    state_ = State::ready;
    status_->hide();
    content_->show();
}

} // namespace trevanor
