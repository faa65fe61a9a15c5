// The cave wizard's first step: the plan's name, the cave mode and, for a cave plan, where the
// dive takes place and how its route is found.
#include "trevanor/cave/wizard/vizu_cave_step.hpp"

#include "trevanor/atlas/vizu_atlas_map_host.hpp"
#include "trevanor/atlas/vizu_route_source_section.hpp"
#include "trevanor/cards/vizu_card_browser.hpp"
#include "trevanor/cave/photo/photo_plan_handover.hpp"
#include "trevanor/cave/place/vizu_place_section.hpp"
#include "trevanor/cave/profiles/vizu_go_section.hpp"
#include "trevanor/cave/profiles/vizu_profiles_section.hpp"
#include "trevanor/cave/vizu_mode_section.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/cave/wizard/vizu_entry_section.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_atlas.hpp"

#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace trevanor {

using Rebuild::q;

namespace {

constexpr ostrakel::TextId nameText{427};
constexpr ostrakel::TextId moreText{2815};

QGroupBox* group(const char* id, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(id));
    new QVBoxLayout(box);
    return box;
}

/// Keeps a section's frame shown exactly while the section shows itself, so a section that
/// hides itself leaves no empty frame.
class FrameFollows : public QObject {
public:
    FrameFollows(QWidget* frame, QWidget* section) : QObject(frame), frame_(frame) {
        section->installEventFilter(this);
        frame_->setVisible(!section->isHidden());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent) {
            frame_->setVisible(true);
        } else if (event->type() == QEvent::HideToParent) {
            frame_->setVisible(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* frame_;
};

/// A framed section whose frame follows the section's own visibility.
QGroupBox* framed(const char* id, QWidget* section, QWidget* parent) {
    auto* box = group(id, parent);
    section->setParent(box);
    box->layout()->addWidget(section);
    new FrameFollows(box, section);
    return box;
}

} // namespace

VizuCaveStep::VizuCaveStep(Store& store, VizuBoardUI& ui, VizuPageCallbacks callbacks,
                           std::function<void()> openPath, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent), store_(store),
      openPath_(std::move(openPath)), column_(new QVBoxLayout(this)), nameTitle_(new QLabel(this)),
      name_(new QLineEdit(this)) {
    setObjectName("vizu.caveStep");
    column_->setContentsMargins(12, 8, 12, 12);

    auto* nameBox = group("vizu.caveStep.name", this);
    nameTitle_->setObjectName("vizu.name.title");
    name_->setObjectName("vizu.name");
    nameBox->layout()->addWidget(nameTitle_);
    nameBox->layout()->addWidget(name_);
    // Typing renames the current plan directly; a name is no step of the cave history.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        ostrakel::PlanInput plan = store_.tech();
        plan.name = typed.toStdString();
        store_.setTech(std::move(plan));
    });
    column_->addWidget(nameBox);

    column_->addWidget(framed("vizu.caveStep.mode", new VizuModeSection(store_), this));
    column_->addStretch(1);

    connect(&store_, &Store::languageChanged, this, [this] {
        retitle();
        if (sourceInput_) {
            const ostrakel::PlanInput input = *sourceInput_;
            rebuildSource(input);
        }
    });
    retitle();
}

void VizuCaveStep::setState(const VizuPageState& state) {
    // A generated name follows the language and units of the moment; a typed one reads as typed.
    const QString name = q(ostrakel::PlanCodes::shownName(state.ctx.input));
    // Setting the same text back would move the cursor of a diver typing.
    if (name_->text() != name) {
        name_->setText(name);
    }
    const bool cave = state.ctx.input.vizu.has_value();
    if (cave && !caveBox_) {
        buildCaveSections(state.ctx);
    }
    if (caveBox_) {
        caveBox_->setVisible(cave);
    }
    if (entry_) {
        entry_->setContext(state.ctx);
    }
    if (sourceFrame_ && (!sourceInput_ || *sourceInput_ != state.ctx.input)) {
        rebuildSource(state.ctx.input);
    }
}

void VizuCaveStep::rebuildSource(const ostrakel::PlanInput& input) {
    if (!sourceFrame_) {
        return;
    }
    // Deleted later: the section's own atlas sheet may be the caller, applying a route.
    if (source_) {
        TabChain::leaving(source_);
        source_->hide();
        source_->deleteLater();
    }
    sourceInput_ = input;
    source_ = new VizuRouteSourceSection(
        input, vizuAtlasMapHost(store_.dir(), photoPlanWizardMaker(store_)),
        [this](const ostrakel::VizuAtlasRoute& route) {
            return store_.atlas().applyAtlasRouteToCurrent(route);
        },
        [this] { store_.atlas().detachAtlasRoute(); }, store_.defaults(), sourceFrame_);
    sourceFrame_->layout()->addWidget(source_);
    // Made after the rest of the step: the keys reach it where it stands.
    TabChain::placeSoon(source_);
}

void VizuCaveStep::buildCaveSections(const VizuWizardContext& ctx) {
    caveBox_ = new QWidget(this);
    caveBox_->setObjectName("vizu.caveStep.cave");
    auto* column = new QVBoxLayout(caveBox_);
    column->setContentsMargins(0, 0, 0, 0);

    // Made inside the step's window: a sheet the section opens at once stands over that window.
    auto* place = new VizuPlaceSection(store_, caveBox_);
    place->setOpenCards([this](const std::optional<ostrakel::DiveSite>& site) {
        VizuCardBrowser::present(store_, site, this);
    });
    column->addWidget(framed("vizu.caveStep.place", place, caveBox_));
    const auto openPath = openPath_;
    entry_ = new VizuEntrySection(ctx, [openPath] {
        if (openPath) {
            openPath();
        }
    });
    column->addWidget(framed("vizu.caveStep.entry", entry_, caveBox_));
    sourceFrame_ = new QWidget(caveBox_);
    sourceFrame_->setObjectName("vizu.caveStep.source");
    new QVBoxLayout(sourceFrame_);
    sourceFrame_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sourceFrame_);
    rebuildSource(ctx.input);

    auto* moreRow = group("vizu.caveStep.moreRow", caveBox_);
    moreButton_ = new QPushButton(moreRow);
    moreButton_->setObjectName("vizu.more");
    moreButton_->setFlat(true);
    moreButton_->setStyleSheet(QStringLiteral("text-align: left;"));
    connect(moreButton_, &QPushButton::clicked, this, [this] { setMore(!more_); });
    moreRow->layout()->addWidget(moreButton_);
    column->addWidget(moreRow);

    column_->insertWidget(column_->count() - 1, caveBox_);
    retitle();
}

void VizuCaveStep::setMore(bool more) {
    more_ = more;
    if (more_ && !moreBox_ && caveBox_) {
        moreBox_ = new QWidget(caveBox_);
        moreBox_->setObjectName("vizu.caveStep.more");
        auto* column = new QVBoxLayout(moreBox_);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(
            framed("vizu.caveStep.profiles", new VizuProfilesSection(store_), moreBox_));
        column->addWidget(framed("vizu.caveStep.go", new VizuGoSection(store_), moreBox_));
        column->addWidget(
            framed("vizu.caveStep.route", new VizuRouteSection(store_, false), moreBox_));
        caveBox_->layout()->addWidget(moreBox_);
    }
    if (moreBox_) {
        moreBox_->setVisible(more_);
    }
    retitle();
}

void VizuCaveStep::retitle() {
    nameTitle_->setText(q(ostrakel::I18n::text(nameText)));
    name_->setPlaceholderText(nameTitle_->text());
    if (moreButton_) {
        moreButton_->setText((more_ ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) +
                             q(ostrakel::I18n::text(moreText)));
    }
}

} // namespace trevanor
