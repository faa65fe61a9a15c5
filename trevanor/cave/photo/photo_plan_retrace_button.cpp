// The wizard's offer to trace a photo plan's route again over its saved map photo.
#include "trevanor/cave/photo/photo_plan_retrace_button.hpp"

#include "trevanor/cave/photo/photo_retrace_busy.hpp"
#include "trevanor/cave/photo/photo_retrace_room.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/photo_plan_retrace.hpp"
#include "trevanor/state/photo_retrace_run.hpp"

#include "ostrakel/atlas/vizu_atlas_map_provenance.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QLabel>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::VizuPhotoPlan::RetraceProblem;
using Rebuild::q;

PhotoPlanRetraceButton::PhotoPlanRetraceButton(ostrakel::PlanInput input,
                                               std::shared_ptr<VizuBackdropStore> backdrops,
                                               Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), backdrops_(std::move(backdrops)),
      edit_(std::move(edit)), run_(new PhotoRetraceRun(workPool(), this)),
      source_(new QLabel(this)), offer_(new QWidget(this)), button_(new QPushButton(offer_)),
      busy_(new PhotoRetraceBusy(
          *run_, [this] { run_->cancel(); }, QStringLiteral("photoRetrace"), offer_)),
      noteLabel_(new QLabel(offer_)) {
    setObjectName("photoRetraceBlock");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    source_->setObjectName("photoSource");
    TextStyles::note(source_);
    column->addWidget(source_);

    auto* offerColumn = new QVBoxLayout(offer_);
    offerColumn->setContentsMargins(0, 0, 0, 0);
    offerColumn->setSpacing(2);
    button_->setObjectName("photoRetrace");
    VizuTallBordered::apply(button_);
    connect(button_, &QPushButton::clicked, this, &PhotoPlanRetraceButton::press);
    offerColumn->addWidget(button_, 0, Qt::AlignLeft);
    noteLabel_->setObjectName("photoRetrace.note");
    TextStyles::note(noteLabel_);
    auto* room = new PhotoRetraceRoom({busy_, noteLabel_}, noteLabel_, [] {
        QStringList notes;
        for (const char* key : {"AUTO_TRACE_FAIL", "ROUTE_NEED", "BANNER"}) {
            notes << q(ostrakel::VizuPhotoPlan::Text::text(key));
        }
        return notes;
    });
    room->setObjectName("photoRetrace.room");
    offerColumn->addWidget(room);
    column->addWidget(offer_);
    connect(run_, &PhotoRetraceRun::changed, this, &PhotoPlanRetraceButton::refresh);
    refresh();
}

void PhotoPlanRetraceButton::setInput(const ostrakel::PlanInput& input) {
    if (input == input_) {
        return;
    }
    input_ = input;
    run_->cancel();
    refresh();
}

void PhotoPlanRetraceButton::setBackdrops(std::shared_ptr<VizuBackdropStore> backdrops) {
    if (backdrops == backdrops_) {
        return;
    }
    backdrops_ = std::move(backdrops);
    refresh();
}

void PhotoPlanRetraceButton::refresh() {
    const auto& draft = input_.vizu ? input_.vizu->photoPlan : std::nullopt;
    const bool cited = draft && draft->source;
    source_->setVisible(cited);
    if (cited) {
        // At most two lines: the citation names an address that may be long.
        source_->setText(q(ostrakel::VizuAtlasMap::provenanceLine(*draft->source)));
        source_->setMaximumHeight(source_->fontMetrics().lineSpacing() * 2 + 2);
    }
    const bool offered = backdrops_ && PhotoPlanRetrace::can(input_, *backdrops_);
    offer_->setVisible(offered || run_->running());
    button_->setText(q(ostrakel::VizuPhotoPlan::Text::text("AUTO_TRACE")));
    button_->setEnabled(!run_->running());
    noteLabel_->setVisible(note_.has_value() && !run_->running());
    noteLabel_->setText(note_.value_or(QString()));
    setVisible(cited || offered || run_->running());
}

void PhotoPlanRetraceButton::press() {
    if (!backdrops_ || run_->running()) {
        return;
    }
    run_->start(
        input_, backdrops_,
        [this](const ostrakel::PlanInput& from, const ostrakel::VizuPhotoPlan::Retrace& outcome) {
            finished(from, outcome);
        });
}

void PhotoPlanRetraceButton::finished(const ostrakel::PlanInput& from,
                                      const ostrakel::VizuPhotoPlan::Retrace& outcome) {
    if (!(from == input_)) {
        return;
    }
    const auto* retraced = outcome.retraced();
    if (retraced == nullptr) {
        note_ = q(ostrakel::VizuPhotoPlan::Text::text(
            outcome.problem() == RetraceProblem::TOO_MANY_POINTS ? "ROUTE_NEED"
                                                                 : "AUTO_TRACE_FAIL"));
    } else {
        if (edit_) {
            edit_(PhotoPlanRetrace::applied(*retraced));
        }
        note_ = q(ostrakel::VizuPhotoPlan::Text::text("BANNER"));
    }
    refresh();
}

} // namespace trevanor
