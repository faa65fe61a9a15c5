// The map source menu and the offline badge.
#include "trevanor/sites/map_source_menu.hpp"

#include "trevanor/controls/safe_question.hpp"

#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/sites/site_maps_model.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {
namespace {

// Lets the user pick the map's source, shows how much offline map data is stored, offers to delete
// it and displays a badge while offline. The stored setting is the only record of the chosen
// source: choose writes it and emits osmChanged, and refresh redraws the button, check marks,
// sizes and badge from the setting, the model and the online flag. Turning the tiles on and
// deleting data each pass through a replaceable question callback first.
QString t(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

constexpr std::string_view osmKey = ostrakel::SiteMaps::osmPreferenceKey;

} // namespace

MapSourceMenu::MapSourceMenu(ostrakel::Settings& defaults,
                             std::shared_ptr<ostrakel::SiteMapsModel> model, QWidget* parent)
    : QWidget(parent), defaults_(defaults), model_(std::move(model)) {
    setObjectName("mapSource");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    button_ = new QToolButton(this);
    button_->setObjectName("mapSource.menu");
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button_->setIcon(QIcon::fromTheme("map"));
    auto* menu = new QMenu(button_);
    menu->setObjectName("mapSource.items");
    menu->addSection(t(1144));
    // An action group is exclusive by default, so checking one source unchecks the other.
    auto* group = new QActionGroup(menu);
    platform_ = menu->addAction(t(1136));
    platform_->setObjectName("mapSource.platform");
    platform_->setCheckable(true);
    tiles_ = menu->addAction(t(1137));
    tiles_->setObjectName("mapSource.osm");
    tiles_->setCheckable(true);
    group->addAction(platform_);
    group->addAction(tiles_);
    menu->addSeparator();
    size_ = menu->addAction(QString());
    size_->setObjectName("mapSource.size");
    // Disabled because the entry only displays the size and has nothing to trigger.
    size_->setEnabled(false);
    clearTiles_ = menu->addAction(t(1142));
    clearTiles_->setObjectName("mapSource.clearTiles");
    clearPictures_ = menu->addAction(t(1143));
    clearPictures_->setObjectName("mapSource.clearPictures");
    button_->setMenu(menu);
    // Sizes can change while the menu is closed, so they are read again each time it opens.
    connect(menu, &QMenu::aboutToShow, this, &MapSourceMenu::refresh);
    connect(platform_, &QAction::triggered, this, [this] { choose(false); });
    connect(tiles_, &QAction::triggered, this, [this] { choose(true); });
    connect(clearTiles_, &QAction::triggered, this, [this] { confirmDelete(16); });
    connect(clearPictures_, &QAction::triggered, this, [this] { confirmDelete(17); });
    column->addWidget(button_, 0, Qt::AlignRight);

    badge_ = new QLabel(this);
    badge_->setObjectName("mapSource.offline");
    badge_->setWordWrap(true);
    badge_->setMaximumWidth(280);
    badge_->setAlignment(Qt::AlignRight);
    badge_->setStyleSheet("QLabel { background: rgba(245, 245, 245, 230); border-radius: 6px; "
                          "padding: 3px 6px; color: #333; }");
    badge_->hide();
    column->addWidget(badge_, 0, Qt::AlignRight);

    askConsent = [this] {
        QMessageBox box(QMessageBox::Question, t(1137), t(1138) + QStringLiteral("\n\n") + t(1145),
                        QMessageBox::NoButton, this);
        box.setObjectName("mapSource.consent");
        auto* yes = box.addButton(t(1137), QMessageBox::AcceptRole);
        box.addButton(t(579), QMessageBox::RejectRole);
        box.exec();
        // Dismissing the box without pressing the consent button compares unequal and counts as a
        // refusal.
        return box.clickedButton() == yes;
    };
    askDelete = [this](int which) {
        QMessageBox box(QMessageBox::Warning, t(1146), t(1146), QMessageBox::NoButton, this);
        box.setObjectName("mapSource.confirmDelete");
        // The button repeats the menu entry's text: 1126 + 16 gives 1142 for the tiles, 1126 + 17
        // gives 1143 for the pictures.
        auto* yes = box.addButton(t(1126 + which), QMessageBox::DestructiveRole);
        box.addButton(t(579), QMessageBox::RejectRole);
        defaultToSafeAnswer(box);
        box.exec();
        return box.clickedButton() == yes;
    };
    // Must come last, since refresh uses the button, the actions and the badge without null
    // checks.
    refresh();
}

bool MapSourceMenu::osm() const {
    // A setting that was never stored reads as off, so the tiles need an explicit choice.
    return defaults_.boolValue(osmKey).value_or(false);
}

void MapSourceMenu::choose(bool on) {
    // Consent is asked only on the change from off to on; picking the tiles again while they are
    // active asks nothing.
    if (on && !osm()) {
        if (!askConsent || !askConsent()) {
            // The click has already checked the tiles action, so a refusal must put the check mark
            // back to the stored source.
            refresh();
            return;
        }
    }
    if (on != osm()) {
        // Stored before the signal goes out, so a slot that calls osm() already reads the new
        // value.
        defaults_.setBool(osmKey, on);
        emit osmChanged(on);
    }
    refresh();
}

void MapSourceMenu::setOnline(bool online) {
    online_ = online;
    refresh();
}

void MapSourceMenu::confirmDelete(int which) {
    // An unset callback counts as a no, so nothing is deleted without an answer. Without a model
    // the question is not even asked.
    if (!model_ || !askDelete || !askDelete(which)) {
        return;
    }
    // Any value other than 16 clears the pictures, so callers must pass only 16 or 17.
    if (which == 16) {
        model_->clearTiles();
    } else {
        model_->clearSnapshots();
    }
    refresh();
}

void MapSourceMenu::refresh() {
    const bool on = osm();
    button_->setText(t(on ? 1137 : 1136));
    // setChecked does not emit triggered, so updating the marks here cannot lead back into choose.
    platform_->setChecked(!on);
    tiles_->setChecked(on);
    const std::int64_t total = model_ ? model_->totalBytes() : 0;
    size_->setText(
        QString::fromStdString(ostrakel::I18n::text(1141, ostrakel::SiteMaps::megabytes(total))));
    clearTiles_->setEnabled(model_ && model_->tileBytes() > 0);
    clearPictures_->setEnabled(model_ && model_->snapshotBytes() > 0);
    badge_->setVisible(!online_);
    badge_->setText(t(on ? 1139 : 1140));
    // The button text and the badge change the space needed, so the widget is resized to its new
    // size hint.
    adjustSize();
}

} // namespace trevanor
