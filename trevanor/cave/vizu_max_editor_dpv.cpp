// The scooter of a cave plan.
#include "trevanor/cave/vizu_max_editor_dpv.hpp"

#include "trevanor/cave/vizu_max_field.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/help/help_info.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/team/vizu_max_edit.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

using ostrakel::UnitQuantity;
using ostrakel::VizuDpv;
using Rebuild::q;
namespace Text = ostrakel::VizuMaxText;

namespace {

constexpr double shareTolerance = 0.000001;
constexpr std::int64_t maxSpares = 6;

using Catalog::text;

QString withSpeed(ostrakel::TextId id) {
    return q(ostrakel::I18n::text(id, ostrakel::Units::label(UnitQuantity::speed)));
}

const VizuDpv* dpvOf(const ostrakel::PlanInput& input) {
    return input.vizu && input.vizu->dpv ? &*input.vizu->dpv : nullptr;
}

} // namespace

VizuDpvEditor::VizuDpvEditor(const ostrakel::PlanInput& input, VizuMaxEditHook edit,
                             QWidget* parent)
    : QWidget(parent), input_(input), edit_(std::move(edit)), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuDpv");
    outer_->setContentsMargins(0, 0, 0, 0);
    shape_ = shapeOf(input_);
    rebuild();
}

std::pair<std::vector<double>, std::size_t> VizuDpvEditor::shareChoices(double stored) {
    std::vector<double> shares{1.0 / 3.0, 0.25, 0.5};
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (std::abs(stored - shares[i]) <= shareTolerance) {
            return {shares, i};
        }
    }
    shares.push_back(stored);
    return {shares, shares.size() - 1};
}

VizuDpvEditor::Shape VizuDpvEditor::shapeOf(const ostrakel::PlanInput& input) {
    Shape shape;
    if (const auto* dpv = dpvOf(input)) {
        shape.dpv = true;
        shape.shares = shareChoices(dpv->batteryShare).first;
    }
    shape.language = ostrakel::I18n::language();
    shape.imperial = ostrakel::Units::isImperial();
    return shape;
}

void VizuDpvEditor::setInput(const ostrakel::PlanInput& input) {
    input_ = input;
    Shape shape = shapeOf(input_);
    if (shape == shape_) {
        for (const auto& update : updaters_) {
            update();
        }
        return;
    }
    shape_ = std::move(shape);
    rebuild();
}

void VizuDpvEditor::set(std::function<void(VizuDpv&)> change) {
    edit_([change = std::move(change)](const ostrakel::PlanInput& plan) {
        if (!plan.vizu || !plan.vizu->dpv) {
            return plan;
        }
        return ostrakel::VizuEdit::update(plan, [&change](ostrakel::VizuPlan& cave) {
            VizuDpv copy = *cave.dpv;
            change(copy);
            if (!copy.validationError()) {
                cave.dpv = copy;
            }
        });
    });
}

void VizuDpvEditor::rebuild() {
    updaters_.clear();
    auto* column = Rebuild::freshContent(this, outer_, content_);
    auto* on = new QCheckBox(text(Text::uiDpvOn), content_);
    on->setObjectName("vizuDpv.on");
    on->setChecked(shape_.dpv);
    connect(on, &QCheckBox::clicked, this, [this](bool checked) {
        edit_([checked](const ostrakel::PlanInput& p) {
            return ostrakel::VizuMaxEdit::setDpv(p, checked);
        });
    });
    column->addWidget(helped(on, "dpv"), 0, Qt::AlignLeft);
    const VizuDpv* dpv = dpvOf(input_);
    if (!dpv) {
        return;
    }

    struct Row {
        const char* stem;
        QString label;
        std::optional<UnitQuantity> quantity;
        int digits;
        bool optional;
        QString placeholder;
        double lower;
        double upper;
        std::function<std::optional<double>(const VizuDpv&)> get;
        std::function<void(VizuDpv&, std::optional<double>)> put;
    };
    const auto number = [](double VizuDpv::*member) {
        return std::pair{
            std::function<std::optional<double>(const VizuDpv&)>(
                [member](const VizuDpv& d) -> std::optional<double> { return d.*member; }),
            std::function<void(VizuDpv&, std::optional<double>)>(
                [member](VizuDpv& d, std::optional<double> v) {
                    if (v) {
                        d.*member = *v;
                    }
                })};
    };
    const auto [speedGet, speedPut] = number(&VizuDpv::speedMpm);
    const auto [burnGet, burnPut] = number(&VizuDpv::burnMin);
    const auto [towGet, towPut] = number(&VizuDpv::towSpeedMpm);
    const auto [towSacGet, towSacPut] = number(&VizuDpv::towSacFactor);
    const auto [swimSacGet, swimSacPut] = number(&VizuDpv::swimSacFactor);
    const std::vector<Row> rows{
        {"vizuDpv.speed",
         withSpeed(Text::uiDpvSpeed),
         UnitQuantity::speed,
         0,
         false,
         {},
         5,
         150,
         speedGet,
         speedPut},
        {"vizuDpv.burn",
         text(Text::uiDpvBurn),
         std::nullopt,
         0,
         false,
         {},
         5,
         1000,
         burnGet,
         burnPut},
        {"vizuDpv.tow",
         withSpeed(Text::uiDpvTow),
         UnitQuantity::speed,
         0,
         false,
         {},
         2,
         150,
         towGet,
         towPut},
        {"vizuDpv.towSac",
         text(Text::uiDpvTowSac),
         std::nullopt,
         1,
         false,
         {},
         0.5,
         4,
         towSacGet,
         towSacPut},
        {"vizuDpv.swim", withSpeed(Text::uiDpvSwim), UnitQuantity::speed, 0, true,
         text(Text::uiLegSpeedAuto), 1, 100, [](const VizuDpv& d) { return d.swimSpeedMpm; },
         [](VizuDpv& d, std::optional<double> v) { d.swimSpeedMpm = v; }},
        {"vizuDpv.swimSac",
         text(Text::uiDpvSwimSac),
         std::nullopt,
         1,
         false,
         {},
         0.5,
         4,
         swimSacGet,
         swimSacPut},
    };
    const auto addRow = [this, column](const Row& row) {
        auto* field = new VizuMaxField(
            {.label = row.label,
             .quantity = row.quantity,
             .digits = row.digits,
             .optional = row.optional,
             .placeholder = row.placeholder,
             .lower = row.lower,
             .upper = row.upper},
            row.get(*dpvOf(input_)),
            [this, put = row.put](std::optional<double> v) {
                set([put, v](VizuDpv& d) { put(d, v); });
            },
            content_);
        field->setStem(QString::fromLatin1(row.stem));
        column->addWidget(field);
        updaters_.push_back([this, field, get = row.get] {
            if (const auto* now = dpvOf(input_)) {
                field->setValue(get(*now));
            }
        });
    };
    addRow(rows[0]);
    addRow(rows[1]);

    auto* shareRow = new QHBoxLayout();
    auto* shareLabel = new QLabel(text(Text::uiDpvShare), content_);
    shareLabel->setWordWrap(true);
    shareRow->addWidget(shareLabel, 1);
    auto* share = new QComboBox(content_);
    share->setObjectName("vizuDpv.share");
    share->setAccessibleName(shareLabel->text());
    for (const double s : shape_.shares) {
        share->addItem(q(ostrakel::VizuMax::shareText(s)), s);
    }
    connect(share, &QComboBox::activated, this, [this, share](int at) {
        const double chosen = share->itemData(at).toDouble();
        set([chosen](VizuDpv& d) { d.batteryShare = chosen; });
    });
    updaters_.push_back([this, share] {
        if (const auto* now = dpvOf(input_)) {
            share->setCurrentIndex(static_cast<int>(shareChoices(now->batteryShare).second));
        }
    });
    shareRow->addWidget(share);
    column->addLayout(shareRow);

    for (std::size_t i = 2; i < rows.size(); ++i) {
        addRow(rows[i]);
    }

    auto* sparesRow = new QHBoxLayout();
    auto* sparesLabel = new QLabel(content_);
    sparesLabel->setObjectName("vizuDpv.spares.label");
    sparesLabel->setWordWrap(true);
    sparesRow->addWidget(sparesLabel, 1);
    auto* fewer = new QToolButton(content_);
    fewer->setObjectName("vizuDpv.spares.minus");
    fewer->setText(QStringLiteral("−"));
    auto* more = new QToolButton(content_);
    more->setObjectName("vizuDpv.spares.plus");
    more->setText(QStringLiteral("+"));
    sparesRow->addWidget(fewer);
    sparesRow->addWidget(more);
    column->addLayout(sparesRow);
    for (auto [button, step] : {std::pair{fewer, -1}, std::pair{more, 1}}) {
        button->setAccessibleName(text(Text::uiDpvSpares));
        connect(button, &QToolButton::clicked, this, [this, step] {
            set([step](VizuDpv& d) {
                const std::int64_t next = d.spares + step;
                if (next >= 0 && next <= maxSpares) {
                    d.spares = next;
                }
            });
        });
    }
    const auto spares = [this, sparesLabel, fewer, more] {
        if (const auto* now = dpvOf(input_)) {
            sparesLabel->setText(text(Text::uiDpvSpares) + QStringLiteral(": ") +
                                 QString::number(now->spares));
            fewer->setEnabled(now->spares > 0);
            more->setEnabled(now->spares < maxSpares);
        }
    };
    updaters_.push_back(spares);
    for (const auto& update : updaters_) {
        update();
    }
}

} // namespace trevanor
