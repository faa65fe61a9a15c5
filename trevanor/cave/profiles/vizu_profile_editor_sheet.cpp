// The sheet that edits one own cave profile: its name and its stations line by line.
#include "trevanor/cave/profiles/vizu_profile_editor_sheet.hpp"

#include "trevanor/cave/profiles/vizu_point_editor.hpp"
#include "trevanor/cave/profiles/vizu_profile_canvas.hpp"
#include "trevanor/controls/fit_scroll_area.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/sheet_fit.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"

#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using ostrakel::VizuProfile;
using Rebuild::q;
namespace UI = ostrakel::VizuProfileUI;

constexpr std::size_t maxProfileName = 120;
constexpr int stationRole = Qt::UserRole + 1;
const QString house = QStringLiteral("\u2302 ");

bool sameId(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

} // namespace

VizuProfileEditorSheet::VizuProfileEditorSheet(Store& store, std::string profileId, QWidget* parent)
    : QDialog(parent), store_(store), profileId_(std::move(profileId)) {
    setObjectName("vizuProfile.editor");
    setWindowTitle(q(ostrakel::I18n::text(1924)));
    // Fitted to the room its window leaves, measured again as that room changes.
    new SheetFitter(this, {780, 780, 560, 560});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    auto* title = new QLabel(q(ostrakel::I18n::text(1924)), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    auto* done = new QPushButton(q(ostrakel::I18n::text(420)), this);
    done->setObjectName("vizuProfile.done");
    done->setDefault(true);
    done->setAutoDefault(true);
    header->addWidget(done);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* split = new QSplitter(Qt::Horizontal, this);
    body_ = split;
    list_ = new QListWidget(split);
    list_->setObjectName("vizuProfile.stations");
    list_->setMinimumWidth(280);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item || !item->data(stationRole).isValid()) {
            return;
        }
        choose(item->data(stationRole).toString().toStdString());
    });

    auto* form = new QWidget;
    auto* formColumn = new QVBoxLayout(form);
    name_ = new QLineEdit(form);
    name_->setObjectName("vizuProfile.profileName");
    name_->setPlaceholderText(q(ostrakel::I18n::text(1927)));
    formColumn->addWidget(name_);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        auto profile = edited();
        if (!profile) {
            return;
        }
        profile->name = ostrakel::firstGraphemes(typed.toStdString(), maxProfileName);
        profile->updatedAt = ostrakel::vizuNowMs();
        if (q(profile->name) != typed) {
            name_->setText(q(profile->name));
        }
        save(*profile);
    });
    stats_ = new QLabel(form);
    stats_->setObjectName("vizuProfile.stats");
    QFont captionFont = stats_->font();
    captionFont.setPointSizeF(captionFont.pointSizeF() * 0.85);
    stats_->setFont(captionFont);
    stats_->setForegroundRole(QPalette::PlaceholderText);
    formColumn->addWidget(stats_);
    errorLabel_ = new QLabel(form);
    errorLabel_->setObjectName("vizuProfile.error");
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet("color: #B3261E;");
    formColumn->addWidget(errorLabel_);
    canvas_ = new VizuProfileCanvas(200, form);
    formColumn->addWidget(canvas_);
    connect(canvas_, &VizuProfileCanvas::stationTapped, this,
            [this](const QString& id) { choose(id.toStdString()); });

    pointBox_ = new QWidget(form);
    pointBox_->setObjectName("vizuProfile.pointSection");
    pointColumn_ = new QVBoxLayout(pointBox_);
    pointColumn_->setContentsMargins(0, 8, 0, 0);
    pointTitle_ = new QLabel(pointBox_);
    pointTitle_->setObjectName("vizuProfile.pointTitle");
    QFont semibold = pointTitle_->font();
    semibold.setWeight(QFont::DemiBold);
    pointTitle_->setFont(semibold);
    pointColumn_->addWidget(pointTitle_);
    formColumn->addWidget(pointBox_);
    formColumn->addStretch(1);
    // Scrolls rather than squeezes the station editor when the sheet is short.
    auto* scroll = new FitScrollArea(form, 4, split);
    scroll->setMinimumWidth(420);
    split->addWidget(list_);
    split->addWidget(scroll);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({320, 460});
    column->addWidget(split, 1);

    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::vizuProfiles || field == Store::Field::vizuProfileInUse) {
            refresh();
        }
    });
    refresh();
}

std::optional<VizuProfile> VizuProfileEditorSheet::edited() const {
    for (const auto& profile : store_.vizuProfiles()) {
        if (sameId(profile.id, profileId_)) {
            return profile;
        }
    }
    const auto& inUse = store_.caves().vizuProfileInUse();
    if (inUse && sameId(inUse->id, profileId_)) {
        return inUse;
    }
    return std::nullopt;
}

void VizuProfileEditorSheet::choose(std::optional<std::string> stationId) {
    open_ = std::move(stationId);
    refresh();
}

void VizuProfileEditorSheet::save(const VizuProfile& profile) {
    if (auto message = profile.validationError()) {
        error_ = std::move(message);
        refresh();
        return;
    }
    error_.reset();
    store_.caves().upsertVizuProfile(profile);
    refresh();
}

void VizuProfileEditorSheet::refresh() {
    const auto profile = edited();
    body_->setVisible(profile.has_value());
    if (!profile) {
        return;
    }
    if (name_->text() != q(profile->name)) {
        name_->setText(q(profile->name));
    }
    stats_->setText(q(UI::stats(*profile)));
    errorLabel_->setText(error_ ? q(*error_) : QString());
    errorLabel_->setVisible(error_.has_value());
    VizuProfileCanvas::Input input;
    input.profile = VizuProfileCanvas::share(*profile);
    input.selected = open_;
    canvas_->setInput(std::move(input));
    fillList(*profile);
    showPoint(*profile);
}

void VizuProfileEditorSheet::fillList(const VizuProfile& profile) {
    const QSignalBlocker blocker(list_);
    list_->clear();
    QFont bold = list_->font();
    bold.setWeight(QFont::DemiBold);
    for (const auto& group : UI::groups(profile)) {
        auto* header = new QListWidgetItem(
            q(ostrakel::I18n::text(1931) + ": " + UI::lineName(group.line)), list_);
        header->setFlags(Qt::ItemIsEnabled);
        header->setFont(bold);
        for (const auto& station : group.stations) {
            auto* row = new QListWidgetItem(
                (station.entrance ? house : QString()) + q(UI::summary(profile, station)), list_);
            row->setData(stationRole, q(station.id));
            if (open_ && *open_ == station.id) {
                list_->setCurrentItem(row);
            }
        }
        auto* addItem = new QListWidgetItem(list_);
        addItem->setFlags(Qt::ItemIsEnabled);
        auto* add = new QPushButton(QStringLiteral("+ ") + q(ostrakel::I18n::text(1929)), list_);
        add->setObjectName(q("vizuProfile.addPoint." + group.line));
        add->setFlat(true);
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet("text-align: left; color: palette(link);");
        addItem->setSizeHint(add->sizeHint());
        list_->setItemWidget(addItem, add);
        const std::string line = group.line;
        // Queued: the save refills the list, which removes the button that was pressed.
        connect(
            add, &QPushButton::clicked, this,
            [this, line] {
                if (const auto current = edited()) {
                    save(UI::addPointAtEnd(*current, line));
                }
            },
            Qt::QueuedConnection);
    }
    if (!open_) {
        list_->setCurrentItem(nullptr);
    }
}

void VizuProfileEditorSheet::showPoint(const VizuProfile& profile) {
    const ostrakel::VizuStation* station = profile.station(open_);
    pointBox_->setVisible(station != nullptr);
    if (!station) {
        if (point_) {
            point_->deleteLater();
            point_ = nullptr;
        }
        return;
    }
    pointTitle_->setText((station->entrance ? house : QString()) + q(station->label()));
    if (point_ && point_->stationId() == station->id) {
        point_->setInput(profile, *station);
        return;
    }
    if (point_) {
        point_->deleteLater();
    }
    point_ = new VizuPointEditor(
        profile, *station, [this](const VizuProfile& changed) { save(changed); }, {}, pointBox_);
    pointColumn_->addWidget(point_);
}

} // namespace trevanor
