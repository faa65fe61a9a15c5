// The gradient-factor step: three preset pairs, a pair of one's own with two steppers, and the
// note shown while VPM-B is chosen.
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/editors/editor_controls.hpp"
#include "trevanor/guided/editors/editor_texts.hpp"
#include "trevanor/guided/editors/step_body.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace trevanor::StepEditors {

namespace {

// The members have the same integer type as the answers' factors, so they are compared and
// assigned without conversion.
struct GfPreset {
    std::int64_t low;
    std::int64_t high;
};
// The order here is the order of the chips on screen, and refresh() pairs the two lists by index.
constexpr std::array<GfPreset, 3> gfPresets{{{30, 70}, {40, 85}, {50, 80}}};

// The answers hold the pair and the algorithm, but not whether the diver asked for a pair of their
// own. That choice lives in customGf_, so the chip handlers call refresh() themselves instead of
// relying on a change of answers.
class GradientFactorBody : public StepBody {
public:
    GradientFactorBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        title_ = EditorControls::title(this);
        column->addWidget(title_);
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const auto& preset : gfPresets) {
            auto* chip = EditorControls::chip(
                QStringLiteral("plan.gf%1-%2").arg(preset.low).arg(preset.high), this);
            connect(chip, &QPushButton::clicked, this, [this, preset] {
                // Cleared before the answers change, so a redraw during link_.set() already sees
                // the preset as the choice.
                customGf_ = false;
                link_.set([preset](ostrakel::TreeAnswers a) {
                    a.gfLow = preset.low;
                    a.gfHigh = preset.high;
                    // Picking a pair also leaves VPM-B, since refresh() lights no preset while
                    // that algorithm is in force.
                    a.algorithm = "zhl";
                    return a;
                });
                // Needed when the pair is already the answer: with 40/85 stored and the steppers
                // open, pressing 40/85 changes only customGf_, and this call hides the steppers.
                refresh();
            });
            chips->addWidget(chip);
            presetChips_.push_back(chip);
        }
        custom_ = EditorControls::chip(QStringLiteral("plan.gfCustom"), this);
        connect(custom_, &QPushButton::clicked, this, [this] {
            // The pair itself is kept as the starting point. Without the flag a stored 40/85 would
            // still match its preset, and the steppers would never open.
            customGf_ = true;
            link_.set([](ostrakel::TreeAnswers a) {
                a.algorithm = "zhl";
                return a;
            });
            // The same answers publish nothing: the card shows the choice itself.
            refresh();
        });
        chips->addWidget(custom_);
        chips->addStretch(1);
        column->addLayout(chips);
        low_ = new EditorControls::Stepper(QStringLiteral("plan.gfLow"), this);
        high_ = new EditorControls::Stepper(QStringLiteral("plan.gfHigh"), this);
        for (auto* stepper : {low_, high_}) {
            stepper->setRange(5, 100, 5);
            column->addWidget(stepper);
        }
        // The pair stays ordered: a low factor above the high one lifts it, a high factor
        // stops at the low one.
        connect(low_, &EditorControls::Stepper::stepped, this, [this](double value) {
            const auto low = static_cast<std::int64_t>(value);
            link_.set([low](ostrakel::TreeAnswers a) {
                a.gfLow = low;
                // From 70/70 a press on plus gives a low of 75, and the high factor follows to
                // 75/75; from 30/70 a low of 35 leaves 70 alone.
                a.gfHigh = std::max(a.gfHigh, low);
                return a;
            });
        });
        connect(high_, &EditorControls::Stepper::stepped, this, [this](double value) {
            const auto high = static_cast<std::int64_t>(value);
            link_.set([high](ostrakel::TreeAnswers a) {
                // At 50/50 a press on minus asks for 45, and the larger of 45 and 50 keeps the
                // high factor at 50.
                a.gfHigh = std::max(high, a.gfLow);
                return a;
            });
        });
        vpm_ = EditorControls::note(QStringLiteral("plan.vpmNote"), true, this);
        column->addWidget(vpm_);
    }

    void refresh() override {
        const auto a = link_.tree().answers;
        const bool vpm = a.algorithm == "vpm";
        const bool preset = std::any_of(gfPresets.begin(), gfPresets.end(), [&](const auto& p) {
            return p.low == a.gfLow && p.high == a.gfHigh;
        });
        // A pair that matches no preset, 35/75 for example, opens the steppers without a press on
        // the custom chip, as no other chip could show it.
        const bool custom = customGf_ || (!vpm && !preset);
        title_->setText(EditorTexts::text(EditorTexts::gradientFactors));
        for (std::size_t i = 0; i < gfPresets.size(); ++i) {
            const auto& p = gfPresets[i];
            // The presets are all different, so at most one chip lights, and none does while the
            // custom pair or VPM-B is shown.
            EditorControls::setChip(presetChips_[i], QStringLiteral("%1/%2").arg(p.low).arg(p.high),
                                    !custom && !vpm && a.gfLow == p.low && a.gfHigh == p.high);
        }
        EditorControls::setChip(custom_, EditorTexts::text(EditorTexts::custom), custom);
        low_->setValue(static_cast<double>(a.gfLow),
                       QStringLiteral("%1 %2").arg(Catalog::text(30552)).arg(a.gfLow));
        high_->setValue(static_cast<double>(a.gfHigh),
                        QStringLiteral("%1 %2").arg(Catalog::text(30553)).arg(a.gfHigh));
        low_->setVisible(custom);
        high_->setVisible(custom);
        vpm_->setText(EditorTexts::text(EditorTexts::vpmNote));
        vpm_->setVisible(vpm);
    }

private:
    bool customGf_ = false;
    QLabel* title_;
    // Filled in the order of gfPresets, one chip for each; refresh() indexes both with the same
    // number.
    std::vector<QPushButton*> presetChips_;
    QPushButton* custom_;
    EditorControls::Stepper* low_;
    EditorControls::Stepper* high_;
    QLabel* vpm_;
};

} // namespace

StepBody* gradientFactors(StepLink link, QWidget* parent) {
    return new GradientFactorBody(link, parent);
}

} // namespace trevanor::StepEditors
