// Chooses how the dive runs through the cave (out and back, traverse, circuit) and, on a
// surveyed cave, offers its exits.
#include "trevanor/cave/ux/vizu_route_kind_chooser.hpp"

#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::VizuRouteKind;
using VizuUx::q;

VizuRouteKindChooser::VizuRouteKindChooser(PlanInput input,
                                           std::optional<ostrakel::VizuProfile> profile,
                                           VizuUx::Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), profile_(std::move(profile)),
      edit_(std::move(edit)), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    rebuild();
}

void VizuRouteKindChooser::setInput(PlanInput input, std::optional<ostrakel::VizuProfile> profile) {
    input_ = std::move(input);
    if (profile) {
        profile_ = std::move(profile);
    }
    rebuild();
}

std::vector<ostrakel::VizuStation>
VizuRouteKindChooser::exits(const ostrakel::VizuPlan& cave,
                            const std::optional<ostrakel::VizuProfile>& profile) {
    const VizuRouteKind kind = cave.kind();
    if (kind == VizuRouteKind::outAndBack || !cave.nav || !profile ||
        profile->id != cave.nav->profileId) {
        return {};
    }
    if (kind == VizuRouteKind::circuit) {
        if (const auto* station = profile->station(cave.nav->entranceId)) {
            return {*station};
        }
        return {};
    }
    return ostrakel::VizuRoutePlanner::exits(*profile, cave.nav->entranceId);
}

void VizuRouteKindChooser::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(4);
    setVisible(input_.vizu.has_value());
    if (!input_.vizu) {
        return;
    }
    const ostrakel::VizuPlan& cave = *input_.vizu;
    if (cave.atlasRoute) {
        auto* note = VizuUx::label(q(ostrakel::VizuRouteKinds::text("ATLAS_OUT_BACK")), content_);
        note->setObjectName("vizu.routeKind.atlas");
        TextStyles::note(note);
        column->addWidget(note);
        return;
    }
    const VizuRouteKind kind = cave.kind();
    std::vector<ChoiceChips::Option> options;
    for (const VizuRouteKind choice : ostrakel::VizuRouteKinds::choices(cave)) {
        options.emplace_back(q(ostrakel::VizuRouteKinds::name(choice)),
                             QVariant(static_cast<int>(choice)));
    }
    auto* picker = new ChoiceChips(std::move(options), QVariant(static_cast<int>(kind)), content_);
    picker->setObjectName("vizu.routeKind");
    picker->setStem("vizu.routeKind");
    picker->setAccessibleName(q(ostrakel::VizuRouteKinds::text("KIND_HEAD")));
    picker->setMinimumHeight(vizuTallHeight);
    connect(picker, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        const auto chosen = static_cast<VizuRouteKind>(value.toInt());
        if (edit_) {
            edit_([chosen](const PlanInput& input) {
                return ostrakel::VizuEdit::setRouteKind(input, chosen);
            });
        }
    });
    column->addWidget(helped(picker, "route_kind"));

    auto* hint = VizuUx::label(q(ostrakel::VizuRouteKinds::hint(kind)), content_);
    hint->setObjectName("vizu.routeKind.hint");
    TextStyles::note(hint);
    column->addWidget(hint);

    const auto stations = exits(cave, profile_);
    if (stations.empty()) {
        return;
    }
    auto* row = new QWidget(content_);
    auto* flow = new FlowLayout(6, 4, row);
    for (const auto& station : stations) {
        const bool selected = station.id == cave.nav->targetId;
        const QString label = q(ostrakel::VizuRouteKinds::text("SURVEY_EXIT", station.label()));
        auto* button = new QPushButton(label, row);
        button->setObjectName("vizu.routeExit");
        VizuTallBordered::apply(button);
        VizuUx::mark(button, label, selected);
        const auto profile = *profile_;
        const std::string id = station.id;
        connect(button, &QPushButton::clicked, this, [this, profile, id] {
            if (edit_) {
                edit_([profile, id](const PlanInput& input) {
                    return ostrakel::VizuRoutePlanner::rerouteExit(input, profile, id)
                        .value_or(input);
                });
            }
        });
        flow->addWidget(button);
    }
    column->addWidget(row);
}

std::vector<QAbstractButton*> VizuSameAsChips::make(const ostrakel::VizuPlan& vizu,
                                                    std::int64_t index, const VizuUx::Edit& edit,
                                                    QWidget* parent) {
    std::vector<QAbstractButton*> chips;
    const auto count = static_cast<std::int64_t>(vizu.points.size());
    if (!vizu.through() || index < 2 || index >= count) {
        return chips;
    }
    const auto& sameAs = vizu.points[static_cast<std::size_t>(index)].sameAs;
    for (std::int64_t i = 0; i <= index - 2; ++i) {
        const std::string id = vizu.points[static_cast<std::size_t>(i)].id;
        const bool selected =
            sameAs && QString::compare(q(*sameAs), q(id), Qt::CaseInsensitive) == 0;
        const QString label = q(ostrakel::VizuRouteKinds::text("SAME_AS", vizu.pointName(i)));
        auto* chip = new QPushButton(label, parent);
        chip->setObjectName("vizu.menu.sameAs");
        VizuTallBordered::apply(chip);
        VizuUx::mark(chip, label, selected);
        QObject::connect(chip, &QPushButton::clicked, chip, [edit, index, id, selected] {
            if (!edit) {
                return;
            }
            const std::optional<std::string> link =
                selected ? std::nullopt : std::optional<std::string>(id);
            edit([index, link](const PlanInput& input) {
                return ostrakel::VizuEdit::setSameAs(input, index, link);
            });
        });
        chips.push_back(chip);
    }
    return chips;
}

} // namespace trevanor
