// One station of a cave profile: name, distance, depth, features, the flow of its leg, a side
// branch from it and its removal.
#include "trevanor/cave/profiles/vizu_point_editor.hpp"

#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::VizuFeatureKind;
using ostrakel::VizuProfile;
using Rebuild::q;
namespace UI = ostrakel::VizuProfileUI;
namespace Edit = ostrakel::VizuProfileEdit;

constexpr std::size_t maxStationName = 40;
constexpr std::size_t maxLineName = 40;
constexpr double maxDistanceM = ostrakel::vizuMaxDistanceM;
constexpr double maxDepthM = 300;

QLabel* captionLabel(const QString& words, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

NumField* depthLikeField(const QString& label, double step, double lower, double upper, int width,
                         double value, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.digits = 0;
    options.format.quantity = ostrakel::UnitQuantity::depth;
    options.width = width;
    return new NumField(options, value, parent);
}

QString featureKindName(VizuFeatureKind kind) {
    return q(std::string(ostrakel::rawValue(kind)));
}

void setBad(QLineEdit* edit, bool bad) {
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, bad ? QColor(0xB3, 0x26, 0x1E)
                                     : edit->parentWidget()->palette().color(QPalette::Text));
    edit->setPalette(pal);
}

} // namespace

VizuFeatureChips::VizuFeatureChips(std::vector<VizuFeatureKind> kinds,
                                   const std::vector<ostrakel::VizuFeature>& on,
                                   const QString& stem, QWidget* parent)
    : QWidget(parent) {
    setObjectName(stem);
    auto* flow = new FlowLayout(6, 4, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const VizuFeatureKind kind : kinds) {
        const bool isOn =
            std::any_of(on.begin(), on.end(), [kind](const auto& f) { return f.kind == kind; });
        auto* chip = new ChoiceChip(q(UI::featureName(kind)), isOn, this);
        chip->setObjectName(stem + "." + featureKindName(kind));
        flow->addWidget(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, kind] { emit toggled(kind); });
    }
}

VizuBranchForm::VizuBranchForm(VizuProfile profile, ostrakel::VizuStation station, Add add,
                               QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), station_(std::move(station)),
      add_(std::move(add)) {
    setObjectName("vizuProfile.branch.form");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(q(ostrakel::I18n::text(1931)), this));
    name_ = new QLineEdit(this);
    name_->setObjectName("vizuProfile.branch.name");
    nameRow->addWidget(name_, 1);
    column->addLayout(nameRow);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const std::string cut = ostrakel::firstGraphemes(typed.toStdString(), maxLineName);
        if (q(cut) != typed) {
            name_->setText(q(cut));
        }
    });

    jumpChips_ = new ChoiceChips(
        {{q(ostrakel::I18n::text(1932)), false}, {q(ostrakel::I18n::text(1933)), true}}, false,
        this);
    jumpChips_->setObjectName("vizuProfile.branch.jump");
    jumpChips_->setStem("vizuProfile.branch.jump");
    column->addWidget(jumpChips_);
    jumpField_ = depthLikeField(q(ostrakel::I18n::text(1934)), 1, 1, 200, 56, jumpM_, this);
    jumpField_->setStem("vizuProfile.branch.jumpM");
    column->addWidget(jumpField_);
    connect(jumpChips_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        jump_ = value.toBool();
        refresh();
    });
    connect(jumpField_, &NumField::valueEdited, this, [this](double value) {
        jumpM_ = value;
        jumpField_->setValue(value);
    });

    column->addWidget(captionLabel(q(ostrakel::I18n::text(1936)), this));
    sideChips_ = new ChoiceChips(
        {{q(ostrakel::I18n::text(1812)), static_cast<int>(ostrakel::VizuSide::left)},
         {q(ostrakel::I18n::text(1813)), static_cast<int>(ostrakel::VizuSide::right)}},
        static_cast<int>(ostrakel::VizuSide::right), this);
    sideChips_->setStem("vizuProfile.branch.side");
    column->addWidget(sideChips_);
    connect(sideChips_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        side_ = static_cast<ostrakel::VizuSide>(value.toInt());
        sideChips_->setSelection(value);
    });

    distHolder_ = new QWidget(this);
    distColumn_ = new QVBoxLayout(distHolder_);
    distColumn_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(distHolder_);

    auto* depthRow = new QHBoxLayout;
    depthLabel_ = new QLabel(this);
    depthRow->addWidget(depthLabel_);
    depth_ = new QLineEdit(this);
    depth_->setObjectName("vizuProfile.branch.depth");
    depthRow->addWidget(depth_, 1);
    column->addLayout(depthRow);
    connect(depth_, &QLineEdit::textChanged, this, [this] { refresh(); });

    addButton_ = new QPushButton(q(ostrakel::I18n::text(1930)), this);
    addButton_->setObjectName("vizuProfile.branch.add");
    addButton_->setDefault(true);
    column->addWidget(addButton_, 0, Qt::AlignLeft);
    connect(addButton_, &QPushButton::clicked, this, &VizuBranchForm::addBranch);
    refresh();
}

void VizuBranchForm::setInput(VizuProfile profile, ostrakel::VizuStation station) {
    profile_ = std::move(profile);
    station_ = std::move(station);
    refresh();
}

double VizuBranchForm::here() const {
    return UI::distanceOf(profile_, station_.id);
}

bool VizuBranchForm::depthBad() const {
    const std::string typed = depth_->text().toStdString();
    if (depth_->text().trimmed().isEmpty()) {
        return false;
    }
    const auto parsed = ostrakel::VizuPointList::parseDepth(typed);
    return !parsed || *parsed < 0 || *parsed > maxDepthM;
}

void VizuBranchForm::showEvent(QShowEvent* event) {
    if (!ready_) {
        ready_ = true;
        name_->setText(q(UI::nextLineName(profile_)));
        dist_ = here() + 50;
        depth_->clear();
        refresh();
    }
    QWidget::showEvent(event);
}

void VizuBranchForm::refresh() {
    jumpChips_->setSelection(jump_);
    jumpField_->setVisible(jump_);
    // The end lies beyond the station; far out the range may close, and the upper end wins.
    const double lower = std::min(here() + 1, maxDistanceM);
    if (!distField_ || distLower_ != lower) {
        if (distField_) {
            distField_->deleteLater();
        }
        distLower_ = lower;
        dist_ = std::clamp(dist_, lower, maxDistanceM);
        distField_ = depthLikeField(q(ostrakel::I18n::text(1925)), 10, lower, maxDistanceM, 70,
                                    dist_, distHolder_);
        distField_->setStem("vizuProfile.branch.dist");
        distColumn_->addWidget(distField_);
        connect(distField_, &NumField::valueEdited, this, [this](double value) {
            dist_ = value;
            distField_->setValue(value);
        });
    } else {
        distField_->setValue(dist_);
    }
    depthLabel_->setText(q(ostrakel::I18n::text(2887) + ", " +
                           ostrakel::Units::label(ostrakel::UnitQuantity::depth)));
    const bool bad = depthBad();
    setBad(depth_, bad);
    addButton_->setEnabled(!bad);
}

void VizuBranchForm::addBranch() {
    if (depthBad()) {
        return;
    }
    std::string line = ostrakel::firstGraphemes(name_->text().trimmed().toStdString(), maxLineName);
    if (line.empty()) {
        line = UI::nextLineName(profile_);
    }
    const double jumpLength = jump_ ? jumpM_ : 0;
    const double length = std::max(1.0, dist_ - here() - jumpLength);
    std::optional<double> depth;
    if (!depth_->text().trimmed().isEmpty()) {
        depth = ostrakel::VizuPointList::parseDepth(depth_->text().toStdString());
    }
    add_(Edit::branch(profile_, station_.id, line, side_, length, depth,
                      jump_ ? ostrakel::VizuLegKind::jump : ostrakel::VizuLegKind::line, jumpLength,
                      ""));
}

VizuPointEditor::VizuPointEditor(VizuProfile profile, ostrakel::VizuStation station, Update upd,
                                 UnknownDepthField unknownDepth, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), station_(std::move(station)),
      upd_(std::move(upd)),
      unknownDepth_(
          unknownDepth
              ? std::move(unknownDepth)
              : UnknownDepthField([](double lowerM, double upperM, const QString& name,
                                     std::function<bool(double)> apply, QWidget* host) -> QWidget* {
                    return new VizuUnknownDepthField(lowerM, upperM, name, std::move(apply), host);
                })) {
    setObjectName("vizuProfile.point");
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(q(ostrakel::I18n::text(1927)), this));
    name_ = new QLineEdit(this);
    name_->setObjectName("vizuProfile.name");
    nameRow->addWidget(name_, 1);
    outer_->addLayout(nameRow);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const std::string cut = ostrakel::firstGraphemes(typed.toStdString(), maxStationName);
        if (q(cut) != typed) {
            name_->setText(q(cut));
        }
        auto next = station_;
        next.name = cut;
        upd_(Edit::updateStation(profile_, next));
    });

    holder_ = new QWidget(this);
    holderColumn_ = new QVBoxLayout(holder_);
    holderColumn_->setContentsMargins(0, 0, 0, 0);
    outer_->addWidget(holder_);

    branch_ = new VizuBranchForm(profile_, station_, [this](const VizuProfile& changed) {
        upd_(changed);
        if (auto* toggle = branchGroup_->findChild<QToolButton*>("vizuProfile.branch.toggle")) {
            toggle->setChecked(false);
        }
    });
    branchGroup_ = disclosureGroup(q(ostrakel::I18n::text(1930)), "vizuProfile.branch", branchOpen_,
                                   branch_, this);
    outer_->addWidget(branchGroup_);

    delete_ = new QPushButton(q(ostrakel::I18n::text(1935)), this);
    delete_->setObjectName("vizuProfile.delete");
    delete_->setIcon(QIcon::fromTheme("user-trash"));
    outer_->addWidget(delete_, 0, Qt::AlignLeft);
    connect(delete_, &QPushButton::clicked, this,
            [this] { upd_(Edit::removeStation(profile_, station_.id)); });
    rebuild();
}

void VizuPointEditor::setInput(VizuProfile profile, ostrakel::VizuStation station) {
    profile_ = std::move(profile);
    station_ = std::move(station);
    branch_->setInput(profile_, station_);
    rebuild();
}

void VizuPointEditor::rebuild() {
    name_->setPlaceholderText(q(station_.label()));
    if (name_->text() != q(station_.name)) {
        name_->setText(q(station_.name));
    }
    auto* column = Rebuild::freshContent(holder_, holderColumn_, content_);
    const std::string id = station_.id;

    if (!station_.entrance) {
        auto* distance = depthLikeField(q(ostrakel::I18n::text(1925)), 10, 0, maxDistanceM, 70,
                                        UI::distanceOf(profile_, id), content_);
        distance->setStem("vizuProfile.distance");
        column->addWidget(distance);
        connect(distance, &NumField::valueEdited, this, [this](double value) {
            auto next = station_;
            next.distanceM = value;
            upd_(Edit::updateStation(profile_, next));
        });
    }

    if (station_.depthKnown) {
        auto* row = new QHBoxLayout;
        auto* depth = depthLikeField(q(ostrakel::I18n::text(1926)), 1, 0, maxDepthM, 56,
                                     station_.depthM, content_);
        depth->setStem("vizuProfile.depth");
        row->addWidget(depth);
        connect(depth, &NumField::valueEdited, this,
                [this, id](double value) { upd_(Edit::updateStationDepth(profile_, id, value)); });
        auto* clear = new QPushButton(q(ostrakel::I18n::text(2889)), content_);
        clear->setObjectName(q("vizuProfile.depth.clear." + id));
        row->addWidget(clear, 0, Qt::AlignTop);
        row->addStretch(1);
        connect(clear, &QPushButton::clicked, this,
                [this, id] { upd_(Edit::updateStationDepth(profile_, id, std::nullopt)); });
        column->addLayout(row);
    } else {
        column->addWidget(unknownDepth_(
            0, maxDepthM, q("vizuProfile.depth." + id),
            [this, id](double depth) {
                upd_(Edit::updateStationDepth(profile_, id, depth));
                return true;
            },
            content_));
    }

    auto* features = new QVBoxLayout;
    features->setSpacing(4);
    features->addWidget(captionLabel(q(ostrakel::I18n::text(1928)), content_));
    auto* chips = new VizuFeatureChips(UI::stationFeatures(), station_.features,
                                       "vizuProfile.feature", content_);
    features->addWidget(chips);
    connect(chips, &VizuFeatureChips::toggled, this, [this](VizuFeatureKind kind) {
        auto next = station_;
        next.features = UI::toggle(next.features, kind);
        upd_(Edit::updateStation(profile_, next));
    });
    column->addLayout(features);

    if (const ostrakel::VizuLeg* leg = UI::legOf(profile_, id)) {
        addLegRows(column, *leg);
    }

    delete_->setVisible(!station_.entrance && profile_.stations.size() >= 3);
}

void VizuPointEditor::addLegRows(QVBoxLayout* column, const ostrakel::VizuLeg& leg) {
    const std::string id = station_.id;
    auto* group = new QVBoxLayout;
    group->setSpacing(4);
    group->addWidget(captionLabel(
        q(ostrakel::I18n::text(1941) + " (" + ostrakel::VizuFormat::metres(leg.lengthM) + ")"),
        content_));
    auto* chips = new VizuFeatureChips({VizuFeatureKind::restriction, VizuFeatureKind::sump,
                                        VizuFeatureKind::noMount, VizuFeatureKind::halocline},
                                       leg.features, "vizuProfile.legFeature", content_);
    group->addWidget(chips);
    const auto legFeatures = leg.features;
    connect(chips, &VizuFeatureChips::toggled, this, [this, id, legFeatures](VizuFeatureKind k) {
        upd_(Edit::updateLegFeatures(profile_, id, UI::toggle(legFeatures, k)));
    });

    group->addWidget(captionLabel(q(ostrakel::I18n::text(1937)), content_));
    const UI::Flow flow = UI::flowOf(profile_, id);
    const auto dirValue = [](std::optional<ostrakel::VizuFlowDir> dir) {
        return dir ? QVariant(static_cast<int>(*dir)) : QVariant(-1);
    };
    auto* direction = new ChoiceChips(
        {{q(ostrakel::I18n::text(1940)), -1},
         {q(ostrakel::I18n::text(1938)), static_cast<int>(ostrakel::VizuFlowDir::toFrom)},
         {q(ostrakel::I18n::text(1939)), static_cast<int>(ostrakel::VizuFlowDir::fromTo)}},
        dirValue(flow.direction), content_);
    direction->setObjectName("vizuProfile.flow");
    direction->setStem("vizuProfile.flow");
    group->addWidget(direction);
    connect(direction, &ChoiceChips::selectionWritten, this,
            [this, id, flow](const QVariant& value) {
                const int raw = value.toInt();
                const auto dir =
                    raw < 0 ? std::nullopt : std::optional(static_cast<ostrakel::VizuFlowDir>(raw));
                upd_(UI::withFlow(profile_, id, dir, flow.strength));
            });
    if (flow.direction) {
        std::vector<ChoiceChips::Option> options;
        int index = 0;
        for (const auto& [strength, raw] : ostrakel::RawEnum<ostrakel::VizuFlowStrength>::cases) {
            options.emplace_back(q(ostrakel::I18n::text(1655 + index)), static_cast<int>(strength));
            ++index;
        }
        auto* strength =
            new ChoiceChips(std::move(options), static_cast<int>(flow.strength), content_);
        strength->setObjectName("vizuProfile.strength");
        strength->setStem("vizuProfile.strength");
        group->addWidget(strength);
        connect(strength, &ChoiceChips::selectionWritten, this,
                [this, id, flow](const QVariant& value) {
                    upd_(UI::withFlow(profile_, id, flow.direction,
                                      static_cast<ostrakel::VizuFlowStrength>(value.toInt())));
                });
    }
    column->addLayout(group);
}

} // namespace trevanor
