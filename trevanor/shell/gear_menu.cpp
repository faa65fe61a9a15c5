// The gear menu of the More page: settings, language, update check and about.
#include "trevanor/shell/gear_menu.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"

#include "trevanor/controls/app_links.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/sync/app_update.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>

namespace trevanor {

namespace nav = ostrakel::FourSectionNav;

namespace {} // namespace

// Every label is read in the language current at construction, so a new language shows only in a
// button built anew. `go` is called without a check and must hold a callable, as both Settings and
// About lead through it.
GearMenuButton::GearMenuButton(Store& store, std::function<void(AppSection)> go, bool isolated,
                               QWidget* parent)
    : QToolButton(parent), store_(store), go_(std::move(go)), isolated_(isolated) {
    const auto language = store_.kits().language();
    using ostrakel::ProvL10n::s;
    setObjectName(QStringLiteral("nav.gear"));
    setIcon(symbolIcon("preferences-system"));
    setText(QStringLiteral("⚙"));
    setAccessibleName(q(nav::text("fsGearAria", language)));
    setToolTip(accessibleName());
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gear.menu"));
    auto* settings =
        menu->addAction(symbolIcon("preferences-system"), q(s("Настройки", "Settings", language)));
    settings->setObjectName(QStringLiteral("gear.settings"));
    connect(settings, &QAction::triggered, this, [this] { go_(AppSection::settings); });
    auto* languages = menu->addMenu(q(s("Язык", "Language", language)));
    languages->setObjectName(QStringLiteral("gear.language"));
    // An action group is exclusive by default, so checking one language unchecks the previous one.
    // If the store's language is not in the list, the menu opens with none checked.
    auto* choices = new QActionGroup(languages);
    for (const auto& entry : ostrakel::I18n::languages) {
        auto* action = languages->addAction(q(entry.name));
        action->setObjectName(QStringLiteral("gear.language.") + q(entry.code));
        action->setCheckable(true);
        action->setChecked(entry.code == language);
        choices->addAction(action);
        // The handler outlives this pass of the loop, so it keeps its own copy of the code rather
        // than a reference to `entry`.
        const std::string code(entry.code);
        connect(action, &QAction::triggered, this,
                [this, code] { store_.kits().changeLanguage(code); });
    }
    auto* update =
        menu->addAction(symbolIcon("view-refresh"), q(nav::text("fsUpdateCheck", language)));
    update->setObjectName(QStringLiteral("gear.update"));
    connect(update, &QAction::triggered, this, &GearMenuButton::checkUpdate);
    auto* about = menu->addAction(symbolIcon("help-about"), q(s("О программе", "About", language)));
    about->setObjectName(QStringLiteral("gear.about"));
    connect(about, &QAction::triggered, this, [this] { go_(AppSection::about); });
    setMenu(menu);
}

// Keeps no state and chooses between three texts. No answer gives the failure text, whatever is
// installed. If `isNewer` accepts 1.5 over an installed 1.4, the text names 1.5; otherwise, equal
// or older, it names the installed 1.4.
std::string GearMenuButton::updateNote(const std::optional<std::string>& latest,
                                       const std::string& installed, std::string_view language) {
    if (!latest) {
        return nav::text("fsUpdateFail", language);
    }
    if (ostrakel::AppUpdate::isNewer(*latest, installed)) {
        return nav::text("fsUpdateAvailable", *latest, language);
    }
    return nav::text("fsUpdateLatest", installed, language);
}

// The request runs on the work pool so that the window stays responsive, and the answer comes back
// to the GUI thread for `showUpdate`. The worker gets copies of the address and the flag, so it
// reads nothing from the button, which may be destroyed meanwhile.
void GearMenuButton::checkUpdate() {
    const std::string address(ostrakel::AppUpdate::listingAddress());
    const bool isolated = isolated_;
    QPointer<GearMenuButton> self(this);
    workPool().start([self, address, isolated] {
        std::optional<std::string> latest;
        // With no address or in isolated mode no client is created; `latest` stays empty and the
        // prompt shows the failure text.
        if (!address.empty() && !isolated) {
            ostrakel::CurlHttpClient http;
            latest = ostrakel::AppUpdate::latestVersion(http, address, false, isolated);
        }
        // The application object is the context, as the button may be gone by now. `self` is
        // tested only here, on the thread that destroys widgets: a test on the worker could pass
        // just before the deletion.
        QMetaObject::invokeMethod(
            qApp,
            [self, latest] {
                if (self) {
                    self->showUpdate(latest);
                }
            },
            Qt::QueuedConnection);
    });
}

void GearMenuButton::showUpdate(const std::optional<std::string>& latest) {
    const auto language = store_.kits().language();
    const auto note = updateNote(latest, ostrakel::AppUpdate::installedVersion(), language);
    // An answer that comes while a prompt is up only replaces its text, so repeated checks do not
    // stack boxes. The pointer clears itself once the closed box is deleted.
    if (prompt_) {
        prompt_->setText(q(note));
        return;
    }
    // The box belongs to the top-level window, so it can outlive this button when the page around
    // it is rebuilt.
    auto* box = new QMessageBox(QMessageBox::NoIcon, q(nav::text("fsUpdateCheck", language)),
                                q(note), QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("gear.updatePrompt"));
    auto* now = box->addButton(q(nav::text("fsUpdateNow", language)), QMessageBox::AcceptRole);
    now->setObjectName(QStringLiteral("gear.updateNow"));
    auto* later = box->addButton(q(nav::text("fsUpdateLater", language)), QMessageBox::RejectRole);
    later->setObjectName(QStringLiteral("gear.updateLater"));
    now->setEnabled(isSafeExternalAddress(AppLinks::releases()));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // The handler uses only the box and its own button, never `this`, so it still works after the
    // gear button is gone. Later or Escape just closes the box.
    connect(box, &QMessageBox::finished, box, [box, now] {
        if (box->clickedButton() == now) {
            openExternal(AppLinks::releases());
        }
    });
    prompt_ = box;
    box->open();
    emit updatePromptShown(box);
}

} // namespace trevanor
