// The rebreather step of the guided planner.
#include "trevanor/guided/diluent_node.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/opt_number_field.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <utility>

namespace trevanor {

namespace {

using GuidedUi::pt;
namespace Ccr = ostrakel::DuzeduridCcr;

QLabel* warningRow(QWidget* parent, const QString& id) {
    auto* label = new QLabel(parent);
    label->setObjectName(id);
    label->setWordWrap(true);
    GuidedUi::small(label);
    GuidedUi::tone(label, GuidedUi::Tone::orange);
    return label;
}

void setWarning(QLabel* label, bool on, const QString& text) {
    label->setVisible(on);
    label->setText(on ? QStringLiteral("\u26a0 ") + text : QString());
}

void litChip(QPushButton* chip, bool on) {
    chip->setChecked(on);
    chip->setStyleSheet(on ? QStringLiteral("QPushButton { color: #0a64d6; font-weight: 600; }")
                           : QString());
}

double toTenth(double value) {
    return std::round(value * 10) / 10;
}

template <std::size_t N> std::vector<double> list(const std::array<double, N>& values) {
    return {values.begin(), values.end()};
}

} // namespace

DiluentNode::DiluentNode(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), guided_(guided), mode_(mode) {
    auto* column = new QVBoxLayout(this);
    // What the switch and setpoint fields say lies inside the step's card, in room kept at its
    // foot: a long line beside a field would run past the card's edge.
    FieldNote::keepWithin(this);
    column->setContentsMargins(0, 0, 0, FieldNote::roomFor(this, 3));
    column->setSpacing(8);
    heading_ = new QLabel(this);
    GuidedUi::small(heading_, true, true);
    column->addWidget(heading_);
    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    for (const auto name : Ccr::diluents) {
        const QString label = q(name);
        auto* chip = new QPushButton(label, this);
        chip->setObjectName("plan.dil.chip." + label);
        chip->setCheckable(true);
        chip->setFocusPolicy(Qt::TabFocus);
        const std::string value(name);
        connect(chip, &QPushButton::clicked, this, [this, value] {
            // The pick replaces what was typed: the field never names a mix the plan does not use.
            ownText_.clear();
            own_->clear();
            write([value](ostrakel::TreeAnswers& a) { a.diluent = value; });
        });
        diluentChips_.emplace_back(label, chip);
        presets->addWidget(chip);
    }
    presets->addStretch(1);
    column->addLayout(presets);
    own_ = new QLineEdit(this);
    own_->setObjectName("plan.dil.own");
    own_->setMaximumWidth(240);
    connect(own_, &QLineEdit::textEdited, this, [this](const QString& text) {
        ownText_ = text;
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty()) {
            const std::string value = trimmed.toStdString();
            write([value](ostrakel::TreeAnswers& a) { a.diluent = value; });
        } else {
            refresh();
        }
    });
    column->addWidget(own_);
    // The problem of a typed diluent and the diluent's line take turns in one room, as tall as
    // the taller of the two at the width of the moment (the warning sign may come from a taller
    // font): a chip picked over an unreadable mix, or a mix typed over a chip, moves nothing.
    auto* room = new QWidget(this);
    auto* cell = new QGridLayout(room);
    cell->setContentsMargins(0, 0, 0, 0);
    problem_ = warningRow(room, "plan.dil.problem");
    line_ = new QLabel(room);
    line_->setObjectName("plan.dil.line");
    line_->setWordWrap(true);
    GuidedUi::small(line_);
    for (auto* label : {problem_, line_}) {
        auto kept = label->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        label->setSizePolicy(kept);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        cell->addWidget(label, 0, 0);
    }
    column->addWidget(room);
    low_ = spRow(column, "plan.dil.spLow", list(Ccr::lowChips), 0.7, true);
    high_ = spRow(column, "plan.dil.spHigh", list(Ccr::highChips), 1.3, false);
    // The two setpoints are judged together: the message lies beside the high one, the last.
    spError_ = new FieldNote(high_.edit);
    spError_->setObjectName("plan.dil.spError");
    // The diver goes from the diluent straight to the setpoints: what a pick warns of comes
    // below their chips, never pushing them from under the pointer. The warnings share a room
    // that keeps its height when they go, so the fields below and Next stay where they were.
    warnings_ = new QWidget(this);
    warnings_->setObjectName("plan.dil.warnings");
    auto* warned = new QVBoxLayout(warnings_);
    warned->setContentsMargins(0, 0, 0, 0);
    warned->setSpacing(column->spacing());
    endHigh_ = warningRow(warnings_, "plan.dil.endHigh");
    ppO2High_ = warningRow(warnings_, "plan.dil.ppO2High");
    hypoxic_ = warningRow(warnings_, "plan.dil.hypoxic");
    for (auto* w : {endHigh_, ppO2High_, hypoxic_}) {
        warned->addWidget(w);
    }
    // The setpoints the diluent itself would exceed are warnings of the same pick.
    checks_ = new QVBoxLayout;
    checks_->setSpacing(column->spacing());
    warned->addLayout(checks_);
    // One line is kept from the start: the first warning a pick brings takes no room of its own.
    endHigh_->setText(QStringLiteral("\u26a0 ") + q(ostrakel::PT::diluentEndHigh()));
    keptWarnings_ = endHigh_->heightForWidth(std::numeric_limits<short>::max());
    warnings_->setMinimumHeight(keptWarnings_);
    // Warnings already standing when the step opens count once the room has its width.
    warnings_->installEventFilter(this);
    column->addWidget(warnings_);
    const auto depthField = [this, column](const QString& title, std::vector<double> chips,
                                           bool deep, const QString& id, auto assign) {
        auto* field = new OptChipNumberField({.title = title,
                                              .chips = std::move(chips),
                                              .depth = true,
                                              .low = 0,
                                              .high = 200,
                                              .deep = deep,
                                              .id = id},
                                             this);
        connect(field, &OptChipNumberField::valueSet, this, [this, assign](double v) {
            write([assign, v](ostrakel::TreeAnswers& a) { assign(a, v); });
        });
        column->addWidget(field);
        return field;
    };
    if (mode_ != ostrakel::ProvMode::vizu) {
        down_ = depthField(pt("Переключение с низкого SP на высокий (спуск)",
                              "Switch low → high SP on the descent at"),
                           Ccr::descentChipsIn(ostrakel::Units::system()), true, "plan.dil.down",
                           [](ostrakel::TreeAnswers& a, double v) { a.spDescentDepth = v; });
        up_ = depthField(pt("Переключение с высокого SP на низкий (подъём)",
                            "Switch high → low SP on the ascent at"),
                         Ccr::ascentChipsIn(ostrakel::Units::system()), false, "plan.dil.up",
                         [](ostrakel::TreeAnswers& a, double v) { a.spAscentDepth = v; });
        // The cylinder questions follow the switch depths: what a switch answer brings lies
        // over the page beside it, so it never pushes them from under the pointer.
        switchNote_ = new FieldNote(up_);
        switchNote_->setObjectName("plan.dil.switchNote");
        depthError_ = new FieldNote(up_);
        depthError_->setObjectName("plan.dil.depthError");
    }
    const auto plainField = [this, column](std::vector<double> chips, Ccr::Range range,
                                           const QString& id, auto toShown, auto fromShown,
                                           auto assign) {
        auto* field = new OptChipNumberField({.title = {},
                                              .chips = std::move(chips),
                                              .depth = false,
                                              .low = range.lo,
                                              .high = range.hi,
                                              .deep = false,
                                              .id = id},
                                             this);
        field->setConversion(toShown, fromShown);
        connect(field, &OptChipNumberField::valueSet, this, [this, assign](double v) {
            write([assign, v](ostrakel::TreeAnswers& a) { assign(a, v); });
        });
        column->addWidget(field);
        return field;
    };
    // What is stored stays litres and bar; a typed figure comes back to a tenth of either, and
    // a chip's own figure typed back is that chip, whatever the fill makes of its tenth.
    const auto cylinder = [](const double& fillBar, const std::array<double, 2>& chips) {
        const auto shown = [&fillBar](double litres) {
            return ostrakel::Units::isImperial()
                       ? std::round(ostrakel::Units::cylinderCubicFeet(litres, fillBar))
                       : litres;
        };
        return std::pair{shown, [&fillBar, &chips, shown](double typed) {
                             if (!ostrakel::Units::isImperial()) {
                                 return typed;
                             }
                             for (const double chip : chips) {
                                 if (shown(chip) == typed) {
                                     return chip;
                                 }
                             }
                             return toTenth(ostrakel::Units::cylinderLitres(typed, fillBar));
                         }};
    };
    const auto [dilShown, dilStored] = cylinder(dilFillBar_, Ccr::dilVolumeChips);
    dilVol_ =
        plainField(list(Ccr::dilVolumeChips), Ccr::volumeRange, "plan.dil.dilVol", dilShown,
                   dilStored, [](ostrakel::TreeAnswers& a, double v) { a.diluentVolumeL = v; });
    const auto [o2Shown, o2Stored] = cylinder(o2FillBar_, Ccr::o2VolumeChips);
    o2Vol_ = plainField(list(Ccr::o2VolumeChips), Ccr::volumeRange, "plan.dil.o2Vol", o2Shown,
                        o2Stored, [](ostrakel::TreeAnswers& a, double v) { a.o2VolumeL = v; });
    const auto barShown = [](double bar) {
        return ostrakel::Units::isImperial()
                   ? std::round(ostrakel::Units::display(bar, ostrakel::UnitQuantity::pressure))
                   : bar;
    };
    o2Bar_ = plainField(
        Ccr::o2BarChipsIn(ostrakel::Units::system()), Ccr::barRange, "plan.dil.o2Bar", barShown,
        [barShown](double shown) {
            if (!ostrakel::Units::isImperial()) {
                return shown;
            }
            for (const double chip : Ccr::o2BarChipsIn(ostrakel::UnitSystem::imperial)) {
                if (barShown(chip) == shown) {
                    return chip;
                }
            }
            return toTenth(
                ostrakel::Units::metricFromDisplay(shown, ostrakel::UnitQuantity::pressure));
        },
        [](ostrakel::TreeAnswers& a, double v) { a.o2Bar = v; });
    missing_ = new QLabel(this);
    missing_->setObjectName("plan.dil.missing");
    missing_->setWordWrap(true);
    GuidedUi::small(missing_, false, true);
    // The step's Next button lies just below: the line keeps its room once every answer is in.
    auto keepRoom = missing_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    missing_->setSizePolicy(keepRoom);
    column->addWidget(missing_);
    connect(&guided_, &StoreGuided::changed, this, [this](int field) {
        if (field == static_cast<int>(ostrakel::DuzeduridField::file)) {
            refresh();
        }
    });
    // A change of units changes no answer, but the presets and figures read in the new units.
    connect(&guided_.store(), &Store::unitsChanged, this, &DiluentNode::refresh);
    refresh();
    // A cylinder chip reads the gas it holds at the fill the step opened with: a fill picked
    // since would relabel the chips under the pointer; the field names the gas at the new fill.
    const auto labelled = [](double fillBar) {
        return [fillBar](double litres) {
            return ostrakel::Units::isImperial()
                       ? std::round(ostrakel::Units::cylinderCubicFeet(litres, fillBar))
                       : litres;
        };
    };
    dilVol_->setChipLabels(labelled(dilFillBar_));
    o2Vol_->setChipLabels(labelled(o2FillBar_));
}

DiluentNode::~DiluentNode() {
    // The notes live on the page, which outlives the step.
    delete spError_.data();
    delete switchNote_.data();
    delete depthError_.data();
}

DiluentNode::SpRow DiluentNode::spRow(QVBoxLayout* column, const QString& id,
                                      const std::vector<double>& chips, double placeholder,
                                      bool low) {
    SpRow row;
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* title = new QLabel(this);
    GuidedUi::small(title);
    (low ? lowTitle_ : highTitle_) = title;
    line->addWidget(title);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const double value = chips[i];
        auto* chip = new QPushButton(q(ostrakel::I18n::number(GuidedUi::round1(value))), this);
        chip->setObjectName(id + ".chip" + QString::number(i));
        chip->setCheckable(true);
        chip->setFocusPolicy(Qt::TabFocus);
        connect(chip, &QPushButton::clicked, this, [this, value, low] {
            (low ? low_ : high_).typed.reset();
            write([value, low](ostrakel::TreeAnswers& a) {
                (low ? a.setpointLow : a.setpointHigh) = value;
            });
        });
        row.chips.emplace_back(value, chip);
        line->addWidget(chip);
    }
    row.edit = new QLineEdit(this);
    row.edit->setObjectName(id);
    row.edit->setMaximumWidth(64);
    row.edit->setPlaceholderText(q(ostrakel::I18n::number(placeholder)));
    connect(row.edit, &QLineEdit::textEdited, this, [this, low](const QString& text) {
        (low ? low_ : high_).typed = text;
        refresh();
    });
    connect(row.edit, &QLineEdit::editingFinished, this, [this, low] {
        auto& r = low ? low_ : high_;
        if (!r.typed) {
            return;
        }
        const auto n = GuidedUi::number(*r.typed, true);
        const auto range = low ? Ccr::lowRange : Ccr::highRange;
        // A setpoint outside its range is never stored: it stays typed with its message.
        if (n && range.contains(*n)) {
            r.typed.reset();
            const double v = *n;
            write(
                [v, low](ostrakel::TreeAnswers& a) { (low ? a.setpointLow : a.setpointHigh) = v; });
        } else if (r.typed->trimmed().isEmpty()) {
            r.typed.reset();
            refresh();
        }
    });
    line->addWidget(row.edit);
    line->addStretch(1);
    column->addLayout(line);
    return row;
}

std::optional<double> DiluentNode::effective(const SpRow& row, std::optional<double> stored) const {
    if (row.typed) {
        if (const auto n = GuidedUi::number(*row.typed, true)) {
            return n;
        }
    }
    return stored;
}

void DiluentNode::showSpRow(SpRow& row, std::optional<double> value) {
    bool isChip = false;
    for (auto& [chipValue, chip] : row.chips) {
        const bool on = !row.typed && value && *value == chipValue;
        isChip = isChip || (value && *value == chipValue);
        litChip(chip, on);
    }
    QString shown;
    if (row.typed) {
        shown = *row.typed;
    } else if (value && !isChip) {
        shown = q(ostrakel::I18n::number(GuidedUi::round1(*value)));
    }
    if (row.edit->text() != shown) {
        row.edit->setText(shown);
    }
}

void DiluentNode::write(const std::function<void(ostrakel::TreeAnswers&)>& change) {
    guided_.duzedurid().edit(mode_, ostrakel::ProvNode::dil, [change](ostrakel::TreeAnswers a) {
        change(a);
        return a;
    });
    refresh();
}

void DiluentNode::refresh() {
    auto& model = guided_.duzedurid();
    const auto tree = model.tree(mode_);
    const auto context = model.context();
    const auto& a = tree.answers;
    heading_->setText(pt("Дилюент", "Diluent"));
    std::optional<ostrakel::Gas> automatic;
    const auto input = ostrakel::DuzeduridMapper::input(tree, context);
    for (const auto& c : input.cylinders) {
        if (c.role == ostrakel::GasRole::diluent) {
            automatic = c.gas;
            dilFillBar_ = c.startPressureBar;
            break;
        }
    }
    o2FillBar_ = input.settings.ccrO2CylinderBar;
    bool preset = false;
    for (auto& [label, chip] : diluentChips_) {
        const bool on = a.diluent && q(*a.diluent) == label;
        preset = preset || on;
        litChip(chip, on);
        // The chip keeps the planner's name; the diver reads it in the language of the moment.
        chip->setText(q(ostrakel::GasWords::shown(label.toStdString())));
    }
    own_->setPlaceholderText(pt("Другая…", "Other…"));
    const QString ownShown = !ownText_.isEmpty()      ? ownText_
                             : (a.diluent && !preset) ? q(*a.diluent)
                                                      : QString();
    if (own_->text() != ownShown && !own_->hasFocus()) {
        own_->setText(ownShown);
    }
    // The water and altitude the diver answered, as the plan takes them.
    const auto env = ostrakel::DuzeduridMapper::env(a, context.env);
    const auto check =
        Ccr::diluent(a.diluent ? std::optional<std::string_view>(*a.diluent) : std::nullopt,
                     a.depth, env, automatic);
    // Each of the two keeps a text while the other shows, so that their room stays the taller
    // one's: the problem an unreadable mix would bring, the line without figures.
    problem_->setText(QStringLiteral("\u26a0 ") + q(ostrakel::PT::diluentProblem(check.problem)));
    problem_->setVisible(!check.valid());
    line_->setVisible(check.valid());
    // Until the diver picks a diluent the line holds its place but judges no gas: figures of
    // the planner's stand-in would read as the diver's own.
    const bool judged = check.valid() && a.diluent.has_value();
    if (judged) {
        line_->setText(q(ostrakel::PT::diluentLine(
            ostrakel::NodeValue::depth(a.depth),
            ostrakel::I18n::decimal(check.ppO2, ostrakel::Digits{2}),
            ostrakel::Units::format(check.endM, ostrakel::UnitQuantity::depth))));
        GuidedUi::tone(line_, check.warn() ? GuidedUi::Tone::orange : GuidedUi::Tone::secondary);
    } else {
        const std::string dash = "\u2014";
        line_->setText(
            q(ostrakel::PT::diluentLine(ostrakel::NodeValue::depth(a.depth), dash, dash)));
        GuidedUi::tone(line_, GuidedUi::Tone::secondary);
    }
    setWarning(endHigh_, judged && check.endHigh(), q(ostrakel::PT::diluentEndHigh()));
    setWarning(ppO2High_, judged && check.ppO2High(),
               pt("ppO₂ дилюента выше 1,6", "Diluent ppO₂ above 1.6"));
    setWarning(hypoxic_, judged && check.hypoxic(),
               pt("Гипоксичный на поверхности", "Hypoxic at the surface"));
    lowTitle_->setText(pt("Низкий SP", "Low SP"));
    highTitle_->setText(pt("Высокий SP", "High SP"));
    showSpRow(low_, a.setpointLow);
    showSpRow(high_, a.setpointHigh);
    const auto spCode =
        Ccr::setpointError(effective(low_, a.setpointLow), effective(high_, a.setpointHigh));
    // A fault that still stands is shown again even when a click put its note away: the step
    // stays refused, and the diver must see why.
    const auto standing = [](FieldNote* note, const QString& text) {
        if (!text.isEmpty() && !note->showing()) {
            note->say({});
        }
        note->say(text);
    };
    if (spError_) {
        standing(spError_, spCode ? q(ostrakel::PT::spError(*spCode)) : QString());
    }
    if (down_ && up_) {
        const auto range = Ccr::switchRange(a.depth);
        down_->setChips(Ccr::descentChipsIn(ostrakel::Units::system()));
        up_->setChips(Ccr::ascentChipsIn(ostrakel::Units::system()));
        down_->setRange(range.lo, range.hi);
        up_->setRange(range.lo, range.hi);
        down_->setValue(a.spDescentDepth);
        up_->setValue(a.spAscentDepth);
        const bool shallow =
            a.spAscentDepth && *a.spAscentDepth > 0 && *a.spAscentDepth < a.lastStop - 1e-9;
        // Deeper than the last stop, the stops from the switch up are planned on the low
        // setpoint: said where the switch is typed, as the result says it. At the last stop the
        // switch is made on leaving it.
        const bool throughStops = Ccr::ascentSwitchPlace(a) == Ccr::SwitchPlace::deeper &&
                                  a.setpointLow && a.setpointHigh &&
                                  *a.setpointLow < *a.setpointHigh - 1e-9 &&
                                  !(a.spDescentDepth && *a.spAscentDepth >= *a.spDescentDepth);
        if (switchNote_) {
            QString note;
            if (shallow) {
                note = q(ostrakel::PT::spNoteShallow(ostrakel::NodeValue::depth(*a.spAscentDepth),
                                                     ostrakel::NodeValue::depth(a.lastStop)));
            } else if (Ccr::ascentSwitchPlace(a) == Ccr::SwitchPlace::atLastStop) {
                // The technical planner and the schedule carry the depth the run switches at.
                note = q(ostrakel::PT::spNoteOnLeaving(
                    ostrakel::NodeValue::depth(a.lastStop),
                    ostrakel::NodeValue::depth(input.settings.ascentSwitchDepth)));
            } else if (throughStops) {
                note = q(ostrakel::PlanCodes::warning(
                    "LowSpStops(" + ostrakel::ProvChange::fmt(*a.setpointLow) + "," +
                        ostrakel::ProvChange::fmt(*a.spAscentDepth) + ")",
                    {}, ostrakel::PlanCodes::isRu()));
            }
            switchNote_->say(note);
        }
        const bool order =
            a.spAscentDepth && a.spDescentDepth && *a.spAscentDepth >= *a.spDescentDepth;
        if (depthError_) {
            standing(depthError_,
                     order ? pt("Переключение на подъёме должно быть мельче, чем на спуске",
                                "The ascent switch must be shallower than the descent switch")
                           : QString());
        }
    }
    using ostrakel::UnitQuantity;
    // A wrapped title never breaks inside its unit ("cu ft").
    const auto unit = [](UnitQuantity quantity) {
        return q(ostrakel::Units::label(quantity)).replace(u' ', QChar(0x00a0)).toStdString();
    };
    const std::string volume = unit(UnitQuantity::gasVolume);
    dilVol_->setTitle(q(ostrakel::I18n::text(21450, volume)));
    o2Vol_->setTitle(q(ostrakel::I18n::text(21451, volume)));
    o2Bar_->setTitle(
        q(ostrakel::I18n::text(21452, ostrakel::Units::label(UnitQuantity::pressure))));
    dilVol_->setValue(a.diluentVolumeL);
    o2Vol_->setValue(a.o2VolumeL);
    o2Bar_->setChips(Ccr::o2BarChipsIn(ostrakel::Units::system()));
    o2Bar_->setValue(a.o2Bar);
    while (auto* item = checks_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(checks_);
    for (const auto& code : Ccr::setpointChecks(a, env)) {
        auto* row = warningRow(warnings_, "plan.dil.check");
        setWarning(row, true,
                   q(ostrakel::PlanCodes::warning(code, {}, ostrakel::PlanCodes::isRu())));
        checks_->addWidget(row);
    }
    keepWarningsRoom();
    const bool missing = !Ccr::missing(a, mode_).empty();
    missing_->setVisible(missing);
    missing_->setText(pt("Ответьте на все вопросы этого шага, чтобы продолжить",
                         "Answer every question of this step to go on"));
}

bool DiluentNode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == warnings_ && event->type() == QEvent::Resize) {
        keepWarningsRoom();
    }
    return QWidget::eventFilter(watched, event);
}

void DiluentNode::keepWarningsRoom() {
    // The room grows to the tallest set of warnings shown at the step's width and never
    // shrinks while the step lives: a warning that goes leaves its room behind.
    const int width = warnings_->width();
    if (width <= 0 || !warnings_->layout()) {
        return;
    }
    const int needed = warnings_->layout()->totalHeightForWidth(width);
    if (needed > keptWarnings_) {
        keptWarnings_ = needed;
        warnings_->setMinimumHeight(keptWarnings_);
    }
}

} // namespace trevanor
