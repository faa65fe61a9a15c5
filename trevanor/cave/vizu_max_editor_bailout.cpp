// The bailout mode and scrubber time of a rebreather cave plan, and the leg fields.
#include "trevanor/cave/vizu_max_editor_bailout.hpp"

#include "trevanor/cave/vizu_max_field.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"

#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/team/vizu_max_edit.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::VizuBailoutMode;
using Rebuild::q;
namespace Text = ostrakel::VizuMaxText;

namespace {

constexpr VizuBailoutMode modes[] = {VizuBailoutMode::self, VizuBailoutMode::team,
                                     VizuBailoutMode::hybrid};

VizuBailoutMode shownMode(const ostrakel::PlanInput& input) {
    return input.vizu ? input.vizu->bailout.effectiveMode() : VizuBailoutMode::self;
}

} // namespace

VizuBailoutPlanEditor::VizuBailoutPlanEditor(const ostrakel::PlanInput& input, VizuMaxEditHook edit,
                                             QWidget* parent)
    : QWidget(parent), input_(input), edit_(std::move(edit)), modeLabel_(new QLabel(this)),
      mode_(new QComboBox(this)), source_(new QLabel(this)) {
    setObjectName("vizuBailout");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    modeLabel_->setWordWrap(true);
    row->addWidget(modeLabel_, 1);
    mode_->setObjectName("vizuBailout.mode");
    row->addWidget(helped(mode_, "bailout_mode"));
    column->addLayout(row);
    connect(mode_, &QComboBox::activated, this, [this](int at) {
        if (at < 0 || at >= static_cast<int>(std::size(modes))) {
            return;
        }
        const VizuBailoutMode chosen = modes[at];
        edit_([chosen](const ostrakel::PlanInput& p) {
            return ostrakel::VizuMaxEdit::setBailoutMode(p, chosen);
        });
    });
    scrubber_ = new VizuMaxField(
        {.label = q(ostrakel::I18n::text(Text::uiScrubber)),
         .digits = 0,
         .lower = 10,
         .upper = 1000},
        ostrakel::VizuMax::scrubberMinutes(input_),
        [this](std::optional<double> v) {
            if (v) {
                const double minutes = *v;
                edit_([minutes](const ostrakel::PlanInput& p) {
                    return ostrakel::VizuMaxEdit::setScrubber(p, minutes);
                });
            }
        },
        this);
    scrubber_->setStem("vizuBailout.scrubber");
    column->addWidget(scrubber_);
    source_->setObjectName("vizuBailout.source");
    TextStyles::note(source_);
    column->addWidget(source_);
    refresh();
}

void VizuBailoutPlanEditor::setInput(const ostrakel::PlanInput& input) {
    input_ = input;
    refresh();
}

void VizuBailoutPlanEditor::refresh() {
    modeLabel_->setText(q(ostrakel::I18n::text(Text::uiBailoutMode)));
    mode_->setAccessibleName(modeLabel_->text());
    mode_->clear();
    for (const auto m : modes) {
        mode_->addItem(q(ostrakel::VizuMaxSlate::modeName(m)));
    }
    const auto selected = std::ranges::find(modes, shownMode(input_));
    mode_->setCurrentIndex(static_cast<int>(selected - std::begin(modes)));
    scrubber_->setValue(ostrakel::VizuMax::scrubberMinutes(input_));
    source_->setText(
        q(ostrakel::VizuMaxSlate::scrubberSourceName(ostrakel::VizuMax::scrubberSource(input_))));
}

VizuLegFields::VizuLegFields(const ostrakel::PlanInput& input, std::int64_t index,
                             VizuMaxEditHook edit, QWidget* parent)
    : QWidget(parent), edit_(std::move(edit)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (!input.vizu || index < 1 || index >= static_cast<std::int64_t>(input.vizu->points.size())) {
        return;
    }
    const auto& cave = *input.vizu;
    const auto& point = cave.points[static_cast<std::size_t>(index)];
    pointId_ = point.id;
    const QString stem = QStringLiteral("vizuLeg.%1").arg(index);
    setObjectName(stem);
    auto* speed = speed_ = new VizuMaxField(
        {.label = q(ostrakel::I18n::text(Text::uiLegSpeed,
                                         ostrakel::Units::label(ostrakel::UnitQuantity::speed))),
         .quantity = ostrakel::UnitQuantity::speed,
         .digits = 0,
         .optional = true,
         .placeholder = q(ostrakel::I18n::text(Text::uiLegSpeedAuto)),
         .lower = 1,
         .upper = 150},
        point.speedMpm,
        [this](std::optional<double> v) {
            setLeg([v](std::optional<double>& speedMpm, std::optional<bool>&) { speedMpm = v; });
        },
        this);
    speed->setStem(stem + ".speed");
    // The route table's grid gives a row spanning its columns no height for wrapped lines.
    if (auto* label = speed->findChild<QLabel*>(stem + ".speed.label")) {
        label->setWordWrap(false);
    }
    column->addWidget(speed);
    if (cave.dpv) {
        auto* dpv = dpv_ = new QCheckBox(q(ostrakel::I18n::text(Text::uiLegDpv)), this);
        dpv->setObjectName(stem + ".dpv");
        dpv->setChecked(ostrakel::VizuRoute::onDpv(cave, index));
        connect(dpv, &QCheckBox::clicked, this, [this](bool on) {
            setLeg([on](std::optional<double>&, std::optional<bool>& flag) { flag = on; });
        });
        column->addWidget(dpv);
    }
}

void VizuLegFields::setInput(const ostrakel::PlanInput& input) {
    if (!input.vizu) {
        return;
    }
    const auto& cave = *input.vizu;
    const auto at = std::ranges::find(cave.points, pointId_, &ostrakel::VizuPoint::id);
    if (at == cave.points.end() || at == cave.points.begin()) {
        return;
    }
    if (speed_ && speed_->value() != at->speedMpm) {
        speed_->setValue(at->speedMpm);
    }
    if (dpv_) {
        const bool on = ostrakel::VizuRoute::onDpv(cave, at - cave.points.begin());
        if (dpv_->isChecked() != on) {
            dpv_->setChecked(on);
        }
    }
}

void VizuLegFields::setLeg(
    std::function<void(std::optional<double>&, std::optional<bool>&)> change) {
    edit_([id = pointId_, change = std::move(change)](const ostrakel::PlanInput& plan) {
        if (!plan.vizu) {
            return plan;
        }
        const auto& points = plan.vizu->points;
        const auto at = std::ranges::find(points, id, &ostrakel::VizuPoint::id);
        if (at == points.end() || at == points.begin()) {
            return plan;
        }
        // The value the edit does not touch is the point's own at the time of the edit.
        std::optional<double> speedMpm = at->speedMpm;
        std::optional<bool> dpv = at->dpv;
        change(speedMpm, dpv);
        return ostrakel::VizuMaxEdit::setLeg(plan, at - points.begin(), speedMpm, dpv);
    });
}

} // namespace trevanor
