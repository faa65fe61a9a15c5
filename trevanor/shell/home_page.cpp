// The landing page: the product, the diver's plan defaults, the language and every section.
#include "trevanor/shell/home_page.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/shell/sign_in_nudge_card.hpp"
#include "trevanor/sites/promo_cards_view.hpp"

#include "trevanor/controls/symbol_icon.hpp"

#include "trevanor/controls/centred_column.hpp"
#include "trevanor/help/manual_button.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_requests.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QActionGroup>
#include <QBoxLayout>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace trevanor {

using ostrakel::TextId;

namespace {

/// A whole-row button: icon, title and subtitle, chevron.
QPushButton* homeRow(AppSection section, QWidget* parent) {
    // The button carries no text of its own: labels laid out inside it show the title and
    // subtitle, so the accessible name has to be set by hand. The click is connected by the
    // caller, `column`.
    auto* row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("home.row.") + q(sectionId(section)));
    row->setAccessibleName(q(sectionTitle(section)));
    row->setCursor(Qt::PointingHandCursor);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    row->setStyleSheet(QStringLiteral("QPushButton { background: palette(base); border: 1px solid "
                                      "palette(midlight); border-radius: 10px; text-align: left; }"
                                      "QPushButton:hover { border-color: palette(highlight); }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    auto* icon = new QLabel(row);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(symbolIcon(sectionIcon(section)).pixmap(22, 22));
    icon->setStyleSheet(QStringLiteral("background: rgba(10, 132, 255, 30); border-radius: 8px;"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(q(sectionTitle(section)), row);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* subtitle = new QLabel(q(sectionSubtitle(section)), row);
    subtitle->setWordWrap(true);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* chevron = new QLabel(QStringLiteral("›"), row);
    chevron->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(icon);
    // The stretch gives the texts all spare width, which keeps the chevron at the right edge in
    // rows of any width.
    layout->addLayout(texts, 1);
    layout->addSpacing(4);
    layout->addWidget(chevron);
    // The labels cover the button, so they must let the mouse through for its click and hover to
    // work. This runs after all of them are made. The border rule is appended to keep the icon's
    // own background, whose style must therefore end in a semicolon.
    for (auto* child : row->findChildren<QLabel*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setStyleSheet(child->styleSheet() + QStringLiteral(" border: none;"));
    }
    // The wrapped subtitle decides the row's height, which a button does not ask of its layout.
    row->setMinimumHeight(layout->sizeHint().height());
    return row;
}

} // namespace

// A code missing from the list is returned as it is, so the button still shows something for a
// language without a name here.
QString HomePage::languageLabel(const std::string& code) {
    for (const auto& language : ostrakel::I18n::languages) {
        if (language.code == code) {
            return q(language.name);
        }
    }
    return QString::fromStdString(code);
}

// Texts are read once, in the current language; the main window builds a new page when it changes.
// `content_` has to exist before `column` is called, and both column members before `fitColumns`.
HomePage::HomePage(Store& store, Go go, std::function<void()> openManual, QWidget* parent)
    : QWidget(parent), store_(store), go_(std::move(go)) {
    setObjectName(QStringLiteral("page.home"));
    content_ = new QWidget;
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(10);

    auto* header = new QFrame(content_);
    header->setObjectName(QStringLiteral("home.header"));
    // The backslash makes the dot part of the object name; unescaped, the style sheet would read
    // `.header` as a class and match nothing. The rule colours labels and push buttons only, so
    // the language tool button sets its own colour.
    header->setStyleSheet(
        QStringLiteral("#home\\.header { background: rgb(11, 42, 74); border-radius: 14px; }"
                       "#home\\.header QLabel, #home\\.header QPushButton { color: white; }"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(18, 18, 18, 18);
    auto* lead = new QVBoxLayout;
    lead->setSpacing(4);
    auto* name = new QLabel(QStringLiteral("Trevanor"), header);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2.2);
    name->setFont(big);
    auto* defaults = new QPushButton(
        QString::fromStdString(store_.kits().planDefaults().homeLine(std::nullopt, std::nullopt)),
        header);
    defaults->setObjectName(QStringLiteral("home.defaultsLine"));
    defaults->setFlat(true);
    defaults->setToolTip(QString::fromStdString(ostrakel::I18n::text(TextId{982})));
    defaults->setCursor(Qt::PointingHandCursor);
    defaults->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; "
                                           "color: rgba(255, 255, 255, 205); padding: 0; }"));
    // The scroll wish is stored first because the main window navigates when the equipment request
    // changes, and the page that opens may look for the wish at once.
    connect(defaults, &QPushButton::clicked, this, [this] {
        store_.requests().setScrollToPlanDefaults(true);
        store_.requests().setOpenEquipmentRequest(true);
    });
    // The language shares the title's line: it reads before the defaults line under both.
    auto* top = new QHBoxLayout;
    top->addWidget(name, 1);
    lead->addLayout(top);
    lead->addWidget(defaults);
    headerRow->addLayout(lead, 1);

    auto* language = new QToolButton(header);
    language->setObjectName(QStringLiteral("home.language"));
    language->setAccessibleName(QString::fromStdString(ostrakel::I18n::text(TextId{382})));
    // The arrows in the text stand in for the menu indicator, which the style below hides.
    language->setText(languageLabel(store_.kits().language()) + QStringLiteral("  ⇅"));
    language->setPopupMode(QToolButton::InstantPopup);
    language->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: rgba(255, 255, 255, 40); border: 1px solid "
        "rgba(255, 255, 255, 102); border-radius: 12px; padding: 4px 10px; }"
        "QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(language);
    menu->setObjectName(QStringLiteral("home.language.menu"));
    auto* choices = new QActionGroup(menu);
    for (const auto& entry : ostrakel::I18n::languages) {
        auto* action = menu->addAction(q(entry.name));
        action->setObjectName(QStringLiteral("home.language.") + q(entry.code));
        action->setCheckable(true);
        action->setChecked(entry.code == store_.kits().language());
        choices->addAction(action);
        const std::string code(entry.code);
        // Changing the language makes the main window replace this page while the handler is still
        // running. That works because the old page is deleted later, not at once.
        connect(action, &QAction::triggered, this,
                [this, code] { store_.kits().changeLanguage(code); });
    }
    language->setMenu(menu);
    top->addWidget(language, 0, Qt::AlignTop);
    stack->addWidget(header);
    stack->addWidget(new SignInNudgeCard(
        store_, [this] { go_(AppSection::settings); }, content_));
    stack->addWidget(manualButton(content_, std::move(openManual)), 0, Qt::AlignLeft);

    columns_ = new QBoxLayout(QBoxLayout::LeftToRight);
    columns_->setSpacing(20);
    // The order of the sections here is the order of the rows on the page. The columns hold seven
    // and five rows; aligning them to the top keeps the shorter one from being spread out to the
    // height of the longer.
    columnWidgets_ = {
        column(QString::fromStdString(ostrakel::I18n::text(TextId{927})),
               {AppSection::noDeco, AppSection::ocTech, AppSection::ccr, AppSection::gasSet,
                AppSection::caves, AppSection::team, AppSection::tools}),
        column(QString::fromStdString(ostrakel::I18n::text(TextId{932})),
               {AppSection::plans, AppSection::log, AppSection::trips, AppSection::sites,
                AppSection::profile})};
    for (auto* w : columnWidgets_) {
        columns_->addWidget(w, 0, Qt::AlignTop);
    }
    columns_->addStretch(1);
    stack->addLayout(columns_);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(10);
    struct Foot {
        TextId text;
        const char* icon;
        const char* id;
        AppSection section;
    };
    // The footer buttons are made here but placed below the promo cards, further down. `f` lives
    // only as long as the loop, so each handler copies its section.
    for (const Foot& f :
         {Foot{TextId{400}, "preferences-system", "home.settings", AppSection::settings},
          Foot{TextId{941}, "help-about", "home.about", AppSection::about}}) {
        auto* button = new QPushButton(
            symbolIcon(f.icon), QString::fromStdString(ostrakel::I18n::text(f.text)), content_);
        button->setObjectName(QString::fromLatin1(f.id));
        button->setMinimumHeight(40);
        const AppSection target = f.section;
        connect(button, &QPushButton::clicked, this, [this, target] { go_(target); });
        foot->addWidget(button, 1);
    }
    stack->addWidget(new PromoCardsView(store_, content_));
    stack->addSpacing(6);
    stack->addLayout(foot);
    stack->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The 860 here is the widest the content may grow and must agree with the 860 in `fitColumns`,
    // which works out the free width from it.
    layout->addWidget(centredScroll(content_, 860, this));
    // Gives the columns a valid arrangement before the first resize; `resizeEvent` corrects it
    // once the real width is known.
    fitColumns();
}

// Makes the heading and one row per section, in the order given. The result is a child of
// `content_`, and the caller still has to add it to `columns_`.
QWidget* HomePage::column(const QString& title, std::initializer_list<AppSection> sections) {
    auto* box = new QWidget(content_);
    auto* list = new QVBoxLayout(box);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    auto* heading = new QLabel(title.toUpper(), box);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.85);
    heading->setFont(font);
    heading->setForegroundRole(QPalette::PlaceholderText);
    heading->setContentsMargins(0, 8, 0, 0);
    list->addWidget(heading);
    for (const auto section : sections) {
        auto* row = homeRow(section, box);
        connect(row, &QPushButton::clicked, this, [this, section] { go_(section); });
        list->addWidget(row);
    }
    return box;
}

// The arrangement depends on the page's width alone, so it is worked out again at each resize.
void HomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitColumns();
}

// Takes the page's width, capped at 860, less the content's margins of 24 on each side. At 860 or
// wider that leaves 812, exactly two columns of 396 and the gap of 20, so they stand side by side.
// At 859 it leaves 811 and they are stacked. A change to the margins, the cap, the gap or the
// column width has to be carried through all these numbers.
void HomePage::fitColumns() {
    const int available = std::min(width(), 860) - 48;
    const bool sideBySide = available >= sideBySideWidth;
    columns_->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (auto* w : columnWidgets_) {
        if (sideBySide) {
            // A fixed width sets both the minimum and the maximum, so the stacked case has to
            // release both. Otherwise a column that once stood beside the other would stay 396
            // wide, unable to shrink or fill a narrow window.
            w->setFixedWidth(396);
        } else {
            w->setMinimumWidth(0);
            w->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

} // namespace trevanor
