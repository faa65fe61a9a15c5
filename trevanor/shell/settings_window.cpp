// The settings window of the application: the account, its version and the update check, and the
// help rows.
#include "trevanor/shell/settings_window.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_settings_rows.hpp"
#include "trevanor/settings/legacy_import_section.hpp"
#include "trevanor/settings/settings_sections.hpp"
#include "trevanor/shell/account_section.hpp"
#include "trevanor/shell/update_section.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/page_mark.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/text/units.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;

SettingsWindow::SettingsWindow(Store& store, bool isolated, QWidget* parent)
    : QDialog(parent), store_(store), isolated_(isolated), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("settings.window"));
    setFixedWidth(560);
    setMinimumHeight(420);
    layout_->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&store_, &Store::languageChanged, this, &SettingsWindow::build);
}

void SettingsWindow::build() {
    setWindowTitle(QString::fromStdString(ostrakel::I18n::text(TextId{400})));
    // Rows built anew take the old ones' place in the Tab order, and the keys and the scroll
    // come back where the diver left them.
    QWidget* before = nullptr;
    PageMark mark;
    AccountSection::Typed signIn;
    if (content_ != nullptr) {
        before = TabChain::before(content_);
        signIn = AccountSection::typedUnder(*content_);
        QWidget* focus = QApplication::focusWidget();
        mark = PageMark::of(*this, focus);
        if (focus != nullptr && content_->isAncestorOf(focus)) {
            // Hidden with the keys, the old rows would hand them on down the page.
            focus->clearFocus();
        }
        layout_->removeWidget(content_);
        content_->hide();
        // Out of the window at once, so that nothing finds the old rows by name.
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    // The rows scroll: together they are taller than many screens.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settings.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the page's header straight to its first row; the view follows the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    content_ = scroll;
    layout_->addWidget(content_);
    auto* rows = new QWidget(scroll);
    scroll->setWidget(rows);
    auto* layout = new QVBoxLayout(rows);
    // The interface language, as the gear menu of the More page offers it too.
    auto* language = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{382})), rows);
    language->setObjectName(QStringLiteral("settings.language"));
    auto* languageRows = new QVBoxLayout(language);
    auto* languageChoice = new QComboBox(language);
    languageChoice->setObjectName(QStringLiteral("settings.language.choice"));
    for (const auto& entry : ostrakel::I18n::languages) {
        languageChoice->addItem(QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size())),
                                QString::fromUtf8(entry.code.data(), qsizetype(entry.code.size())));
    }
    languageChoice->setCurrentIndex(
        languageChoice->findData(QString::fromStdString(store_.kits().language())));
    connect(languageChoice, &QComboBox::activated, this, [this, languageChoice](int index) {
        const auto code = languageChoice->itemData(index).toString().toStdString();
        if (code != store_.kits().language()) {
            // The window rebuilds in the new language: the change runs once this handler is done.
            QMetaObject::invokeMethod(
                this, [this, code] { store_.kits().changeLanguage(code); }, Qt::QueuedConnection);
        }
    });
    languageRows->addWidget(languageChoice);
    layout->addWidget(language);
    // The unit system every number of plans and logs is shown and typed in.
    auto* units = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{1119})), rows);
    units->setObjectName(QStringLiteral("settings.units"));
    auto* unitRows = new QVBoxLayout(units);
    auto* unitChoice =
        // Each choice names its own units, whichever system is in force.
        new ChoiceChips({{QString::fromStdString(ostrakel::I18n::render(
                              ostrakel::I18n::language(), 12642, {}, ostrakel::UnitSystem::metric)),
                          static_cast<int>(ostrakel::UnitSystem::metric)},
                         {QString::fromStdString(ostrakel::I18n::text(TextId{12643})),
                          static_cast<int>(ostrakel::UnitSystem::imperial)}},
                        static_cast<int>(store_.kits().units()), units);
    unitChoice->setStem(QStringLiteral("settings.units"));
    connect(unitChoice, &ChoiceChips::selectionWritten, this,
            [this, unitChoice](const QVariant& v) {
                unitChoice->setSelection(v);
                store_.kits().setUnits(static_cast<ostrakel::UnitSystem>(v.toInt()));
            });
    unitRows->addWidget(unitChoice);
    auto* unitNote = new QLabel(QString::fromStdString(ostrakel::I18n::text(TextId{1122})), units);
    unitNote->setObjectName(QStringLiteral("settings.units.note"));
    TextStyles::note(unitNote);
    unitRows->addWidget(unitNote);
    layout->addWidget(units);
    // The defaults for new plans and the certification checks, saved as they change.
    layout->addWidget(new BreathingSection(store_, rows));
    layout->addWidget(new CertSettingsSection(store_, rows));
    auto* account = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{707})), rows);
    account->setObjectName(QStringLiteral("settings.account"));
    auto* accountRows = new QVBoxLayout(account);
    auto* accountSection = new AccountSection(store_, account);
    accountRows->addWidget(accountSection);
    AccountSection::carryInto(*account, signIn);
    layout->addWidget(account);
    auto* update = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{920})), rows);
    update->setObjectName(QStringLiteral("settings.update"));
    auto* inner = new QVBoxLayout(update);
    inner->addWidget(new UpdateSection(isolated_, update));
    layout->addWidget(update);
    layout->addWidget(new GasPricesSection(store_, rows));
    auto* help =
        new QGroupBox(QString::fromStdString(ostrakel::HelpText::text("ui.glossary")), rows);
    help->setObjectName(QStringLiteral("settings.help"));
    auto* helpRows = new QVBoxLayout(help);
    helpRows->addWidget(new HelpSettingsRows(store_.defaults(), help));
    layout->addWidget(help);
    layout->addWidget(new LegacyImportSection(store_, rows));
    layout->addWidget(new LegalSection(rows));
    layout->addStretch(1);
    if (before != nullptr) {
        TabChain::follow(before, content_);
    }
    if (!mark.empty()) {
        mark.restore(*this);
    }
}

} // namespace trevanor
