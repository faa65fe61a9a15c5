// The page on which the diver works out a gas set on a stand-alone draft plan before it goes
// to the planner, into an equipment kit or into the current plan.
#include "trevanor/planner/gas_set_page.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/explainer_button.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/planner/gas_proposal_card.hpp"
#include "trevanor/planner/plan_cylinders.hpp"
#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/widgets/num_field.hpp"
#include "trevanor/widgets/sac_rule_editor.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_draft_model.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trevanor {

using ostrakel::EquipmentConfiguration;
using ostrakel::PlanInput;
using ostrakel::PlanSettings;
using ostrakel::I18n::text;
using Rebuild::q;

namespace {

// Shows the gas set draft held in the store and writes the diver's edits back to it. A field edit
// copies the draft, changes the copy and passes it through set() to the model, while the
// configuration chips, accept and re-propose call the model directly. Store signals lead to
// refresh(), which rebuilds the parts around the proposal card, gives the standing card new input
// and updates the notice alert. Handlers read the draft again when they fire, because it may have
// changed since their widget was built. The draft leaves through the Actions callbacks.
constexpr const char* noPlan = "—";

// Returns the box and hands its layout back through `column`, which the caller then fills. A
// `title` of 0 or less gives a box without a heading, as the actions section has it.
QGroupBox* section(const QString& name, int title, QWidget* parent, QVBoxLayout*& column) {
    auto* box = new QGroupBox(title > 0 ? q(text(title)) : QString(), parent);
    box->setObjectName(name);
    column = new QVBoxLayout(box);
    return box;
}

QLabel* note(const QString& content, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    TextStyles::note(label);
    return label;
}

// Takes value and bounds in the units the plan stores. Depth, pressure and gas rate fields pass a
// `quantity` and an empty `unit`; minutes and per cent pass their own `unit` text and no quantity;
// a ppO2 field passes neither.
NumField* numField(const QString& label, double value, double step, double lower, double upper,
                   std::string unit, int digits, std::optional<ostrakel::UnitQuantity> quantity,
                   const QString& stem, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.unit = std::move(unit);
    options.format.digits = digits;
    options.format.quantity = quantity;
    options.width = 64;
    auto* field = new NumField(options, value, parent);
    field->setStem(stem);
    return field;
}

QString summaryOr(const std::optional<PlanInput>& plan) {
    return plan ? q(ostrakel::GasProposal::setSummary(*plan)) : QString::fromUtf8(noPlan);
}

} // namespace

PlanInput GasSetPage::withAddedLevel(const PlanInput& plan) {
    PlanInput next = plan;
    // An empty plan comes back unchanged, as there is no last level to take depth and cylinder
    // from.
    if (plan.levels.empty()) {
        return next;
    }
    // Refers into `plan`, not `next`: appending to next.levels may move its elements and would
    // leave a reference into that vector dangling.
    const auto& last = plan.levels.back();
    // A last level at 30 m gives a new one at 21 m. From 10 m the result would be 1 m, so the
    // bound makes it 3 m, the least depth the depth field accepts.
    next.levels.emplace_back(ostrakel::Uuid::random(), std::max(3.0, last.depthM - 9), 10.0,
                             last.cylinderIndex);
    return next;
}

// The fresh id tells this cylinder apart from those in the draft, since openSheet() puts the
// edited cylinder back by id. Nothing enters the draft here; that waits for the sheet's callback.
ostrakel::Cylinder GasSetPage::newCylinder(const PlanInput& plan) {
    const bool ccr = plan.settings.mode == ostrakel::BreathingMode::ccr;
    // At the diver's standard fill: an imperial diver adds 81 cu ft at 3000 psi, not 200 bar
    // read as 2901 psi, a fill that every shortfall count would then name.
    return {ostrakel::Uuid::random(),
            ostrakel::Gas{0.5, 0},
            ccr ? ostrakel::GasRole::bailout : ostrakel::GasRole::deco,
            11.1,
            ostrakel::Units::roundDefault(ostrakel::Units::defaultFillBar,
                                          ostrakel::UnitQuantity::pressure),
            true};
}

// With no stored rate the value follows calcSacBottom(). The first edit of the bailout field
// stores a fixed rate, which wins from then on.
double GasSetPage::bailoutRate(const PlanSettings& settings) {
    return settings.bailoutSAC.value_or(settings.calcSacBottom());
}

// Lays out three parts in a fixed order: top, proposal card, bottom. Later refreshes refill only
// topOuter_ and bottomOuter_, so the card is created once. The first refresh() has to come last,
// because it uses card_, proposalBox_ and both layouts.
GasSetPage::GasSetPage(Store& store, std::optional<PlanInput> currentPlan, Actions actions,
                       QWidget* parent)
    : QWidget(parent), store_(store), currentPlan_(std::move(currentPlan)),
      actions_(std::move(actions)) {
    setObjectName("gasSetPage");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* form = new QWidget(scroll);
    form->setObjectName("gasSetPage.form");
    auto* column = new QVBoxLayout(form);
    topOuter_ = new QVBoxLayout;
    topOuter_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(topOuter_);

    GasProposalCard::Actions card;
    card.apply = [this](const GasProposalCard::Transform& transform) {
        set(transform(model().draft()), false);
    };
    card.edit = [this](ostrakel::Cylinder cylinder, std::int64_t index) {
        openSheet(std::move(cylinder), index);
    };
    // `edit` is captured by reference, which holds because change() calls it before returning; the
    // same goes for the agency values below.
    card.settings = [this](const std::function<void(PlanSettings&)>& edit) {
        change([&edit](PlanInput& plan) { edit(plan.settings); }, false);
    };
    card.remove = [this](std::int64_t index) {
        // A cylinder that may not go (the last one, or one a level breathes) stays silently.
        if (auto removed = ostrakel::removingCylinder(model().draft(), index)) {
            set(std::move(*removed), true);
        }
    };
    card.showWhy = true;
    card.addCylinder = [this] { openSheet(newCylinder(model().draft()), -1); };
    card.accept = [this](const std::optional<PlanInput>& plan) { model().accept(plan); };
    // Size and pressure go into one change, so that no draft with only one of them new reaches the
    // model.
    card.oxygen = [this](double litres, double bar) {
        change(
            [litres, bar](PlanInput& plan) {
                plan.settings.ccrO2CylinderL = litres;
                plan.settings.ccrO2CylinderBar = bar;
            },
            true);
    };
    // Both values are written together, absent ones included, so a programme does not outlive a
    // change of agency that comes without one.
    card.agency = [this](std::optional<std::string> agency, std::optional<std::string> program) {
        change(
            [&agency, &program](PlanInput& plan) {
                plan.settings.gasSetAgency = agency;
                plan.settings.gasSetProgram = program;
            },
            false);
    };
    card_ = new GasProposalCard(store_.calcPool(), std::move(card), form);
    QVBoxLayout* proposalColumn = nullptr;
    proposalBox_ = section("gasSet.section.proposal", 1305, form, proposalColumn);
    proposalColumn->addWidget(card_);
    column->addWidget(proposalBox_);

    bottomOuter_ = new QVBoxLayout;
    bottomOuter_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bottomOuter_);
    column->addStretch(1);
    scroll->setWidget(form);

    // Language and units count as well as the draft, because captions and the digits of the rates
    // are fixed when the widgets are built.
    connect(&store_, &Store::gasSetChanged, this, &GasSetPage::refresh);
    connect(&store_, &Store::languageChanged, this, &GasSetPage::refresh);
    connect(&store_, &Store::unitsChanged, this, &GasSetPage::refresh);
    refresh();
}

// The model is reached through the store's drafts and looked up on each call; the page keeps no
// pointer to it.
ostrakel::GasSetDraftModel& GasSetPage::model() const {
    return store_.drafts().gasSet();
}

// Edits of levels, cylinders and the oxygen cylinder pass `userEdit` as true; settings, the agency
// and the card's transforms pass false. A new handler has to pick the side its edit belongs to.
void GasSetPage::set(PlanInput plan, bool userEdit) {
    model().set(std::move(plan), userEdit);
}

// Starts from the draft as it is at the call, so an edit of one setting keeps what other fields
// have written in the meantime. `edit` runs once, on a copy, before the function returns.
void GasSetPage::change(const std::function<void(PlanInput&)>& edit, bool userEdit) {
    PlanInput plan = model().draft();
    edit(plan);
    set(std::move(plan), userEdit);
}

void GasSetPage::refresh() {
    const PlanInput& draft = model().draft();
    // freshContent() runs before the body of buildTop() and sets top_, which buildTop() uses as
    // the parent of its widgets. bottom_ works the same way.
    buildTop(Rebuild::freshContent(this, topOuter_, top_));
    // The card's box is not rebuilt, so its title is set again for a change of language. The
    // pointer is a plain QWidget, hence the Qt property instead of setTitle().
    proposalBox_->setProperty("title", q(text(1305)));
    card_->setInput(draft, model().caps());
    buildBottom(Rebuild::freshContent(this, bottomOuter_, bottom_));
    showNotice();
}

void GasSetPage::buildTop(QVBoxLayout* column) {
    const PlanInput draft = model().draft();
    QWidget* parent = top_;

    // Equipment configuration.
    QVBoxLayout* config = nullptr;
    column->addWidget(section("gasSet.section.config", 1421, parent, config));
    config->addWidget(note(q(text(1415)), parent));
    const std::vector<ChoiceChips::Option> options{
        {q(text(989)), static_cast<int>(EquipmentConfiguration::backmount)},
        {q(text(990)), static_cast<int>(EquipmentConfiguration::sidemount)},
        {QStringLiteral("CCR"), static_cast<int>(EquipmentConfiguration::ccr)}};
    // The mode decides first: a rebreather plan shows CCR whatever ocConfiguration holds, and that
    // setting counts only in the other modes.
    const auto shown = draft.settings.mode == ostrakel::BreathingMode::ccr
                           ? EquipmentConfiguration::ccr
                           : draft.settings.ocConfiguration;
    auto* chips = new ChoiceChips(options, static_cast<int>(shown), parent);
    chips->setObjectName("gasSet.config");
    chips->setStem("gasSet.config");
    connect(chips, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        model().mode(static_cast<EquipmentConfiguration>(value.toInt()));
    });
    config->addWidget(chips);
    config->addWidget(note(q(text(2509)), parent));

    // Levels.
    QVBoxLayout* levels = nullptr;
    column->addWidget(section("gasSet.section.levels", 1420, parent, levels));
    const auto count = draft.levels.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const QString stem = QStringLiteral("gasSet.level.%1").arg(i);
        auto* row = new QHBoxLayout;
        // A single level is labelled with text 132; with two or more the rows are numbered from 1,
        // so index 0 reads "1.".
        const QString depthLabel =
            count < 2 ? q(text(132)) : QStringLiteral("%1.").arg(static_cast<qulonglong>(i + 1));
        auto* depth = numField(depthLabel, draft.levels[i].depthM, 3, 3, 200, {}, 0,
                               ostrakel::UnitQuantity::depth, stem + ".depth", parent);
        // Holds the level's position, not the level: an edit on the second row calls
        // withDepth(value, 1) on the draft of that moment.
        connect(depth, &NumField::valueEdited, this, [this, index](double value) {
            set(model().draft().withDepth(value, index), true);
        });
        row->addWidget(depth);
        auto* time = numField(q(text(179)), draft.exposureMinutes(index), 1, 1, 590, text(35), 0,
                              std::nullopt, stem + ".time", parent);
        connect(time, &NumField::valueEdited, this, [this, index](double value) {
            set(model().draft().withExposure(value, index), true);
        });
        row->addWidget(time);
        row->addStretch(1);
        // A single level gets no button, so the page offers no way to remove the last one.
        if (count >= 2) {
            auto* remove = new QToolButton(parent);
            remove->setObjectName(stem + ".remove");
            remove->setIcon(symbolIcon(Symbol::minusCircle, QColor(Qt::red)));
            remove->setAutoRaise(true);
            remove->setToolTip(q(text(9801)));
            remove->setAccessibleName(remove->toolTip());
            connect(remove, &QToolButton::clicked, this,
                    [this, index] { set(model().draft().withoutLevel(index), true); });
            row->addWidget(remove);
        }
        levels->addLayout(row);
    }
    auto* add = new QPushButton(QStringLiteral("+ ") + q(text(440)), parent);
    add->setObjectName("gasSet.level.add");
    connect(add, &QPushButton::clicked, this,
            [this] { set(withAddedLevel(model().draft()), true); });
    levels->addWidget(add, 0, Qt::AlignLeft);
}

void GasSetPage::buildBottom(QVBoxLayout* column) {
    const PlanInput draft = model().draft();
    const PlanSettings& settings = draft.settings;
    QWidget* parent = bottom_;

    // Actions.
    QVBoxLayout* actions = nullptr;
    column->addWidget(section("gasSet.section.actions", 0, parent, actions));
    auto* planner = new QPushButton(q(text(1400)), parent);
    planner->setObjectName("gasSetToPlanner");
    planner->setDefault(true);
    QFont bold = planner->font();
    bold.setBold(true);
    planner->setFont(bold);
    // The draft is read at the click, so the hand-over includes edits made after the button was
    // built. Without a callback the click does nothing.
    connect(planner, &QPushButton::clicked, this, [this] {
        if (actions_.toPlanner) {
            actions_.toPlanner(model().draft());
        }
    });
    actions->addWidget(planner);
    if (actions_.toCurrent) {
        auto* current = new QPushButton(q(text(2500)), parent);
        current->setObjectName("gasSetToCurrent");
        connect(current, &QPushButton::clicked, this, &GasSetPage::askCurrent);
        actions->addWidget(current);
    }
    auto* kit = new QPushButton(q(text(1401)), parent);
    kit->setObjectName("gasSetSaveKit");
    kit->setFlat(true);
    connect(kit, &QPushButton::clicked, this, [this] {
        if (actions_.saveKit) {
            actions_.saveKit(model().draft());
        }
    });
    actions->addWidget(kit, 0, Qt::AlignLeft);
    // Offered only while isProposed() is false for the draft; the next rebuild decides again.
    if (!ostrakel::GasProposal::isProposed(draft)) {
        auto* again = new QPushButton(q(text(1399)), parent);
        again->setObjectName("gasSetRepropose");
        again->setFlat(true);
        connect(again, &QPushButton::clicked, this, &GasSetPage::askRepropose);
        actions->addWidget(again, 0, Qt::AlignLeft);
    }
    auto* explain = new ExplainerButton([this] { return model().draft(); }, parent);
    explain->setObjectName("gasSetExplainer");
    actions->addWidget(explain, 0, Qt::AlignLeft);

    // Planning settings.
    QVBoxLayout* rows = nullptr;
    column->addWidget(section("gasSet.section.settings", 1416, parent, rows));
    // Points into the local draft and is null for a model other than Bühlmann. That selects the
    // chip and leaves out the row of gradient factors.
    const auto* gf = settings.model.buhlmann();
    auto* deco = new ChoiceChips(
        {{QStringLiteral("ZHL-16C + GF"), 1}, {QStringLiteral("VPM-B"), 0}}, gf ? 1 : 0, parent);
    deco->setObjectName("gasSet.model");
    deco->setStem("gasSet.model");
    connect(deco, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        // A switch starts from fixed values and drops the earlier ones: a draft at 40/85 that goes
        // to VPM-B and back returns at 30/70.
        const auto model = value.toInt() == 1 ? ostrakel::DecoModel::buhlmannGF(30, 70)
                                              : ostrakel::DecoModel::vpmB(2);
        change([model](PlanInput& plan) { plan.settings.model = model; }, false);
    });
    rows->addWidget(deco);
    if (gf) {
        // Copied out because the handlers outlive the local draft that `gf` points into.
        const auto low = gf->low;
        const auto high = gf->high;
        auto* gfRow = new QHBoxLayout;
        auto* lowField = numField(Catalog::text(30552), static_cast<double>(low), 5, 5, 100, "%", 0,
                                  std::nullopt, "gasSet.gfLow", parent);
        connect(lowField, &NumField::valueEdited, this, [this, high](double value) {
            // The model takes whole factors: an entry of 35 beside a high factor of 70 stores
            // 35/70. When truncation yields no whole number, the draft stays as it is.
            const auto whole = ostrakel::truncatedInt64(value);
            if (whole) {
                change(
                    [&](PlanInput& plan) {
                        plan.settings.model = ostrakel::DecoModel::buhlmannGF(*whole, high);
                    },
                    false);
            }
        });
        auto* highField = numField(Catalog::text(30553), static_cast<double>(high), 5, 10, 100, "%",
                                   0, std::nullopt, "gasSet.gfHigh", parent);
        connect(highField, &NumField::valueEdited, this, [this, low](double value) {
            const auto whole = ostrakel::truncatedInt64(value);
            if (whole) {
                change(
                    [&](PlanInput& plan) {
                        plan.settings.model = ostrakel::DecoModel::buhlmannGF(low, *whole);
                    },
                    false);
            }
        });
        gfRow->addWidget(lowField);
        gfRow->addWidget(highField);
        gfRow->addStretch(1);
        rows->addLayout(gfRow);
    }

    // Ties a field to a double in PlanSettings through a member pointer, used for reading here and
    // for writing in the handler. The handler captures the member by value and none of the local
    // references, because those end with the build.
    auto settingField = [&](const QString& label, double PlanSettings::*member, double step,
                            double lower, double upper, int digits,
                            std::optional<ostrakel::UnitQuantity> quantity, const char* stem) {
        // A rate reads as the rule's lines below write it; the page is built again for new units.
        const bool rate = quantity == ostrakel::UnitQuantity::gasRate;
        // For a rate the `digits` argument is not used: rateDigits() decides, and its second
        // argument tells the bottom rate from the deco rate.
        const int shown =
            rate ? SacRuleEditor::rateDigits(settings, member == &PlanSettings::sacBottom) : digits;
        auto* field = numField(label, settings.*member, step, lower, upper, {}, shown, quantity,
                               QString::fromLatin1(stem), parent);
        if (rate) {
            field->setImperialDigits(shown);
        }
        connect(field, &NumField::valueEdited, this, [this, member](double value) {
            change([member, value](PlanInput& plan) { plan.settings.*member = value; }, false);
        });
        rows->addWidget(field);
    };
    settingField(q(text(206)), &PlanSettings::sacBottom, 1, 5, 60, 0,
                 ostrakel::UnitQuantity::gasRate, "gasSet.sacBottom");
    settingField(q(text(207)), &PlanSettings::sacDeco, 1, 5, 60, 0, ostrakel::UnitQuantity::gasRate,
                 "gasSet.sacDeco");
    // The editor hands over a function from settings to settings. It is applied to the draft's
    // current settings, not to the copy shown at the build.
    auto* rule = new SacRuleEditor(
        settings,
        [this](const SacRuleEditor::Change& edit) {
            change([&edit](PlanInput& plan) { plan.settings = edit(plan.settings); }, false);
        },
        parent);
    rule->setObjectName("gasSet.sacRule");
    rows->addWidget(rule);
    if (settings.mode == ostrakel::BreathingMode::ccr) {
        auto* bailout = numField(q(text(122) + " RMV"), bailoutRate(settings), 1, 5, 100, {}, 0,
                                 ostrakel::UnitQuantity::gasRate, "gasSet.bailoutSac", parent);
        connect(bailout, &NumField::valueEdited, this, [this](double value) {
            change([value](PlanInput& plan) { plan.settings.bailoutSAC = value; }, false);
        });
        rows->addWidget(bailout);
    }
    // One digit goes with the step of 0.1; with 0 digits a limit of 1.4 would read as 1.
    settingField(q(text(204)), &PlanSettings::bottomPpO2Max, 0.1, 1.0, 1.6, 1, std::nullopt,
                 "gasSet.bottomPpO2");
    settingField(q(text(205)), &PlanSettings::decoSwitchPpO2, 0.1, 1.0, 1.6, 1, std::nullopt,
                 "gasSet.decoPpO2");
    settingField(QStringLiteral("END"), &PlanSettings::endLimit, 3, 9, 60, 0,
                 ostrakel::UnitQuantity::depth, "gasSet.end");
    settingField(q(text(114)), &PlanSettings::reserveBar, 10, 0, 150, 0,
                 ostrakel::UnitQuantity::pressure, "gasSet.reserve");
    auto* density = new WaterDensityField(draft.env.shownDensity(), parent);
    density->setObjectName("gasSet.density");
    connect(density, &WaterDensityField::densityEdited, this, [this](double value) {
        change([value](PlanInput& plan) { plan.env.setWaterDensity(value); }, false);
    });
    rows->addWidget(density);
    // Altitude passes the depth quantity because it too is a length kept in metres.
    auto* altitude = numField(q(text(102)), draft.env.altitudeM(), 100, 0, 5000, {}, 0,
                              ostrakel::UnitQuantity::depth, "gasSet.altitude", parent);
    connect(altitude, &NumField::valueEdited, this, [this](double value) {
        change([value](PlanInput& plan) { plan.env.setAltitudeM(value); }, false);
    });
    rows->addWidget(altitude);
}

void GasSetPage::openSheet(ostrakel::Cylinder cylinder, std::int64_t index) {
    // Closing the old sheet emits finished, whose handler clears editing_. This has to happen
    // before editing_ is set for the new sheet, or the new target would be lost.
    if (sheet_) {
        sheet_->close();
    }
    editing_ = ProposalEditTarget{ostrakel::Uuid::random(), cylinder, index};
    // Put back by id: the draft may have been re-proposed while the sheet was open, and the
    // position taken at opening could name another cylinder by then.
    sheet_ = new CylinderEditSheet(
        std::move(cylinder),
        [this](const ostrakel::Cylinder& edited) {
            set(PlanCylinders::puttingCylinder(model().draft(), edited), true);
        },
        this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes on confirming and on dismissing alike, so editing_ does not outlast its
    // sheet.
    connect(sheet_, &QDialog::finished, this, [this] { editing_.reset(); });
    sheet_->open();
}

// The question does not block: open() returns at once, and the model is called from the replace
// button's handler. Cancel is the default button, so Enter keeps the draft.
void GasSetPage::askRepropose() {
    // A second click while the question is open does nothing. Closing deletes the box, the
    // QPointer becomes null, and the next click can ask again.
    if (reproposeConfirm_) {
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName("gasSetRepropose.confirm");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Question);
    box->setText(q(text(2505)));
    box->setInformativeText(q(text(2506, ostrakel::GasProposal::setSummary(model().draft()))));
    auto* replace = box->addButton(q(text(2507)), QMessageBox::DestructiveRole);
    replace->setObjectName("gasSetRepropose.replace");
    auto* cancel = box->addButton(q(text(68)), QMessageBox::RejectRole);
    cancel->setObjectName("gasSetRepropose.cancel");
    box->setDefaultButton(cancel);
    connect(replace, &QPushButton::clicked, this, [this] { model().repropose(); });
    reproposeConfirm_ = box;
    box->open();
}

// Sets the current plan's name and gas set beside the draft's summary, with dashes when the page
// was opened without a current plan.
void GasSetPage::askCurrent() {
    if (currentConfirm_) {
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName("gasSetToCurrent.confirm");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Question);
    box->setText(q(text(2501)));
    const QString name =
        currentPlan_ ? q(ostrakel::PlanCodes::shownName(*currentPlan_)) : QString::fromUtf8(noPlan);
    box->setInformativeText(q(text(2502, name.toStdString(), summaryOr(currentPlan_).toStdString(),
                                   ostrakel::GasProposal::setSummary(model().draft()))));
    auto* replace = box->addButton(q(text(2507)), QMessageBox::DestructiveRole);
    replace->setObjectName("gasSetToCurrent.replace");
    auto* cancel = box->addButton(q(text(68)), QMessageBox::RejectRole);
    cancel->setObjectName("gasSetToCurrent.cancel");
    box->setDefaultButton(cancel);
    // The draft is read at the answer, not when the question opens.
    connect(replace, &QPushButton::clicked, this, [this] {
        if (actions_.toCurrent) {
            actions_.toCurrent(model().draft());
        }
    });
    currentConfirm_ = box;
    box->open();
}

// Brings the alert into line with the model's notice on every refresh: no notice closes an open
// alert, a notice with an alert open changes its text, and a notice alone opens a new alert.
void GasSetPage::showNotice() {
    const auto& notice = model().notice();
    if (!notice) {
        if (noticeAlert_) {
            // The pointer is emptied before close(), so the finished handler finds noticeAlert_
            // different from its box and leaves the model alone. Otherwise closing would write the
            // notice again in the middle of a refresh.
            std::exchange(noticeAlert_, nullptr)->close();
        }
        return;
    }
    if (noticeAlert_) {
        noticeAlert_->setText(q(*notice));
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName("gasSetNotice");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(q(*notice));
    auto* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setObjectName("gasSetNotice.ok");
    // Every way of closing the alert clears the notice, so that it does not come back.
    connect(box, &QDialog::finished, this, [this, box] {
        // A match means the alert was closed by the diver and not by showNotice(). The pointer is
        // emptied before setNotice(), so that a refresh set off by it does not find the closing
        // box and close it again.
        if (noticeAlert_ == box) {
            noticeAlert_ = nullptr;
            model().setNotice(std::nullopt);
        }
    });
    noticeAlert_ = box;
    box->open();
}

} // namespace trevanor
