// The progress of a running retrace with its cancel button; hidden while none runs.
#include "trevanor/cave/photo/photo_retrace_busy.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/photo_retrace_run.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using Rebuild::q;

// Keeps `run` by reference, so the run must outlive this widget. `cancel` is moved into the
// button's click handler and not kept as a member.
PhotoRetraceBusy::PhotoRetraceBusy(PhotoRetraceRun& run, std::function<void()> cancel,
                                   const QString& stem, QWidget* parent)
    : QWidget(parent), run_(run), label_(new QLabel(this)), bar_(new QProgressBar(this)),
      cancel_(new QPushButton(q(ostrakel::I18n::text(579)), this)) {
    setObjectName(stem + QStringLiteral(".busy"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    label_->setObjectName(stem + QStringLiteral(".progress"));
    TextStyles::note(label_);
    column->addWidget(label_);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    bar_->setObjectName(stem + QStringLiteral(".bar"));
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(8);
    row->addWidget(bar_, 1);
    cancel_->setObjectName(stem + QStringLiteral(".cancel"));
    // An empty `cancel` makes a click do nothing. The handler leaves the widget as it is; hiding
    // waits for the run to report a change.
    connect(cancel_, &QPushButton::clicked, this, [cancel = std::move(cancel)] {
        if (cancel) {
            cancel();
        }
    });
    row->addWidget(cancel_);
    column->addLayout(row);
    // The signal tells of later changes, so one direct call sets the first state, hidden or shown.
    connect(&run_, &PhotoRetraceRun::changed, this, &PhotoRetraceBusy::refresh);
    refresh();
}

void PhotoRetraceBusy::refresh() {
    setVisible(run_.running());
    if (!run_.running()) {
        return;
    }
    const int legs = run_.legs();
    if (legs <= 0) {
        // A range of 0 to 0 turns a QProgressBar into a busy indicator without a value.
        bar_->setRange(0, 0); // reading the picture: no count yet
        label_->setText(QString());
        label_->setVisible(false);
        return;
    }
    // The leg count is above zero here, which std::clamp needs for its bounds. The bar counts
    // finished legs: with 5 legs and the third started it stands at 2, and during the fifth at 4,
    // so it is not full while the run goes on.
    const int started = std::clamp(run_.legsStarted(), 1, legs);
    bar_->setRange(0, legs);
    bar_->setValue(started - 1);
    label_->setVisible(true);
    label_->setText(q(ostrakel::VizuPhotoPlan::Text::text("RETRACE_BUSY", started, legs)));
}

} // namespace trevanor
