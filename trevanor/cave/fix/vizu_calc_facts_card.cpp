// The gear step's card of what the cave calculation assumes, with the back-gas check.
#include "trevanor/cave/fix/vizu_calc_facts_card.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace trevanor {

using ostrakel::PlanInput;
using VizuUx::q;
namespace Cards = ostrakel::VizuFix181Cards;

namespace {

constexpr std::chrono::seconds backGasTimeout{20};

template <class... A> std::string fix(std::string_view key, const A&... args) {
    return ostrakel::VizuFix181Text::text(key, args...);
}

QLabel* factsLine(const char* name, QWidget* parent) {
    auto* label = VizuUx::label(QString(), parent);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

QPushButton* factsButton(const char* name, QWidget* parent) {
    auto* out = new QPushButton(parent);
    if (name) {
        out->setObjectName(QString::fromLatin1(name));
    }
    out->setAutoDefault(false);
    return out;
}

void showText(QLabel* label, const std::optional<std::string>& text) {
    label->setVisible(text.has_value());
    if (text) {
        label->setText(q(*text));
    }
}

/// Shows or hides `widget`; once shown it keeps its room when it goes, so that what follows
/// in the card stays under the pointer that answered it.
void showKeepingRoom(QWidget* widget, bool shown) {
    if (shown) {
        auto keep = widget->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(keep);
    }
    widget->setVisible(shown);
}

} // namespace

VizuCalcFactsCard::VizuCalcFactsCard(VizuWizardContext ctx, std::function<void()> change,
                                     QWidget* parent)
    : VizuCalcFactsCard(ctx, std::move(change), ctx.defaults, parent) {}

VizuCalcFactsCard::VizuCalcFactsCard(VizuWizardContext ctx, std::function<void()> change,
                                     const ostrakel::Settings& defaults, QWidget* parent)
    : VizuCalcFactsCard(std::move(ctx), std::move(change), &defaults, parent) {}

VizuCalcFactsCard::VizuCalcFactsCard(VizuWizardContext ctx, std::function<void()> change,
                                     const ostrakel::Settings* defaults, QWidget* parent)
    : VizuFixCardFrame(parent), ctx_(std::move(ctx)), change_(std::move(change)),
      defaults_(defaults), title_(factsLine(nullptr, this)),
      rmv_(factsLine("vizu.facts.rmv", this)), model_(factsLine("vizu.facts.model", this)),
      modelTake_(factsButton("vizu.facts.modelTake", this)),
      setpoints_(factsLine("vizu.facts.setpoints", this)), o2_(factsLine("vizu.facts.o2", this)),
      decoProposed_(factsLine("vizu.facts.decoProposed", this)),
      backGas_(factsLine("vizu.facts.backGas", this)), backButtons_(new QWidget(this)),
      backAccept_(factsButton("vizu.facts.backGasAccept", backButtons_)),
      backFix_(factsButton("vizu.facts.backGasFix", backButtons_)),
      changeButton_(factsButton("vizu.facts.change", this)),
      run_(std::make_unique<OffMainRun>(pool_)) {
    setObjectName("vizu.facts");
    pool_.setMaxThreadCount(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    TextStyles::headline(title_);
    column->addWidget(title_);
    column->addWidget(rmv_);
    column->addWidget(model_);
    connect(modelTake_, &QPushButton::clicked, this, [this] {
        if (ctx_.edit) {
            const ostrakel::PlanDefaults profile = ctx_.planDefaults;
            ctx_.edit([profile](const PlanInput& input) {
                return Cards::takeProfileModel(input, profile);
            });
        }
    });
    column->addWidget(modelTake_, 0, Qt::AlignLeft);
    column->addWidget(setpoints_);
    TextStyles::note(o2_);
    column->addWidget(o2_);
    TextStyles::note(decoProposed_);
    column->addWidget(decoProposed_);
    VizuUx::colour(backGas_, VizuUx::orange());
    column->addWidget(backGas_);

    auto* backRow = new QHBoxLayout(backButtons_);
    backRow->setContentsMargins(0, 0, 0, 0);
    backAccept_->setDefault(true);
    connect(backAccept_, &QPushButton::clicked, this, [this] {
        const auto* proposal =
            back_ ? std::get_if<Cards::BackGas::Proposal>(&back_->kind) : nullptr;
        if (proposal && ctx_.edit) {
            const ostrakel::Gas gas = proposal->proposed;
            ctx_.edit([gas](const PlanInput& input) { return Cards::acceptBackGas(input, gas); });
        }
    });
    backRow->addWidget(backAccept_, 0, Qt::AlignVCenter);
    connect(backFix_, &QPushButton::clicked, this, &VizuCalcFactsCard::change);
    backRow->addWidget(backFix_, 0, Qt::AlignVCenter);
    backRow->addStretch(1);
    column->addWidget(backButtons_);

    connect(changeButton_, &QPushButton::clicked, this, &VizuCalcFactsCard::change);
    column->addWidget(changeButton_, 0, Qt::AlignLeft);

    refresh();
}

VizuCalcFactsCard::~VizuCalcFactsCard() = default;

void VizuCalcFactsCard::setContext(VizuWizardContext ctx) {
    ctx_ = std::move(ctx);
    refresh();
}

VizuCalcFactsCard::BackKey VizuCalcFactsCard::keyOf(const PlanInput& input) {
    BackKey key;
    if (input.vizu) {
        for (const auto& point : input.vizu->points) {
            key.depths.push_back(point.depthKnown ? point.depthM : -1);
        }
    }
    key.ccr = input.settings.mode == ostrakel::BreathingMode::ccr;
    key.model = input.settings.model;
    for (const auto& cylinder : input.cylinders) {
        std::string gas = cylinder.gas.name();
        gas.append(cylinder.enabled ? "+" : "-").append(ostrakel::toString(cylinder.role));
        key.gases.push_back(std::move(gas));
    }
    key.proposed = input.settings.gasSetProposed;
    return key;
}

void VizuCalcFactsCard::refresh() {
    const auto facts =
        vizuFixOn(defaults_) ? Cards::gearFacts(ctx_.input, ctx_.planDefaults) : std::nullopt;
    if (!facts) {
        // Drawn again later, the card checks afresh.
        run_->cancel();
        key_.reset();
        back_.reset();
        setVisible(false);
        return;
    }
    title_->setText(q(fix("CALC_TITLE")));
    setAccessibleName(title_->text());
    showText(rmv_, facts->rmv);
    std::string model = facts->model;
    if (facts->modelProfile) {
        model.append(" (").append(fix("MODEL_PROFILE", *facts->modelProfile)).append(")");
    }
    model_->setText(q(model));
    showKeepingRoom(modelTake_, facts->modelProfile.has_value());
    if (facts->modelProfile) {
        modelTake_->setText(q(fix("MODEL_TAKE", *facts->modelProfile)));
    }
    showText(setpoints_, facts->setpoints);
    showText(o2_, facts->o2);
    showText(decoProposed_, facts->decoProposed);
    backAccept_->setText(q(fix("ACCEPT")));
    backFix_->setText(q(fix("FIX")));
    changeButton_->setText(q(fix("CHANGE")));

    BackKey key = keyOf(ctx_.input);
    if (!key_ || *key_ != key) {
        key_ = std::move(key);
        checkBackGas();
    }
    showBackGas();
    setVisible(true);
}

void VizuCalcFactsCard::checkBackGas() {
    ++backChecks_;
    // A proposal made for the plan before must not be accepted into this one.
    back_.reset();
    const PlanInput input = ctx_.input;
    const bool openWaterUi = vizuOpenWaterUi(defaults_);
    run_->start(
        std::chrono::milliseconds(0), backGasTimeout,
        [input, openWaterUi](const ostrakel::CancellationToken& token) {
            return Cards::backGas(input, openWaterUi, token);
        },
        [this](std::optional<Cards::BackGas> back) {
            back_ = std::move(back);
            showBackGas();
        },
        [this](const std::exception_ptr&) {
            back_.reset();
            showBackGas();
        });
}

void VizuCalcFactsCard::showBackGas() {
    // Between a check and the next the line and its buttons keep their room.
    showKeepingRoom(backGas_, back_.has_value());
    showKeepingRoom(backButtons_,
                    back_ && std::holds_alternative<Cards::BackGas::Proposal>(back_->kind));
    if (back_) {
        backGas_->setText(q(Cards::backGasText(*back_)));
    }
}

void VizuCalcFactsCard::change() {
    if (change_) {
        change_();
    }
}

} // namespace trevanor
