// The hand-entered cylinders of the guided gas step.
#include "trevanor/guided/manual_gas_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/opt_number_field.hpp"
#include "trevanor/guided/ppo2_limits_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/manual_row_bounds.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_join.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

using GuidedUi::pt;
using ostrakel::ManualGas;

QString depthText(double metres) {
    return q(ostrakel::NodeValue::depth(metres));
}

/// A mix whose parts add up to more than the whole is no gas: nothing is written.
std::optional<std::string> mixName(double o2, double he) {
    // Written as a negated pair of comparisons so that a NaN part is refused along with a negative
    // one. The small slack lets through fractions whose sum is 1 on paper but a hair more in
    // binary. Oxygen 0.5 with helium 0.6 makes 1.1 and gives no name.
    if (!(o2 >= 0 && he >= 0) || o2 + he > 1 + 1e-9) {
        return std::nullopt;
    }
    return ostrakel::Gas(o2, he).name();
}

/// The fill a cylinder's cubic feet are counted at while none is typed yet: the one planned.
double assumedFillBar() {
    return ManualGas{}.fillBar();
}

/// What is stored stays litres and bar; the diver sees and types cubic feet and psi in imperial.
double shownVolume(double litres, std::optional<double> fillBar) {
    // Cubic feet count the gas at a fill, so the same cylinder shows a different figure at a
    // different pressure. Without a typed fill the assumed one steps in, and the result is rounded
    // to a whole number. Metric litres pass through untouched.
    return ostrakel::Units::isImperial() ? std::round(ostrakel::Units::cylinderCubicFeet(
                                               litres, fillBar.value_or(assumedFillBar())))
                                         : litres;
}

// The way back from shownVolume(); for a round trip both need the same fill, or the figure drifts
// between what is shown and what is stored. Litres are kept to a tenth: 11.13 becomes 111.3, then
// 111, then 11.1. In metric the typed value is stored as it is.
double storedVolume(double shown, std::optional<double> fillBar) {
    return ostrakel::Units::isImperial()
               ? std::round(
                     ostrakel::Units::cylinderLitres(shown, fillBar.value_or(assumedFillBar())) *
                     10) /
                     10
               : shown;
}

using ostrakel::ManualRowBounds::shownFill;
namespace Bounds = ostrakel::ManualRowBounds;

/// `label` takes a line's room hidden or empty, as it does showing a line.
void keepRoom(QLabel* label) {
    // Two cases need two measures: the retained size holds the room while the label is hidden, and
    // the minimum height of one text line holds it while the label is shown empty.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->setMinimumHeight(label->fontMetrics().height());
}

QLabel* manualLine(QWidget* parent, const QString& id) {
    auto* label = new QLabel(parent);
    label->setObjectName(id);
    label->setWordWrap(true);
    GuidedUi::small(label);
    return label;
}

} // namespace

// The widgets of one cylinder, kept so that refresh() can update them in place. rows_[i] belongs
// to entry i of the model's list. The pointers own nothing: the widgets are children of box and go
// with it when it is retired.
struct ManualGasView::Row {
    QFrame* box;
    QLabel* title;
    QPushButton* bottom;
    QPushButton* stage = nullptr;
    QPushButton* deco;
    QPushButton* single;
    QPushButton* twin;
    OptNumberField* volume;
    OptNumberField* fill;
    OptNumberField* o2;
    OptNumberField* he;
    OptNumberField* depth;
    // Written by the handler of the mix fields rather than from the model, since a refused mix
    // never reaches the model and leaves no trace there.
    QLabel* mixRefused;
    QLabel* line;
    QLabel* check;
    QLabel* icd;
    QLabel* decoAfterTrimix;
    QLabel* mod;
};

// Builds the fixed frame: limits on top, then the rows, the add button and the notes under it. The
// handlers pass edits on to the model, a change of its file field brings refresh(), and refresh()
// shows what the model now holds.
ManualGasView::ManualGasView(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), guided_(guided), mode_(mode) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PpO2LimitsView(guided, mode, this));
    auto* heading = new QLabel(pt("Ваши баллоны", "Your cylinders"), this);
    GuidedUi::small(heading, true, true);
    column->addWidget(heading);
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(8);
    column->addLayout(rowsColumn_);
    add_ = new QPushButton(this);
    add_->setObjectName("plan.manual.add");
    connect(add_, &QPushButton::clicked, this, [this] {
        // Counts the rows in the model at the moment of the press, so the limit holds even if the
        // button has not yet been disabled. A branch with no list stored counts as zero rows.
        if (guided_.duzedurid()
                .tree(mode_)
                .answers.memory(ostrakel::GasBranch::manual)
                .manual.value_or(std::vector<ManualGas>{})
                .size() < maxRows) {
            guided_.duzedurid().addManualRow(mode_);
        }
    });
    column->addWidget(add_, 0, Qt::AlignLeft);
    limitNote_ = manualLine(this, "plan.manual.limit");
    column->addWidget(limitNote_);
    missing_ = manualLine(this, "plan.manual.missing");
    GuidedUi::tone(missing_, GuidedUi::Tone::secondary);
    // Its text never changes; the room it keeps when the set is complete holds Next still.
    QSizePolicy kept = missing_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    missing_->setSizePolicy(kept);
    column->addWidget(missing_);
    banner_ = manualLine(this, "plan.manual.warnBanner");
    banner_->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 149, 0, 0.12); "
                                          "border-radius: 8px; padding: 8px; }"));
    // A line's room within its padding is kept for the warning too: it comes with a typed mix,
    // between "+ Cylinder" and Next.
    QSizePolicy warned = banner_->sizePolicy();
    warned.setRetainSizeWhenHidden(true);
    banner_->setSizePolicy(warned);
    // The padding set in the style sheet is 8 above and 8 below, so a text line of 15 px needs 31.
    // Change the two together.
    banner_->setMinimumHeight(banner_->fontMetrics().height() + 2 * 8);
    column->addWidget(banner_);
    connect(&guided_, &StoreGuided::changed, this, [this](int field) {
        if (field == static_cast<int>(ostrakel::DuzeduridField::file)) {
            refresh();
        }
    });
    refresh();
}

// Defaulted here and not in the class, because rows_ deletes Row objects and needs Row to be
// complete at that point.
ManualGasView::~ManualGasView() = default;

// Runs in two stages. When the number of cylinders differs from the number of boxes, the boxes are
// made again; after that the titles, values, ranges and notes are set for each row, new or old.
// With the number unchanged the fields stay the same objects, so typing in one is not cut short by
// the change it causes.
void ManualGasView::refresh() {
    auto& model = guided_.duzedurid();
    const auto tree = model.tree(mode_);
    const auto list =
        tree.answers.memory(ostrakel::GasBranch::manual).manual.value_or(std::vector<ManualGas>{});
    const auto checks = ostrakel::DuzeduridGasFork::checks(tree, list, model.context());
    const bool ccr = ostrakel::Duzedurid::isCcr(mode_, tree.answers);
    const bool vizu = mode_ == ostrakel::ProvMode::vizu && !ccr;
    // Edits go in as functions from the old row to the new one. The model supplies the current
    // row, so a handler changes its own field and cannot bring back stale values of the others.
    const auto update = [this](std::size_t i, std::function<ManualGas(ManualGas)> change) {
        guided_.duzedurid().updateManualRow(mode_, static_cast<std::int64_t>(i), std::move(change));
    };

    // Only the count is compared. The handlers in a box hold an index and no cylinder data, so a
    // box serves whatever entry stands at its place, and changed values alone need no new boxes.
    if (rows_.size() != list.size()) {
        // The press that removed a row may still be running inside its box: boxes go later.
        for (auto& old : rows_) {
            GuidedUi::retire(old->box);
        }
        rows_.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto row = std::make_unique<Row>();
            const QString n = QString::number(i);
            row->box = new QFrame(this);
            row->box->setObjectName("plan.manual.row." + n);
            row->box->setStyleSheet(QStringLiteral("#plan\\.manual\\.row\\.%1 { background: "
                                                   "rgba(128,128,128,0.08); border-radius: 10px; }")
                                        .arg(n));
            auto* col = new QVBoxLayout(row->box);
            col->setContentsMargins(8, 8, 8, 8);
            col->setSpacing(6);
            auto* titleRow = new QHBoxLayout;
            row->title = manualLine(row->box, "plan.manual.title." + n);
            GuidedUi::small(row->title, true, true);
            auto* remove = new QPushButton(QStringLiteral("\u2296"), row->box);
            remove->setObjectName("plan.manual.remove." + n);
            remove->setFlat(true);
            // Reached by Tab but not by a click, so pressing the button does not pull the focus
            // out of a number field. The chips below do the same.
            remove->setFocusPolicy(Qt::TabFocus);
            connect(remove, &QPushButton::clicked, this, [this, i] {
                guided_.duzedurid().removeManualRow(mode_, static_cast<std::int64_t>(i));
            });
            titleRow->addWidget(row->title, 1);
            titleRow->addWidget(remove);
            col->addLayout(titleRow);
            auto* chips = new QHBoxLayout;
            chips->setSpacing(6);
            const auto chip = [&](const QString& id, auto action) {
                auto* b = new QPushButton(row->box);
                b->setObjectName(id);
                b->setCheckable(true);
                b->setFocusPolicy(Qt::TabFocus);
                connect(b, &QPushButton::clicked, this, action);
                chips->addWidget(b);
                return b;
            };
            // Makes a click handler that asks update for the new role. Everything is captured by
            // copy, as the handler outlives this call; r can stay a bare pointer because only
            // string literals are passed in. count below works the same way.
            const auto role = [update, i](const char* r) {
                return [update, i, r] {
                    update(i, [r](ManualGas g) {
                        g.role = r;
                        return g;
                    });
                };
            };
            const auto count = [update, i](std::int64_t c) {
                return [update, i, c] {
                    update(i, [c](ManualGas g) {
                        g.count = c;
                        return g;
                    });
                };
            };
            row->bottom = chip("plan.manual.bottom." + n, role("bottom"));
            if (vizu) {
                row->stage = chip("plan.manual.stage." + n, role("stage"));
            }
            row->deco = chip("plan.manual.deco." + n, role("deco"));
            row->single = chip("plan.manual.x1." + n, count(1));
            row->twin = chip("plan.manual.x2." + n, count(2));
            chips->addStretch(1);
            col->addLayout(chips);
            const bool imperial = ostrakel::Units::isImperial();
            row->volume = new OptNumberField(
                {}, imperial ? 1.0 : ostrakel::ManualGas::minVolumeL,
                imperial ? std::ceil(shownVolume(ostrakel::ManualGas::maxVolumeL, 300))
                         : ostrakel::ManualGas::maxVolumeL,
                "plan.manual.vol." + n, row->box);
            connect(row->volume, &OptNumberField::valueEntered, this, [update, i](double v) {
                update(i, [v](ManualGas g) {
                    // Converted at the row's own fill, or at the assumed one while none is typed.
                    // The fill handler below relies on that when the pressure comes second.
                    g.volumeL = storedVolume(v, g.startBar);
                    return g;
                });
            });
            row->fill =
                new OptNumberField({}, shownFill(Bounds::minFillBar), shownFill(Bounds::maxFillBar),
                                   "plan.manual.bar." + n, row->box);
            connect(row->fill, &OptNumberField::valueEntered, this, [update, i](double v) {
                update(i, [v](ManualGas g) {
                    // Hundredths of a bar bring back the whole psi typed (0.1 bar is 1.45 psi).
                    const double bar = std::round(ostrakel::Units::metricFromDisplay(
                                                      v, ostrakel::UnitQuantity::pressure) *
                                                  100) /
                                       100;
                    // Cubic feet typed before any fill were counted at the assumed fill: the
                    // diver meant them at the fill now typed.
                    if (g.volumeL && !g.startBar && ostrakel::Units::isImperial()) {
                        // The stored litres are first turned back into the cubic feet the diver
                        // saw, at the assumed fill, and those into litres at the new one. Once a
                        // fill is stored this no longer happens: a later change of pressure keeps
                        // the litres, and the cubic feet shown move with it.
                        g.volumeL = storedVolume(shownVolume(*g.volumeL, std::nullopt), bar);
                    }
                    g.startBar = bar;
                    return g;
                });
            });
            col->addWidget(row->volume);
            col->addWidget(row->fill);
            auto* mix = new QHBoxLayout;
            mix->setSpacing(6);
            row->o2 = new OptNumberField(QStringLiteral("O₂ %"), Bounds::minO2Percent,
                                         Bounds::maxO2Percent, "plan.manual.o2." + n, row->box);
            row->he = new OptNumberField(QStringLiteral("He %"), Bounds::minHePercent,
                                         Bounds::maxHePercent, "plan.manual.he." + n, row->box);
            mix->addWidget(row->o2, 0, Qt::AlignTop);
            mix->addWidget(row->he, 0, Qt::AlignTop);
            col->addLayout(mix);
            row->mixRefused = manualLine(row->box, "plan.manual.mixRefused." + n);
            GuidedUi::tone(row->mixRefused, GuidedUi::Tone::red);
            row->mixRefused->hide();
            col->addWidget(row->mixRefused);
            Row* raw = row.get();
            // Each mix field gives only its own part; the other comes from the gas stored for the
            // row. With Tx 21/35 stored and 18 typed for oxygen, the parts are 0.18 and 0.35. The
            // list is read again here, since the one refresh() worked from is gone by the time a
            // value is typed.
            const auto writeMix = [this, update, i, raw](std::optional<double> o2,
                                                         std::optional<double> he) {
                const auto current = guided_.duzedurid().tree(mode_);
                const auto rows = current.answers.memory(ostrakel::GasBranch::manual)
                                      .manual.value_or(std::vector<ManualGas>{});
                if (i >= rows.size()) {
                    return;
                }
                const auto gas = ostrakel::GasInput::parse(rows[i].gas);
                // A row whose gas cannot be read counts as air for the part not typed: helium 35
                // typed there gives 0.21 and 0.35.
                const double fO2 = o2 ? *o2 / 100 : (gas ? gas->fO2 : 0.21);
                const double fHe = he ? *he / 100 : (gas ? gas->fHe : 0.0);
                const auto name = mixName(fO2, fHe);
                // A refused mix shows the reason and leaves the model as it was. Oxygen 70 beside
                // a stored helium of 0.35 makes 1.05 and is refused; the next mix that can be
                // named clears the line again.
                raw->mixRefused->setVisible(!name);
                raw->mixRefused->setText(name ? QString()
                                              : pt("O₂ и He вместе больше 100 % — смесь не "
                                                   "записана",
                                                   "O₂ and He add up to more than 100 % — the "
                                                   "mix is not written"));
                if (name) {
                    update(i, [name](ManualGas g) {
                        g.gas = *name;
                        return g;
                    });
                }
            };
            connect(row->o2, &OptNumberField::valueEntered, this,
                    [writeMix](double v) { writeMix(v, std::nullopt); });
            connect(row->he, &OptNumberField::valueEntered, this,
                    [writeMix](double v) { writeMix(std::nullopt, v); });
            row->depth = new OptNumberField({}, Bounds::shallowestShownSwitch(),
                                            Bounds::deepestShownSwitch(), "plan.manual.depth." + n,
                                            row->box);
            connect(row->depth, &OptNumberField::valueEntered, this, [update, i](double v) {
                const double metres =
                    ostrakel::Units::metricFromDisplay(v, ostrakel::UnitQuantity::depth);
                update(i, [metres](ManualGas g) {
                    g.switchDepth = metres;
                    return g;
                });
            });
            col->addWidget(row->depth);
            row->line = manualLine(row->box, "plan.manual.line." + n);
            QFont semibold = row->line->font();
            semibold.setBold(true);
            row->line->setFont(semibold);
            row->check = manualLine(row->box, "plan.manual.ok");
            row->icd = manualLine(row->box, "plan.manual.icd");
            row->decoAfterTrimix = manualLine(row->box, "plan.manual.decoAfterTrimix");
            GuidedUi::tone(row->decoAfterTrimix, GuidedUi::Tone::orange);
            row->mod = manualLine(row->box, "plan.manual.mod." + n);
            GuidedUi::tone(row->mod, GuidedUi::Tone::secondary);
            // The gas's check and the switch line come with the first readable mix: their room
            // is kept from the start, so "+ Cylinder" and Next below stay under the pointer.
            for (auto* label : {row->check, row->mod}) {
                keepRoom(label);
            }
            for (auto* label : {row->line, row->check, row->icd, row->decoAfterTrimix, row->mod}) {
                col->addWidget(label);
            }
            rowsColumn_->addWidget(row->box);
            rows_.push_back(std::move(row));
        }
    }

    QStringList warned;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& g = list[i];
        auto& row = *rows_[i];
        const auto gas = ostrakel::GasInput::parse(g.gas);
        const std::optional<ostrakel::ManualCheck> check =
            i < checks.size() ? std::optional(checks[i]) : std::nullopt;
        row.title->setText(q(ostrakel::PT::cylTitle(static_cast<std::int64_t>(i) + 1,
                                                    gas ? gas->name() : "\u2014")));
        // Text, pressed state and colour are set together on each refresh(): the chips show the
        // role and count the model holds, not the last press, and the wording of the role chips
        // depends on ccr.
        const auto lit = [](QPushButton* b, const QString& text, bool on) {
            b->setText(text);
            b->setChecked(on);
            b->setStyleSheet(on ? QStringLiteral("QPushButton { color: #0a64d6; font-weight: "
                                                 "600; }")
                                : QString());
        };
        const bool bottom = g.isBottom();
        // A stage cylinder may also answer isBottom(); in vizu it has its own chip, so the bottom
        // one is put out for it. Elsewhere there is no stage chip and the bottom one stays lit.
        lit(row.bottom, q(ostrakel::PT::cylBottom(ccr)), bottom && !(vizu && g.isStage()));
        if (row.stage) {
            lit(row.stage, q(VizuUxText::text("STAGE_ADD")), g.isStage());
        }
        lit(row.deco, q(ostrakel::PT::cylDeco(ccr)), !bottom);
        lit(row.single, QStringLiteral("\u00d71"), g.count == 1);
        lit(row.twin, QStringLiteral("\u00d72"), g.count == 2);
        row.volume->setTitle(pt("Объём", "Volume") + ", " +
                             q(ostrakel::Units::label(ostrakel::UnitQuantity::gasVolume)));
        // The bounds are those the plan holds the row to, as this row's field shows them.
        row.volume->setRange(g.shownVolume(ostrakel::ManualGas::minVolumeL),
                             g.shownVolume(ostrakel::ManualGas::maxVolumeL));
        // No stored volume leaves the field empty rather than at zero. The row's own fill is
        // passed in, so in imperial the figure follows the pressure.
        row.volume->setValue(g.volumeL ? std::optional(shownVolume(*g.volumeL, g.startBar))
                                       : std::nullopt);
        row.fill->setTitle(pt("Давление", "Fill") + ", " +
                           q(ostrakel::Units::label(ostrakel::UnitQuantity::pressure)));
        // The bounds follow the units, as the plan reads them: a red figure is never planned.
        row.fill->setRange(shownFill(Bounds::minFillBar), shownFill(Bounds::maxFillBar));
        row.fill->setValue(g.startBar ? std::optional(shownFill(*g.startBar)) : std::nullopt);
        row.fill->lineEdit()->setPlaceholderText(
            q(ostrakel::Units::format(g.fillBar(), ostrakel::UnitQuantity::pressure)));
        // Rounded to whole percent, which also removes binary residue: 0.29 times 100 comes out
        // slightly under 29 and still shows as 29.
        row.o2->setValue(gas ? std::optional(std::round(gas->fO2 * 100)) : std::nullopt);
        row.he->setValue(gas ? std::optional(std::round(gas->fHe * 100)) : std::nullopt);
        QString switchTitle = pt("переход", "switch");
        switchTitle[0] = switchTitle[0].toUpper();
        row.depth->setTitle(switchTitle + ", " +
                            q(ostrakel::Units::label(ostrakel::UnitQuantity::depth)));
        row.depth->setRange(Bounds::shallowestShownSwitch(), Bounds::deepestShownSwitch());
        row.depth->setValue(g.switchDepth ? std::optional(Bounds::shownSwitch(*g.switchDepth))
                                          : std::nullopt);
        // A bottom cylinder has no switch of its own to enter; a depth stored earlier stays in the
        // model and is only out of sight.
        row.depth->setVisible(!bottom);
        row.line->setText(q(ostrakel::PT::cylLine(g)));
        // These four notes start hidden, and the branches below show the ones that apply. A note
        // from an earlier state of the row therefore cannot linger.
        row.check->hide();
        row.icd->hide();
        row.decoAfterTrimix->hide();
        row.mod->hide();
        if (check && !check->gas) {
            // Unreadable text gets a hint with ways to write a gas; a row where no gas has been
            // given yet gets none.
            const bool typed = !QString::fromStdString(g.gas).trimmed().isEmpty();
            row.check->setVisible(typed);
            row.check->setObjectName("plan.manual.ok");
            row.check->setText(QStringLiteral("? EAN32 · Tx 21/35 · O2 · Air"));
            GuidedUi::tone(row.check, GuidedUi::Tone::secondary);
        } else if (check) {
            const auto name = check->gas->name();
            QString text = "ppO₂ " + q(ostrakel::I18n::decimal(check->ppO2, ostrakel::Digits{2})) +
                           " · " + depthText(check->depth) + " · MOD " +
                           q(ostrakel::GasWords::shown(name)) + " — " +
                           depthText(ostrakel::GasTools::limitShownM(check->modNamedM));
            if (check->ppO2High) {
                // The limit this check was judged against, never a fixed figure.
                text += " > " + q(ostrakel::I18n::decimal(check->limit, ostrakel::Digits{1}));
            }
            // Either excess turns the line red, but only a high ppO₂ adds the limit to the text.
            // With neither, the line is plain information in the secondary tone.
            const bool red = check->ppO2High || check->modExceeded;
            row.check->setText(text);
            // The object name follows the verdict, so a lookup by name can tell a row that warns
            // from one that does not. It has to be set both ways, as the same label serves the row
            // before and after its gas changes.
            row.check->setObjectName(red ? "plan.manual.warn" : "plan.manual.ok");
            GuidedUi::tone(row.check, red ? GuidedUi::Tone::red : GuidedUi::Tone::secondary);
            row.check->show();
            if (check->icd && !check->icd->ok()) {
                const bool danger = check->icd->level == ostrakel::IcdRule::Level::danger;
                // The order is fixed by the templates: {0} the gas left, {1} the gas taken, {2}
                // depth, {3} nitrogen, {4} helium. The differences are fractions turned into whole
                // percent, 0.14 giving 14. The signs stand in the templates; an unknown previous
                // gas leaves its place blank.
                const std::vector<std::string> args{
                    check->icdFrom ? check->icdFrom->name() : std::string(), name,
                    depthText(check->depth).toStdString(),
                    std::to_string(std::llround(check->icd->dN2 * 100)),
                    std::to_string(std::llround(check->icd->dHe * 100))};
                const auto icdText =
                    danger ? pt(ostrakel::ProvTemplate("Опасная ИКД {0} → {1} на {2} (N2 +{3} %, "
                                                       "He −{4} %) — план не переключится",
                                                       args),
                                ostrakel::ProvTemplate("Dangerous counter-diffusion {0} → {1} at "
                                                       "{2} (N2 +{3}%, He −{4}%) — the plan will "
                                                       "not switch",
                                                       args))
                           : pt(ostrakel::ProvTemplate(
                                    "Риск ИКД {0} → {1} на {2} (N2 +{3} %, He −{4} %)", args),
                                ostrakel::ProvTemplate(
                                    "Counter-diffusion risk {0} → {1} at {2} (N2 +{3}%, He −{4}%)",
                                    args));
                row.icd->setText(QStringLiteral("\u26a0 ") + icdText);
                GuidedUi::tone(row.icd, danger ? GuidedUi::Tone::red : GuidedUi::Tone::orange);
                row.icd->show();
            }
            if (check->decoAfterTrimix) {
                row.decoAfterTrimix->setText(
                    QStringLiteral("\u26a0 ") +
                    q(ostrakel::I18n::text(ostrakel::I18nIds::decoAfterTrimix, name)));
                row.decoAfterTrimix->show();
            }
            // Where the plan switches, as the schedule and the slate name it.
            const double from = (!bottom && g.switchDepth) ? check->switchM : tree.answers.depth;
            // A deco cylinder with a switch depth is named at the check's switchM; a bottom one,
            // or a deco one whose depth is still to be typed, at the depth of the dive. The limit
            // goes through limitShownM() as in the check line, so the two lines agree.
            row.mod->setText(q(ostrakel::PT::cylMod(
                ostrakel::NodeValue::depth(ostrakel::GasTools::limitShownM(check->modNamedM)),
                ostrakel::NodeValue::depth(from))));
            row.mod->show();
        }
        if (check && check->warn()) {
            warned << q(ostrakel::PT::cylN(static_cast<std::int64_t>(i) + 1,
                                           check->gas ? check->gas->name() : "\u2014"));
        }
    }
    const bool full = list.size() >= maxRows;
    add_->setText(q(ostrakel::I18n::text(22102)));
    add_->setEnabled(!full);
    limitNote_->setVisible(full);
    // The 20 is written into the text and not taken from maxRows, so a new limit has to be changed
    // in both places.
    limitNote_->setText(
        full ? pt("Не больше 20 баллонов в одном плане", "At most 20 cylinders in one plan")
             : QString());
    missing_->setVisible(ostrakel::DuzeduridGasFork::manualMissing(list));
    missing_->setText(pt("Заполните каждый баллон — количество, объём, O₂/He, роль "
                         "(у деко — глубина перехода); нужен хотя бы один донный",
                         "Fill in every cylinder — quantity, volume, O₂/He, role (deco: "
                         "switch depth) — with at least one bottom cylinder"));
    banner_->setVisible(!warned.isEmpty());
    banner_->setText(warned.isEmpty()
                         ? QString()
                         : QStringLiteral("\u26a0 ") +
                               q(ostrakel::PT::manualWarnRows(warned.join(", ").toStdString())));
}

} // namespace trevanor
