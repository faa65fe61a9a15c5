// The decompression model of the current plan and its conservatism.
#include "trevanor/planner/model_section.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/int_field.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace trevanor {

using ostrakel::DecoModel;
using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;

// Draws a picker for the decompression model and, below it, the controls of the model in use. The
// section keeps no values of its own: a control writes a changed copy of the plan to the store,
// and techChanged then draws everything again from that plan. Handlers read the store when they
// run rather than what was drawn. Unit changes are not watched, since only percentages and levels
// are shown.
ModelSection::ModelSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.model");
    connect(&store_, &Store::techChanged, this, &ModelSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &ModelSection::rebuild);
    rebuild();
}

// Replaces the model alone. The other settings stay, including gfsHigh, which is kept beside the
// model and so survives a change to the other model and back.
void ModelSection::writeModel(const DecoModel& model) {
    ostrakel::PlanInput plan = store_.tech();
    plan.settings.model = model;
    store_.setTech(std::move(plan));
}

void ModelSection::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    // The reference is for drawing only; the handlers below must not capture it, as the plan may
    // be replaced before they run.
    const auto& settings = store_.tech().settings;

    auto* tip = new HelpTip(q(text(TextId{197})), q(text(TextId{198})), content_);
    tip->setObjectName(QStringLiteral("plan.model.tip"));
    column->addWidget(tip, 0, Qt::AlignLeft);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(new QLabel(q(text(TextId{450})), content_));
    // The chip values are 1 for gradient factors and 0 for VPM-B, and the handler below decodes
    // them the same way. Both names stay the same in each language.
    auto* picker =
        new ChoiceChips({{QStringLiteral("ZHL-16C + GF"), 1}, {QStringLiteral("VPM-B"), 0}},
                        settings.model.isVPM() ? 0 : 1, content_);
    picker->setStem("plan.model.kind");
    connect(picker, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        const bool vpm = value.toInt() == 0;
        // Choosing the model already in use must change nothing. Without this test, a plan at
        // 40/85 would fall back to the starting 30/70.
        if (vpm == store_.tech().settings.model.isVPM()) {
            return;
        }
        // The other model's parameters are not carried over.
        writeModel(vpm ? DecoModel::vpmB(2) : DecoModel::buhlmannGF(30, 70));
    });
    pickerRow->addWidget(picker, 1);
    column->addLayout(pickerRow);

    // The plan's model decides which controls exist, so the fields of the other model are absent
    // rather than disabled.
    if (const auto* vpm = settings.model.vpm()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(q(text(TextId{451})), content_));
        std::vector<ChoiceChips::Option> levels;
        // Five chips from +0 to +4, whose values are the levels themselves, so the handler can
        // pass a value straight on.
        for (int level = 0; level <= 4; ++level) {
            levels.emplace_back(QStringLiteral("+%1").arg(level), level);
        }
        auto* conservatism =
            new ChoiceChips(std::move(levels), static_cast<int>(vpm->conservatism), content_);
        conservatism->setStem("plan.model.conservatism");
        connect(conservatism, &ChoiceChips::selectionWritten, this,
                [this](const QVariant& value) { writeModel(DecoModel::vpmB(value.toInt())); });
        row->addWidget(conservatism, 1);
        row->addWidget(new HelpInfo("vpm_conservatism", content_));
        column->addLayout(row);

        auto* shallowRow = new QHBoxLayout;
        auto* shallow = new QCheckBox(q(text(TextId{1224})), content_);
        shallow->setObjectName("plan.model.gfsHigh.on");
        // Whether gfsHigh holds a value is the on or off state itself; there is no separate flag.
        // Switching off discards the number, so 75 switched off and on again comes back as 90.
        shallow->setChecked(settings.gfsHigh.has_value());
        connect(shallow, &QCheckBox::toggled, this, [this](bool on) {
            ostrakel::PlanInput plan = store_.tech();
            plan.settings.gfsHigh = on ? std::optional<std::int64_t>(90) : std::nullopt;
            store_.setTech(std::move(plan));
        });
        shallowRow->addWidget(shallow);
        // The field appears through the redraw after the box is ticked and goes the same way when
        // it is cleared. It accepts 50 to 100 percent, narrower than the 5 to 100 of the gradient
        // factors below.
        if (settings.gfsHigh) {
            auto* high = new IntField({.label = Catalog::text(30553),
                                       .lower = 50,
                                       .upper = 100,
                                       .unit = QStringLiteral("%")},
                                      static_cast<int>(*settings.gfsHigh), content_);
            high->setStem("plan.model.gfsHigh");
            connect(high, &IntField::valueEdited, this, [this](int value) {
                ostrakel::PlanInput plan = store_.tech();
                plan.settings.gfsHigh = value;
                store_.setTech(std::move(plan));
            });
            shallowRow->addWidget(high);
        }
        shallowRow->addStretch(1);
        column->addLayout(shallowRow);
    } else if (const auto* gf = settings.model.buhlmann()) {
        auto* row = new QHBoxLayout;
        auto* low = new IntField({.label = Catalog::text(30552),
                                  .lower = 5,
                                  .upper = 100,
                                  .unit = QStringLiteral("%"),
                                  .help = QStringLiteral("gf_low")},
                                 static_cast<int>(gf->low), content_);
        low->setStem("plan.model.gfLow");
        auto* high = new IntField({.label = Catalog::text(30553),
                                   .lower = 5,
                                   .upper = 100,
                                   .unit = QStringLiteral("%"),
                                   .help = QStringLiteral("gf_high")},
                                  static_cast<int>(gf->high), content_);
        high->setStem("plan.model.gfHigh");
        // Factors are not clamped against each other: a low above the high is kept as typed.
        connect(low, &IntField::valueEdited, this, [this](int value) {
            // The model is written as a pair, so the factor not being edited is taken from the
            // current plan: at 30/70, entering 40 here gives 40/70. The constant serves when the
            // plan has no gradient factors at that moment.
            const auto* now = store_.tech().settings.model.buhlmann();
            writeModel(DecoModel::buhlmannGF(value, now ? now->high : 70));
        });
        connect(high, &IntField::valueEdited, this, [this](int value) {
            // The mirror of the handler above: at 30/70, entering 85 gives 30/85.
            const auto* now = store_.tech().settings.model.buhlmann();
            writeModel(DecoModel::buhlmannGF(now ? now->low : 30, value));
        });
        row->addWidget(low);
        row->addWidget(high);
        row->addStretch(1);
        column->addLayout(row);

        auto* presets = new QHBoxLayout;
        // Each pair is the low factor, then the high one. The caption joins them with a slash and
        // the object name with a hyphen, as in plan.model.preset.30-70.
        constexpr std::array<std::pair<int, int>, 4> pairs{
            {{30, 70}, {40, 85}, {50, 80}, {20, 85}}};
        for (const auto& [l, h] : pairs) {
            auto* button = new QPushButton(QStringLiteral("%1/%2").arg(l).arg(h), content_);
            button->setObjectName(QStringLiteral("plan.model.preset.%1-%2").arg(l).arg(h));
            // Both factors are replaced in one write, so no mixed pair of old and new is ever
            // planned. The loop's names are copied into captures of their own because not every
            // compiler accepts a structured binding captured directly.
            connect(button, &QPushButton::clicked, this,
                    [this, l = l, h = h] { writeModel(DecoModel::buhlmannGF(l, h)); });
            presets->addWidget(button);
        }
        presets->addStretch(1);
        column->addLayout(presets);
    }
}

} // namespace trevanor
