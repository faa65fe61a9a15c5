// Under a cylinder of a cave plan: whether it is a stage, where it is dropped, its custom share
// and when it is breathed.
#include "trevanor/cave/vizu_stage_controls.hpp"

#include "trevanor/cave/vizu_update.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::UnitQuantity;
using ostrakel::VizuPlan;
using ostrakel::VizuStage;
using Rebuild::q;

namespace {

using Catalog::text;

bool sameText(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

VizuStage* stageOf(VizuPlan& plan, const std::string& id) {
    const auto found = std::find_if(plan.stages.begin(), plan.stages.end(),
                                    [&](const VizuStage& s) { return sameText(s.cylinderId, id); });
    return found == plan.stages.end() ? nullptr : &*found;
}

QString pointEntry(const VizuPlan& plan, std::ptrdiff_t i) {
    const std::string name = plan.pointName(i);
    const std::string distance =
        ostrakel::VizuFormat::metres(plan.points[static_cast<std::size_t>(i)].distanceM);
    if (i == 0 || name == distance) {
        return q(name);
    }
    return q(name + " · " + distance);
}

} // namespace

VizuStageControls::VizuStageControls(Store& store, int index, QWidget* parent)
    : QWidget(parent), store_(store), index_(index), outer_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("cyl.%1.stage").arg(index));
    outer_->setContentsMargins(4, 0, 0, 0);
    const auto& plan = store_.tech();
    if (index >= 0 && static_cast<std::size_t>(index) < plan.cylinders.size()) {
        planId_ = plan.id;
        cylinderId_ = plan.cylinders[static_cast<std::size_t>(index)].id;
        idText_ = cylinderId_->lowercaseText();
    }
    connect(&store_, &Store::techChanged, this, &VizuStageControls::rebuild);
    connect(&store_, &Store::languageChanged, this, &VizuStageControls::rebuild);
    connect(&store_, &Store::unitsChanged, this, &VizuStageControls::rebuild);
    rebuild();
}

bool VizuStageControls::current() const {
    const auto& plan = store_.tech();
    return planId_ && plan.id == *planId_ && plan.vizu &&
           std::any_of(plan.cylinders.begin(), plan.cylinders.end(),
                       [&](const ostrakel::Cylinder& c) { return c.id == *cylinderId_; });
}

void VizuStageControls::setStage(bool isStage, const std::optional<std::string>& dropPointId) {
    if (current()) {
        store_.setTech(ostrakel::VizuEdit::setStage(store_.tech(), idText_, isStage, dropPointId));
    }
}

void VizuStageControls::update(const std::function<void(VizuStage&)>& body) {
    if (!current()) {
        return;
    }
    const std::string id = idText_;
    updateVizu(store_, [&](VizuPlan& plan) {
        if (VizuStage* stage = stageOf(plan, id)) {
            body(*stage);
        }
    });
}

void VizuStageControls::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(4);
    const auto& input = store_.tech();
    if (!input.vizu || index_ < 0 || static_cast<std::size_t>(index_) >= input.cylinders.size() ||
        !cylinderId_ || input.cylinders[static_cast<std::size_t>(index_)].id != *cylinderId_) {
        return;
    }
    VizuPlan plan = *input.vizu;
    const VizuStage* stage = stageOf(plan, idText_);
    const QString stem = objectName();

    auto* first = new QHBoxLayout;
    auto* toggle = new QCheckBox(text(1664), content_);
    toggle->setObjectName(stem + ".toggle");
    toggle->setChecked(stage != nullptr);
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            setStage(false, std::nullopt);
            return;
        }
        const auto& points =
            store_.tech().vizu ? store_.tech().vizu->points : std::vector<ostrakel::VizuPoint>{};
        // On a line of entry and target alone there is nowhere to leave it: it is carried.
        setStage(true, points.size() >= 3 ? std::optional(points[1].id) : std::nullopt);
    });
    first->addWidget(toggle);
    if (stage) {
        first->addSpacing(8);
        auto* label = new QLabel(text(1665), content_);
        first->addWidget(label);
        auto* drop = new QComboBox(content_);
        drop->setObjectName(stem + ".drop");
        drop->setAccessibleName(text(1665));
        for (std::size_t i = 0; i < plan.points.size(); ++i) {
            drop->addItem(pointEntry(plan, static_cast<std::ptrdiff_t>(i)), q(plan.points[i].id));
        }
        drop->addItem(text(1720), QString());
        const auto at = plan.pointIndex(stage->dropPointId);
        drop->setCurrentIndex(at < 0 ? drop->count() - 1 : static_cast<int>(at));
        connect(drop, &QComboBox::activated, this, [this, drop](int choice) {
            const QString id = drop->itemData(choice).toString();
            setStage(true, id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
        });
        first->addWidget(drop);
    }
    first->addStretch(1);
    column->addLayout(first);

    if (!stage || input.settings.mode == ostrakel::BreathingMode::ccr) {
        return;
    }
    if (plan.pointIndex(stage->dropPointId) == 0) {
        const double depth = plan.points.front().depthM;
        auto* exit =
            new QLabel(q(ostrakel::VizuAtlasRoutes::text(
                           "STAGE_AT_EXIT", ostrakel::Units::format(depth, UnitQuantity::depth))),
                       content_);
        exit->setObjectName(stem + ".atExit");
        exit->setWordWrap(true);
        TextStyles::caption(exit);
        column->addWidget(exit);
        return;
    }
    auto* share = new QLabel(
        q(ostrakel::I18n::text(1666, ostrakel::VizuFormat::shareName(plan, *stage))), content_);
    share->setObjectName(stem + ".share");
    share->setWordWrap(true);
    TextStyles::caption(share);
    column->addWidget(share);
    if (stage->rule.value_or(plan.stageRule) == ostrakel::StageRule::custom) {
        NumField::Options options;
        options.label = text(1737);
        options.format.step = 1;
        options.format.lower = 10;
        options.format.upper = 50;
        options.format.digits = 0;
        options.width = 48;
        auto* percent = new NumField(std::move(options),
                                     stage->dropFraction.value_or(1.0 / 3.0) * 100, content_);
        percent->setStem(stem + ".percent");
        connect(percent, &NumField::valueEdited, this, [this](double value) {
            update([value](VizuStage& s) { s.dropFraction = std::clamp(value / 100, 0.1, 0.5); });
        });
        column->addWidget(percent, 0, Qt::AlignLeft);
    }
    auto* breathing = new QHBoxLayout;
    const auto addBreathe = [&](int label, const char* name, bool value, bool VizuStage::*field) {
        auto* box = new QCheckBox(text(label), content_);
        box->setObjectName(stem + "." + QString::fromLatin1(name));
        box->setChecked(value);
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool on) { update([&](VizuStage& s) { s.*field = on; }); });
        breathing->addWidget(box);
    };
    addBreathe(1721, "breatheIn", stage->breatheIn, &VizuStage::breatheIn);
    addBreathe(1722, "breatheOut", stage->breatheOut, &VizuStage::breatheOut);
    breathing->addStretch(1);
    column->addLayout(breathing);
}

} // namespace trevanor
