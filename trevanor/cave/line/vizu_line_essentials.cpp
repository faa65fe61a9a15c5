// The guided line flow's essentials on the path step: penetration and turn rule.
#include "trevanor/cave/line/vizu_line_essentials.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/cave/vizu_turn_rule_name.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/guided/vizu_line.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::TurnRule;
using ostrakel::UnitQuantity;
using ostrakel::VizuPlan;
using VizuUx::q;
namespace Line = ostrakel::VizuLine;
namespace Units = ostrakel::Units;

/// The longest line a plan may hold; a longer penetration would make the plan invalid.
constexpr double maxPenetrationM = ostrakel::vizuMaxDistanceM;
/// A typed distance this close to the stored one is no change.
constexpr double sameDistanceM = 1e-6;
/// The grid's columns are never narrower than this.
constexpr int columnWidth = 170;
/// Margins outside and inside the card's rounded background.
constexpr int outerX = 8;
constexpr int outerY = 4;
constexpr int essentialsInner = 10;
constexpr ostrakel::TextId penTooLong{12300};
constexpr ostrakel::TextId swimLabel{12301};

using Catalog::text;

VizuWizardContext::Transform changeCave(std::function<void(VizuPlan&)> change) {
    return [change = std::move(change)](const ostrakel::PlanInput& input) {
        return ostrakel::VizuEdit::update(input, change);
    };
}

} // namespace

VizuLineEssentials::VizuLineEssentials(VizuWizardContext ctx, QWidget* parent)
    : QFrame(parent), ctx_(std::move(ctx)), outer_(new QVBoxLayout(this)) {
    setObjectName("line.essentials");
    outer_->setContentsMargins(outerX + essentialsInner, outerY + essentialsInner,
                               outerX + essentialsInner, outerY + essentialsInner);
    setVisible(false);
    refresh(true);
}

VizuLineEssentials::~VizuLineEssentials() {
    if (penEdit_) {
        penEdit_->removeEventFilter(this);
    }
    // The note lives on the page, which outlives the card.
    delete penNote_.data();
}

void VizuLineEssentials::setContext(VizuWizardContext ctx) {
    ctx_ = std::move(ctx);
    refresh(false);
}

QString VizuLineEssentials::format(double metres) {
    // In the whole units every other output of the plan names the distance in.
    return q(ostrakel::VizuFormat::distanceField(metres));
}

void VizuLineEssentials::edit(const VizuWizardContext::Transform& transform) {
    if (ctx_.edit) {
        ctx_.edit(transform);
    }
}

void VizuLineEssentials::build() {
    // A refused entry stays as typed across a rebuild.
    const QString typed = penEdit_ && penBad_ ? penEdit_->text() : QString();
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    builtLanguage_ = ostrakel::I18n::language();
    builtUnits_ = Units::system();
    penPlaced_ = false;

    auto* heading = new QLabel(q(VizuUxText::text("LINE_ROUTE")), content_);
    heading->setObjectName("line.heading");
    TextStyles::headline(heading);
    column->addWidget(heading);

    auto* gridBox = new QWidget(content_);
    grid_ = new FlowLayout(8, 8, gridBox);
    grid_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(gridBox);

    penBlock_ = new QWidget(gridBox);
    penBlock_->setObjectName("line.penetration.block");
    penBlock_->setMinimumWidth(columnWidth);
    auto* pen = new QVBoxLayout(penBlock_);
    pen->setContentsMargins(0, 0, 0, 0);
    pen->setSpacing(2);
    pen->addWidget(VizuUx::label(
        text(1663) + QStringLiteral(", ") + q(Units::label(UnitQuantity::depth)), penBlock_));
    penEdit_ = new QLineEdit(typed, penBlock_);
    penEdit_->setObjectName("line.penetration");
    penEdit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    penEdit_->setMaximumWidth(140);
    penEdit_->setPlaceholderText(text(1663));
    penEdit_->setAccessibleName(text(1663));
    penEdit_->installEventFilter(this);
    connect(penEdit_, &QLineEdit::returnPressed, this, &VizuLineEssentials::commit);
    pen->addWidget(penEdit_, 0, Qt::AlignLeft);
    // The refusal lies over the page: the depth below and the columns beside stay put.
    delete penNote_.data();
    penNote_ = new FieldNote(penEdit_);
    penNote_->setObjectName("line.penetration.error");
    penRing_ = new FieldRing(penEdit_);
    penRing_->setVisible(false);
    pen->addWidget(VizuUx::label(
        text(1649) + QStringLiteral(", ") + q(Units::label(UnitQuantity::depth)), penBlock_));
    depthEdit_ = new QLineEdit(penBlock_);
    depthEdit_->setObjectName("line.targetDepth");
    depthEdit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    depthEdit_->setMaximumWidth(140);
    depthEdit_->setPlaceholderText(q(ostrakel::VizuPhotoPlan::Text::text("DEPTH_UNSET")));
    depthEdit_->setAccessibleName(text(1649));
    connect(depthEdit_, &QLineEdit::editingFinished, this, &VizuLineEssentials::commitDepth);
    pen->addWidget(depthEdit_, 0, Qt::AlignLeft);
    penBlock_->setVisible(false);

    const VizuPlan plan = ctx_.input.vizu.value_or(VizuPlan{});
    const auto field = [](VizuNumberField::Options options, QWidget* parent) {
        auto* out = new VizuNumberField(std::move(options), parent);
        out->setMinimumWidth(columnWidth);
        return out;
    };
    const auto setter = [this](void (*write)(VizuPlan&, double)) {
        return [this, write](double value) {
            if (!ctx_.edit) {
                return false;
            }
            edit(changeCave([write, value](VizuPlan& cave) { write(cave, value); }));
            return true;
        };
    };
    hold_ = field({.label = text(1670),
                   .value = plan.targetHoldMin,
                   .lower = 0,
                   .upper = 300,
                   .step = 1,
                   .digits = 0,
                   .unit = text(35),
                   .id = QStringLiteral("line.hold"),
                   .onSet = setter([](VizuPlan& p, double v) { p.targetHoldMin = v; })},
                  gridBox);
    // The field adds the unit of its quantity to the label itself.
    swim_ = field({.label = q(ostrakel::I18n::text(swimLabel)),
                   .value = plan.swimSpeedMpm,
                   .lower = 1,
                   .upper = 100,
                   .step = 1,
                   .digits = 0,
                   .quantity = UnitQuantity::speed,
                   .id = QStringLiteral("line.swim"),
                   .onSet = setter([](VizuPlan& p, double v) { p.swimSpeedMpm = v; })},
                  gridBox);
    grid_->addWidget(hold_);
    grid_->addWidget(swim_);

    rules_ = new QWidget(content_);
    rules_->setObjectName("line.rules");
    auto* rulesColumn = new QVBoxLayout(rules_);
    rulesColumn->setContentsMargins(0, 0, 0, 0);
    rulesColumn->setSpacing(4);
    auto* rulesHeading = new QLabel(text(1667), rules_);
    QFont semibold = rulesHeading->font();
    semibold.setWeight(QFont::DemiBold);
    rulesHeading->setFont(semibold);
    rulesColumn->addWidget(rulesHeading);
    auto* chipsBox = new QWidget(rules_);
    auto* chips = new FlowLayout(6, 4, chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(chipsBox);
        VizuTallBordered::apply(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            const TurnRule rule =
                i < int(Line::turnRules.size()) ? Line::turnRules[std::size_t(i)] : extraRule_;
            edit(changeCave([rule](VizuPlan& cave) {
                cave.turnRule = rule;
                if (rule != TurnRule::custom) {
                    cave.turnFraction.reset();
                }
            }));
        });
        chips->addWidget(button);
        ruleButtons_[i] = button;
    }
    rulesColumn->addWidget(chipsBox);
    column->addWidget(rules_);

    auto* note = VizuUx::label(text(1659), content_);
    note->setObjectName("line.note");
    TextStyles::note(note);
    column->addWidget(note);

    auto* jumps = new QWidget(content_);
    auto* jumpColumn = new QVBoxLayout(jumps);
    jumpColumn->setContentsMargins(0, 0, 0, 0);
    jumpSet_ = field({.label = text(2870),
                      .value = plan.jumpSet(),
                      .lower = 0,
                      .upper = 30,
                      .step = 0.5,
                      .digits = 1,
                      .id = QStringLiteral("line.jumpSet"),
                      .onSet = setter([](VizuPlan& p, double v) { p.jumpSetMin = v; })},
                     jumps);
    jumpRemove_ = field({.label = text(2871),
                         .value = plan.jumpRemove(),
                         .lower = 0,
                         .upper = 30,
                         .step = 0.5,
                         .digits = 1,
                         .id = QStringLiteral("line.jumpRemove"),
                         .onSet = setter([](VizuPlan& p, double v) { p.jumpRemoveMin = v; })},
                        jumps);
    jumpColumn->addWidget(jumpSet_);
    jumpColumn->addWidget(jumpRemove_);
    column->addWidget(
        disclosureGroup(text(2815), QStringLiteral("line.more"), jumpsOpen_, jumps, content_));
}

void VizuLineEssentials::refresh(bool appearing) {
    if (!ctx_.input.vizu) {
        setVisible(false);
        return;
    }
    appearing = appearing || isHidden();
    if (!content_ || builtLanguage_ != ostrakel::I18n::language() ||
        builtUnits_ != Units::system()) {
        // A rebuilt field is a new field: it takes the plan's text unless an entry was refused.
        appearing = appearing || !penBad_;
        build();
    }
    const VizuPlan& plan = *ctx_.input.vizu;
    const auto& points = plan.points;
    const std::optional<double> last =
        points.size() >= 2 ? std::optional(points.back().distanceM) : std::nullopt;
    if (appearing) {
        penShown_ = last ? format(*last) : QString();
        penEdit_->setText(penShown_);
    } else if (last != lastDistance_ && last && !penFocus_ && !penBad_) {
        penShown_ = format(*last);
        penEdit_->setText(penShown_);
    }
    lastDistance_ = last;
    if (!depthEdit_->hasFocus() && points.size() >= 2) {
        // An unknown depth stays empty with its hint, never a number that reads as one.
        const auto& target = points.back();
        depthEdit_->setText(target.depthKnown ? q(Units::number(target.depthM, UnitQuantity::depth))
                                              : QString());
    }
    placeGrid(!plan.atlasRoute && points.size() >= 2);
    showRefusal();

    hold_->setValue(plan.targetHoldMin);
    hold_->setEnabled(plan.holdEditable());
    swim_->setValue(plan.swimSpeedMpm);
    jumpSet_->setValue(plan.jumpSet());
    jumpRemove_->setValue(plan.jumpRemove());
    rules_->setVisible(Line::apparatusOf(ctx_.input) != Line::Apparatus::ccr);
    showRules();
    setVisible(true);
}

void VizuLineEssentials::placeGrid(bool withPenetration) {
    if (withPenetration == penPlaced_) {
        return;
    }
    // The flow keeps a gap for a hidden item, so the block leaves the grid instead.
    grid_->removeWidget(hold_);
    grid_->removeWidget(swim_);
    grid_->removeWidget(penBlock_);
    if (withPenetration) {
        grid_->addWidget(penBlock_);
    }
    grid_->addWidget(hold_);
    grid_->addWidget(swim_);
    penBlock_->setVisible(withPenetration);
    penPlaced_ = withPenetration;
}

void VizuLineEssentials::showRules() {
    const TurnRule current = ctx_.input.vizu->turnRule;
    const bool offered = std::ranges::find(Line::turnRules, current) != Line::turnRules.end();
    if (!offered) {
        extraRule_ = current;
    }
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = ruleButtons_[i];
        const bool extra = i >= int(Line::turnRules.size());
        button->setVisible(!extra || !offered);
        const TurnRule rule = extra ? extraRule_ : Line::turnRules[std::size_t(i)];
        const bool chosen = rule == current;
        button->setObjectName(QStringLiteral("line.rule.") +
                              q(std::string(ostrakel::rawValue(rule))));
        button->setText((chosen ? QStringLiteral("✓ ") : QString()) + turnRuleName(rule));
        VizuUx::tint(button, chosen);
        QFont font = button->font();
        font.setBold(chosen);
        button->setFont(font);
    }
}

void VizuLineEssentials::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = VizuUx::secondary();
    fill.setAlphaF(0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(outerX, outerY, -outerX, -outerY), 12, 12);
}

bool VizuLineEssentials::eventFilter(QObject* watched, QEvent* event) {
    if (watched == penEdit_) {
        if (event->type() == QEvent::FocusIn) {
            penFocus_ = true;
        } else if (event->type() == QEvent::FocusOut) {
            penFocus_ = false;
            commit();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void VizuLineEssentials::refuse(bool tooLong) {
    penBad_ = true;
    penTooLong_ = tooLong;
    showRefusal();
}

void VizuLineEssentials::showRefusal() {
    // Rendered afresh, so a language change reaches a standing refusal too.
    if (penNote_) {
        penNote_->say(!penBad_ ? QString()
                      : penTooLong_
                          ? q(ostrakel::I18n::text(
                                penTooLong, Units::format(maxPenetrationM, UnitQuantity::depth, 0)))
                          : q(VizuUxText::text("LINE_PEN_BAD")));
    }
    if (penRing_) {
        penRing_->setVisible(penBad_);
    }
}

void VizuLineEssentials::commit() {
    if (!ctx_.input.vizu || ctx_.input.vizu->points.empty()) {
        return;
    }
    // The shown figure is rounded: leaving the field untouched keeps the distance as it is.
    if (!penBad_ && penEdit_->text() == penShown_) {
        return;
    }
    const auto typed = Line::parsePenetration(penEdit_->text().toStdString());
    if (!typed) {
        refuse(false);
        return;
    }
    const double metres = Units::metricFromDisplay(*typed, UnitQuantity::depth);
    if (!std::isfinite(metres) || metres > maxPenetrationM + sameDistanceM) {
        refuse(true);
        return;
    }
    penBad_ = false;
    showRefusal();
    const ostrakel::VizuPoint& target = ctx_.input.vizu->points.back();
    if (std::abs(metres - target.distanceM) < sameDistanceM) {
        return;
    }
    // The edit lands on the point that was typed for: if the line changed its end meanwhile,
    // the entry is dropped rather than moved onto another point.
    edit([id = target.id, metres](const ostrakel::PlanInput& input) {
        if (!input.vizu || input.vizu->points.empty() || input.vizu->points.back().id != id) {
            return input;
        }
        // A drawn line's distances are its drawing's: the drawing follows, or nothing changes.
        if (ostrakel::VizuFree::isDrawn(*input.vizu)) {
            return ostrakel::VizuPointList::setDrawnPenetration(input, metres).value_or(input);
        }
        return ostrakel::VizuEdit::update(input, [metres](VizuPlan& cave) {
            cave.points = Line::withPenetration(cave.points, metres, std::nullopt);
        });
    });
}

void VizuLineEssentials::commitDepth() {
    if (!depthEdit_->isModified() || !ctx_.input.vizu || ctx_.input.vizu->points.size() < 2) {
        return;
    }
    depthEdit_->setModified(false);
    bool ok = false;
    const double shown = QLocale().toDouble(depthEdit_->text().trimmed(), &ok);
    const double metres = ok ? Units::metricFromDisplay(shown, UnitQuantity::depth) : -1;
    if (!std::isfinite(metres) || metres < 0 || metres > 300) {
        return;
    }
    edit([id = ctx_.input.vizu->points.back().id, metres](const ostrakel::PlanInput& input) {
        if (!input.vizu || input.vizu->points.empty() || input.vizu->points.back().id != id) {
            return input;
        }
        return ostrakel::VizuEdit::update(input, [metres](VizuPlan& cave) {
            auto& target = cave.points.back();
            target.depthM = metres;
            target.depthKnown = true;
            target.depthAssumed = false;
        });
    });
}

} // namespace trevanor
