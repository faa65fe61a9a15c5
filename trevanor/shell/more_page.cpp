// The More pane: rows to every screen without a place of its own, and the common data page.
#include "trevanor/shell/more_page.hpp"

#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"

#include "trevanor/controls/centred_column.hpp"
#include "trevanor/help/manual_button.hpp"
#include "trevanor/shell/device_code_sheet.hpp"
#include "trevanor/shell/gear_menu.hpp"
#include "trevanor/shell/report_problem_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::TextId;
namespace nav = ostrakel::FourSectionNav;

namespace {

/// A row's height follows its width: a wrapped subtitle's own hint guesses a narrow width and
/// would make one row taller than its neighbours.
class RowHeight : public QObject {
public:
    using QObject::QObject;

protected:
    // Follows one row as its width changes. On a resize it asks the row's layout how tall it must
    // be at that width and makes the result the row's minimum height, never below 44: a layout
    // that needs 30 gives 44, one that needs 71 gives 71.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* row = static_cast<QWidget*>(watched);
            auto* layout = row->layout();
            const int height =
                std::max(44, layout->hasHeightForWidth() ? layout->totalHeightForWidth(row->width())
                                                         : layout->sizeHint().height());
            // The new minimum can itself resize the row and bring the event back here. The second
            // pass works out the same height for the same width and stops at this test.
            if (height != row->minimumHeight()) {
                row->setMinimumHeight(height);
            }
        }
        // The event is only watched: false lets the button handle its own resize as well.
        return false;
    }
};

// Builds a row as a push button whose icon, texts and chevron are child labels in a layout. The
// button has no text of its own, so the title is given as its accessible name. An empty `sub`
// leaves out the second line. The row comes back unconnected; the caller wires the click and
// places it.
QPushButton* fourRow(const QString& title, const QString& sub, const char* icon, const char* id,
                     bool primary, QWidget* parent) {
    auto* row = new QPushButton(parent);
    row->setObjectName(QString::fromLatin1(id));
    row->setAccessibleName(title);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(44);
    row->setStyleSheet(QStringLiteral("QPushButton { background: palette(base); border: 1px solid "
                                      "palette(midlight); border-radius: 16px; }"
                                      "QPushButton:hover { border-color: palette(highlight); }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    auto* symbol = new QLabel(row);
    symbol->setFixedWidth(32);
    symbol->setPixmap(symbolIcon(icon).pixmap(24, 24));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QLabel(title, row);
    if (primary) {
        QFont font = head->font();
        font.setBold(true);
        head->setFont(font);
    }
    texts->addWidget(head);
    if (!sub.isEmpty()) {
        auto* second = new QLabel(sub, row);
        second->setWordWrap(true);
        second->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(second);
    }
    auto* chevron = new QLabel(QStringLiteral("›"), row);
    chevron->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(symbol);
    layout->addLayout(texts, 1);
    layout->addWidget(chevron);
    // The labels cover most of the button, so the mouse must pass through them for the press and
    // the hover to count as the button's. Each label was created with the row as its parent, so
    // this search finds those in the nested text layout too; a label added after the loop would be
    // missed.
    for (auto* child : row->findChildren<QLabel*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    }
    // A push button's own size hint looks at its text and icon, not at a layout put inside it.
    // Without this minimum the column could squeeze the row and cut its labels.
    row->setMinimumHeight(std::max(44, layout->sizeHint().height()));
    // Only a wrapping subtitle changes height with width, so a row without one keeps the minimum
    // just set. The filter is a child of the row and is deleted with it.
    if (!sub.isEmpty()) {
        row->installEventFilter(new RowHeight(row));
    }
    return row;
}

QLabel* groupHeader(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setContentsMargins(0, 6, 0, 0);
    return label;
}

} // namespace

// Builds the title bar and both pages at once; later switches only change which is shown. The
// store is held by reference and must outlive the page.
MorePage::MorePage(Store& store, Go go, bool isolated, std::function<void()> openManual,
                   QWidget* parent)
    : QWidget(parent), store_(store), go_(std::move(go)), isolated_(isolated),
      openManual_(std::move(openManual)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 12, 0);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("more.title"));
    QFont big = title_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title_->setFont(big);
    // The member `go_` is passed, not the parameter `go`, which has been moved from by now.
    gear_ = new GearMenuButton(store_, go_, isolated_, this);
    bar->addWidget(title_, 1);
    bar->addWidget(gear_);
    layout->addLayout(bar);
    pages_ = new QStackedWidget(this);
    // The order fixes the stack's indexes: the list of rows is 0, the common data page is 1.
    // showsCommon() and setCommon() count on it.
    pages_->addWidget(centredScroll(morePage(), 760, pages_));
    pages_->addWidget(centredScroll(commonPage(), 760, pages_));
    layout->addWidget(pages_, 1);
    // Comes last because it needs the title, the gear and both pages. It also gives the title
    // label its first text.
    setCommon(false);
}

bool MorePage::showsCommon() const {
    return pages_->currentIndex() == 1;
}

// Keeps the shown page, the object name, the title and the gear in step, so the switch between the
// two pages should go through here. The title is read in the language of the moment, while the
// rows keep the texts they were built with.
void MorePage::setCommon(bool common) {
    const auto language = store_.kits().language();
    pages_->setCurrentIndex(common ? 1 : 0);
    setObjectName(common ? QStringLiteral("nav.common") : QStringLiteral("nav.more.page"));
    title_->setText(common ? q(nav::text("fsCommon", language))
                           : q(nav::title(nav::Section::more, language)));
    gear_->setVisible(!common);
}

// Builds the list of rows. A row may leave the page through `go_`, switch to the common data page,
// raise a request in the store or open a sheet over the window.
QWidget* MorePage::morePage() {
    const auto language = store_.kits().language();
    using ostrakel::ProvL10n::s;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // With this page as the connection's context, the action is dropped once the page is
    // destroyed. Rows appear in the order of these calls.
    auto add = [&](QPushButton* row, std::function<void()> action) {
        connect(row, &QPushButton::clicked, this, std::move(action));
        column->addWidget(row);
    };
    // The inner function runs at a click, long after this method has returned, so it holds its own
    // copy of the section.
    auto goTo = [this](AppSection section) { return [this, section] { go_(section); }; };
    add(fourRow(q(nav::text("fsCommon", language)), {}, "user-identity", "nav.more", true, page),
        [this] { setCommon(true); });
    column->addWidget(groupHeader(q(s("Инструменты", "Tools", language)), page));
    // The request is a count, not a flag: presses take it from 0 to 1, then to 2, so a second
    // press is still a change. Navigation::guideRequested() acts on counts above zero.
    add(fourRow(q(nav::text("fsGuide", language)), q(nav::text("fsGuideSub", language)),
                "view-list-tree", "nav.more.guide", false, page),
        [this] { store_.requests().setGuideRequest(store_.requests().guideRequest() + 1); });
    add(fourRow(q(ostrakel::I18n::text(TextId{1245})), q(ostrakel::I18n::text(TextId{1246})),
                "system-users", "nav.more.team", false, page),
        goTo(AppSection::team));
    // Both planners, for a new user who has not met them on the plan pane yet.
    add(fourRow(q(nav::text("pOc", language)), q(ostrakel::I18n::text(TextId{930})),
                "utilities-system-monitor", "nav.more.oc", false, page),
        goTo(AppSection::ocTech));
    add(fourRow(q(nav::text("pCcr", language)), q(ostrakel::I18n::text(TextId{931})),
                "view-refresh", "nav.more.ccr", false, page),
        goTo(AppSection::ccr));
    add(fourRow(q(s("Расчёты", "Calculations", language)), {}, "accessories-calculator",
                "nav.more.calc", false, page),
        goTo(AppSection::tools));
    column->addWidget(groupHeader(q(nav::title(nav::Section::more, language)), page));
    add(fourRow(q(s("Мои планы", "My plans", language)), {}, "text-x-generic", "nav.more.plans",
                false, page),
        goTo(AppSection::plans));
    add(fourRow(q(ostrakel::I18n::text(TextId{628})), q(ostrakel::I18n::text(TextId{937})),
                "mark-location", "nav.more.sites", false, page),
        goTo(AppSection::sites));
    add(fourRow(q(ostrakel::I18n::text(TextId{2617})), q(ostrakel::I18n::text(TextId{2618})),
                "folder-remote", "nav.more.caves", false, page),
        goTo(AppSection::caves));
    add(fourRow(q(ostrakel::I18n::text(TextId{709})), {}, "network-wireless", "nav.more.devices",
                false, page),
        [this] { startDeviceLogin(); });
    add(fourRow(q(ostrakel::I18n::text(TextId{563})), {}, "document-import", "nav.more.import",
                false, page),
        goTo(AppSection::importDives));
    add(fourRow(q(nav::text("reportTitle", language)), q(nav::text("reportSub", language)),
                "dialog-warning", "nav.more.report", false, page),
        [this] { openReport(); });

    auto* manual = manualButton(page, openManual_);
    manual->setMinimumHeight(44);
    column->addWidget(manual);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* settings = new QPushButton(symbolIcon("preferences-system"),
                                     q(s("Настройки", "Settings", language)), page);
    settings->setObjectName(QStringLiteral("nav.more.settings"));
    settings->setMinimumHeight(32);
    connect(settings, &QPushButton::clicked, this, goTo(AppSection::settings));
    auto* about =
        new QPushButton(symbolIcon("help-about"), q(s("О программе", "About", language)), page);
    about->setObjectName(QStringLiteral("nav.more.about"));
    about->setMinimumHeight(32);
    connect(about, &QPushButton::clicked, this, goTo(AppSection::about));
    buttons->addWidget(settings, 1);
    buttons->addWidget(about, 1);
    column->addLayout(buttons);
    // Takes the spare height, so that on a tall window the rows stay together at the top.
    column->addStretch(1);
    // The page's reach is the same with a notice as without: the bar lies over this blank.
    column->addWidget(noticeRoomBlank(page));
    return page;
}

// open() returns at once, so the sheet lives on the heap and deletes itself when closed. Its
// parent is the window, not this page, so it can stay open when the page is replaced.
void MorePage::openReport() {
    auto* sheet = new ReportProblemSheet(store_, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Runs one sign-in at a time. `deviceStop_` marks that one is running, tells it from an earlier
// one and carries the request to stop. The first callback shows the code in a sheet; the second
// ends the sign-in, closes the sheet and clears the mark.
void MorePage::startDeviceLogin() {
    if (deviceStop_) {
        return;
    }
    deviceStop_ = std::make_shared<std::stop_source>();
    // The callbacks hold a share of their own, so the stop source stays valid after the page lets
    // go of it.
    const auto stop = deviceStop_;
    // Turns null when the page is destroyed, which may happen before a callback runs.
    QPointer<MorePage> self(this);
    auto closeSheet = [self] {
        if (self && self->deviceSheet_) {
            self->deviceSheet_->close();
        }
    };
    store_.sync().syncDeviceLogin(
        [self, stop](const std::string& code, const std::string& url) {
            // No sheet is opened when the page is gone, when this is no longer the page's current
            // sign-in, or when a stop was asked for before the code came.
            if (!self || self->deviceStop_ != stop || stop->stop_requested()) {
                return;
            }
            auto* sheet = new DeviceCodeSheet(
                self->store_, q(code), q(url), [stop] { stop->request_stop(); }, self->window());
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            // Any way the sheet goes away ends the wait for the code.
            QObject::connect(sheet, &QDialog::finished, sheet, [stop] { stop->request_stop(); });
            // A guarded pointer: once the diver has closed the sheet and it is deleted, this reads
            // as null and closeSheet does nothing.
            self->deviceSheet_ = sheet;
            sheet->open();
        },
        [self, stop, closeSheet] {
            // Closing the sheet only asks for a stop; new presses stay ignored until this callback
            // clears the mark. The comparison keeps a late call from an earlier sign-in from
            // clearing a newer one.
            if (self && self->deviceStop_ == stop) {
                closeSheet();
                self->deviceStop_.reset();
            }
        },
        stop->get_token());
}

// Builds the second page of the stack. Its rows lead out through `go_`, while its back button only
// returns to the list beside it.
QWidget* MorePage::commonPage() {
    const auto language = store_.kits().language();
    using ostrakel::ProvL10n::s;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* back =
        new QPushButton(symbolIcon("go-previous"), q(ostrakel::I18n::text(TextId{2763})), page);
    back->setObjectName(QStringLiteral("nav.common.back"));
    back->setFlat(true);
    back->setMinimumHeight(32);
    // The back step stays inside the stack; the window's Navigation is not told of it.
    connect(back, &QPushButton::clicked, this, [this] { setCommon(false); });
    column->addWidget(back, 0, Qt::AlignLeft);
    struct Row {
        QString title;
        QString sub;
        const char* icon;
        const char* id;
        AppSection section;
    };
    const Row rows[] = {
        {q(s("Профиль", "Profile", language)),
         {},
         "user-identity",
         "nav.common.profile",
         AppSection::profile},
        {q(ostrakel::I18n::text(TextId{1391})), q(ostrakel::I18n::text(TextId{1392})),
         "preferences-other", "nav.common.gasset", AppSection::gasSet},
        {q(s("Места и карта", "Places and map", language)),
         {},
         "mark-location",
         "nav.common.sites",
         AppSection::sites},
        {q(nav::text("fsUnitsSettings", language)),
         {},
         "preferences-system",
         "nav.common.settings",
         AppSection::settings},
    };
    for (const auto& row : rows) {
        auto* button = fourRow(row.title, row.sub, row.icon, row.id, false, page);
        // Copied out because the table of rows ends with this method, while the click comes later.
        const AppSection target = row.section;
        connect(button, &QPushButton::clicked, this, [this, target] { go_(target); });
        column->addWidget(button);
    }
    column->addStretch(1);
    column->addWidget(noticeRoomBlank(page));
    return page;
}

} // namespace trevanor
