// The plan form's list of the surveyed cave profiles of the plan's cave site, with the
// community caves of the same site when signed in.
#include "trevanor/cave/profiles/vizu_profiles_section.hpp"

#include "trevanor/cave/profiles/survey_dup_dialog.hpp"
#include "trevanor/cave/profiles/vizu_share_sheet.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/photo/vizu_photo_confirm.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::VizuProfile;
using ostrakel::I18n::text;
using Rebuild::q;
namespace UI = ostrakel::VizuProfileUI;

const QString check = QStringLiteral("\u2713 ");

bool sameProfileId(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

QLabel* caption(const QString& words, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(words, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setWordWrap(true);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

QLabel* strong(const QString& words, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QPushButton* smallButton(const QString& words, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(words, parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    button->setFont(font);
    return button;
}

std::optional<std::filesystem::path> askForSurvey(QWidget* parent) {
    const QString chosen = QFileDialog::getOpenFileName(parent, q(text(1905)));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.toStdString());
}

} // namespace

VizuProfilesSection::VizuProfilesSection(Store& store, QWidget* parent)
    : QGroupBox(parent), store_(store), chooseFile_(askForSurvey) {
    setObjectName("vizuProfiles");
    outer_ = new QVBoxLayout(this);
    connect(&store_, &Store::techChanged, this, &VizuProfilesSection::refresh);
    connect(&store_, &Store::languageChanged, this, &VizuProfilesSection::refresh);
    connect(&store_, &Store::unitsChanged, this, &VizuProfilesSection::refresh);
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::vizuProfiles || field == Store::Field::vizuProfileInUse ||
            field == Store::Field::vizuProfileSelectedId || field == Store::Field::sites ||
            field == Store::Field::syncAccount) {
            refresh();
        }
    });
    refresh();
}

void VizuProfilesSection::loadShared() {
    const auto site = store_.caves().vizuSite();
    const bool signedIn = store_.caves().vizuSignedIn();
    std::optional<std::string> key;
    if (site && signedIn) {
        key = site->id.lowercaseText();
    }
    if (key == sharedKey_ && (shared_ || !key)) {
        return;
    }
    // A new key starts over; an answer for an older key is dropped when it arrives.
    sharedKey_ = key;
    shared_.reset();
    const int generation = ++loadGeneration_;
    if (!key) {
        return;
    }
    QPointer<VizuProfilesSection> self(this);
    store_.caves().sharedCaves(*site, [self, generation](std::vector<ostrakel::SharedVizu> caves) {
        if (!self || self->loadGeneration_ != generation) {
            return;
        }
        self->shared_ = std::move(caves);
        self->refresh();
    });
}

void VizuProfilesSection::refresh() {
    const auto site = store_.caves().vizuSite();
    const bool shows = store_.tech().vizu.has_value() && site.has_value();
    setVisible(shows);
    if (!shows) {
        return;
    }
    setTitle(q(text(1901)));
    loadShared();
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(8);

    auto* headline = strong(q(text(1903)), content_);
    headline->setObjectName("vizuProfiles.headline");
    column->addWidget(headline);

    const auto profiles = UI::forSite(store_.vizuProfiles(), site->id.lowercaseText());
    const auto route = store_.caves().vizuProfileForRoute();
    if (profiles.empty()) {
        column->addWidget(caption(q(text(1902)), content_, "vizuProfiles.empty"));
    }
    for (const auto& profile : profiles) {
        addProfileRow(column, profile, route && sameProfileId(route->id, profile.id));
    }

    auto* buttons = new QHBoxLayout;
    auto* draw = new QPushButton(q(text(1907)), content_);
    draw->setObjectName("vizuProfiles.draw");
    draw->setDefault(true);
    buttons->addWidget(draw);
    connect(draw, &QPushButton::clicked, this, [this] {
        if (const auto current = store_.caves().vizuSite()) {
            if (const auto drawn = store_.caves().drawVizuProfile(*current)) {
                edit(drawn->id);
            }
        }
    });
    auto* importButton = new QPushButton(q(text(1905)), content_);
    importButton->setObjectName("vizuProfiles.import");
    buttons->addWidget(importButton);
    connect(importButton, &QPushButton::clicked, this, &VizuProfilesSection::importSurvey);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(caption(q(text(2290)), content_));
    column->addWidget(caption(q(ostrakel::VizuExtraText::text("SURVEY_MORE")), content_,
                              "vizuProfiles.surveyMore"));

    if (!store_.caves().vizuSignedIn()) {
        return;
    }
    auto* community = strong(q(text(1904)), content_);
    community->setObjectName("vizuProfiles.community");
    column->addWidget(community);
    if (!shared_) {
        auto* loading = new QHBoxLayout;
        auto* spinner = new QProgressBar(content_);
        spinner->setRange(0, 0);
        spinner->setMaximumWidth(40);
        loading->addWidget(spinner);
        loading->addWidget(caption(q(text(1891)), content_, "vizuProfiles.loading"));
        loading->addStretch(1);
        column->addLayout(loading);
        return;
    }
    std::vector<ostrakel::SharedVizu> others;
    std::copy_if(shared_->begin(), shared_->end(), std::back_inserter(others),
                 [](const auto& cave) { return !cave.mine; });
    if (others.empty()) {
        column->addWidget(caption(q(text(1902)), content_, "vizuProfiles.communityEmpty"));
    }
    for (const auto& cave : others) {
        addSharedRow(column, cave);
    }
}

void VizuProfilesSection::addProfileRow(QVBoxLayout* column, const VizuProfile& profile,
                                        bool selected) {
    auto* row = new QWidget(content_);
    row->setObjectName(q("vizuProfiles.row." + profile.id));
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* title = strong((selected ? check : QString()) + q(UI::title(profile)), row);
    title->setObjectName("vizuProfiles.rowTitle");
    stack->addWidget(title);
    stack->addWidget(caption(q(UI::stats(profile)), row));
    if (profile.provenance) {
        stack->addWidget(caption(q(ostrakel::VizuPhotoPlan::provenanceLabel(*profile.provenance)),
                                 row, "vizu.profile.photo"));
    }
    if (const auto source = UI::sourceLine(profile)) {
        stack->addWidget(caption(q(*source), row));
    }
    const bool published = profile.visibility == ostrakel::VizuVisibility::shared;
    if (published) {
        stack->addWidget(caption(
            q(text(1900) + std::string(UI::separator) + UI::licenceName(profile.licence)), row));
    }
    auto* actions = new QWidget(row);
    auto* flow = new FlowLayout(6, 4, actions);
    flow->setContentsMargins(0, 0, 0, 0);
    const std::string id = profile.id;
    auto* use = smallButton(q(text(1976)), q("vizuProfiles.use." + id), actions);
    flow->addWidget(use);
    connect(use, &QPushButton::clicked, this,
            [this, profile] { store_.caves().useVizuProfile(profile); });
    if (profile.source == ostrakel::VizuProfileSource::manual) {
        auto* editButton = smallButton(q(text(1924)), q("vizuProfiles.edit." + id), actions);
        flow->addWidget(editButton);
        connect(editButton, &QPushButton::clicked, this, [this, profile] {
            store_.caves().useVizuProfile(profile);
            edit(profile.id);
        });
    }
    if (published && profile.sharedId) {
        auto* unshare = smallButton(q(text(1918)), q("vizuProfiles.unshare." + id), actions);
        flow->addWidget(unshare);
        connect(unshare, &QPushButton::clicked, this,
                [this, profile] { store_.caves().unshareVizuProfile(profile); });
    } else if (profile.source != ostrakel::VizuProfileSource::shared &&
               store_.caves().vizuSignedIn()) {
        auto* shareButton = smallButton(q(text(1914)), q("vizuProfiles.share." + id), actions);
        flow->addWidget(shareButton);
        connect(shareButton, &QPushButton::clicked, this, [this, id] { share(id); });
    }
    auto* remove = smallButton(q(text(1923)), q("vizuProfiles.delete." + id), actions);
    remove->setStyleSheet("color: #B3261E;");
    flow->addWidget(remove);
    connect(remove, &QPushButton::clicked, this, [this, profile] { confirmDelete(profile); });
    stack->addWidget(actions);
    column->addWidget(row);
}

void VizuProfilesSection::addSharedRow(QVBoxLayout* column, const ostrakel::SharedVizu& cave) {
    auto* row = new QWidget(content_);
    row->setObjectName(q("vizuProfiles.shared." + cave.id));
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    const auto route = store_.caves().vizuProfileForRoute();
    const bool selected = route && route->sharedId && sameProfileId(*route->sharedId, cave.id);
    stack->addWidget(strong(
        (selected ? check : QString()) + q(cave.name.empty() ? cave.siteName : cave.name), row));
    stack->addWidget(caption(q(UI::sharedBy(cave)), row));
    if (cave.provenance) {
        stack->addWidget(
            caption(q(ostrakel::VizuPhotoPlan::provenanceLabel(*cave.provenance)), row));
    }
    stack->addWidget(caption(q(UI::sharedStats(cave)), row));
    auto* actions = new QHBoxLayout;
    const std::string id = cave.id;
    auto* use = smallButton(q(text(1976)), q("vizuProfiles.sharedUse." + id), row);
    actions->addWidget(use);
    connect(use, &QPushButton::clicked, this,
            [this, id] { store_.caves().openSharedVizu(id, false); });
    auto* keep = smallButton(q(text(1977)), q("vizuProfiles.sharedCopy." + id), row);
    actions->addWidget(keep);
    connect(keep, &QPushButton::clicked, this,
            [this, id] { store_.caves().openSharedVizu(id, true); });
    if (reported_.contains(id)) {
        actions->addWidget(caption(q(text(1920)), row, "vizuProfiles.reported"));
    } else {
        auto* report = smallButton(q(text(1919)), q("vizuProfiles.report." + id), row);
        actions->addWidget(report);
        QPointer<VizuProfilesSection> self(this);
        connect(report, &QPushButton::clicked, this, [this, self, id] {
            store_.caves().reportSharedVizu(id, [self, id](bool ok) {
                if (self && ok) {
                    self->reported_.insert(id);
                    self->refresh();
                }
            });
        });
    }
    actions->addStretch(1);
    stack->addLayout(actions);
    column->addWidget(row);
}

void VizuProfilesSection::edit(const std::string& id) {
    editing_ = VizuProfileRef{id};
    auto* sheet = new VizuProfileEditorSheet(store_, id, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] { editing_.reset(); });
    sheet->open();
}

void VizuProfilesSection::share(const std::string& id) {
    sharing_ = VizuProfileRef{id};
    auto* sheet = new VizuShareSheet(store_, id, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] { sharing_.reset(); });
    sheet->open();
}

void VizuProfilesSection::confirmDelete(const VizuProfile& profile) {
    auto* box = new QMessageBox(this);
    box->setObjectName("vizuProfiles.deleteConfirm");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(q(text(1923)));
    box->setText(q(text(1923)));
    box->setInformativeText(q(UI::title(profile)));
    auto* remove = box->addButton(q(text(556)), QMessageBox::DestructiveRole);
    remove->setObjectName("vizuProfiles.deleteConfirm.delete");
    auto* cancel = box->addButton(q(text(579)), QMessageBox::RejectRole);
    cancel->setObjectName("vizuProfiles.deleteConfirm.cancel");
    defaultToSafeAnswer(*box);
    connect(box, &QMessageBox::buttonClicked, this, [this, remove, profile](QAbstractButton* b) {
        if (b == remove) {
            store_.caves().deleteVizuProfile(profile);
        }
    });
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void VizuProfilesSection::importSurvey() {
    const auto file = chooseFile_ ? chooseFile_(this) : std::nullopt;
    if (!file) {
        return;
    }
    importSurveyAsking(store_, *file, store_.caves().vizuSite(), this);
}

} // namespace trevanor
