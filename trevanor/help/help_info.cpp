// In-place help: a screen's help declaration, information buttons and help tips.
#include "trevanor/help/help_info.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/help/help_card.hpp"
#include "trevanor/help/help_debug.hpp"
#include "trevanor/help/help_titled_infos.hpp"
#include "trevanor/help/help_ui.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Links a screen's help buttons to the one card they share. HelpScreen::attach hangs a declaration
// under a host widget, and HelpScreen::of finds it again by walking up the parents. A HelpInfo
// remembers the screen that resolve() found, shows itself only if that screen lists its id, and on
// a click has the screen open the card, or opens its own where there is no screen. When set()
// changes the parameters, it makes the buttons under the host resolve again, so they can be built
// before attach() runs. HelpTip needs no screen and shows its text in a popup.
QString paramTitle(const std::string& id) {
    return q(ostrakel::HelpText::text("p." + id + ".title"));
}

QIcon questionIcon(const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.5));
    // The 2.5 wide pen straddles the outline, so the ring reaches 2 - 1.25 = 0.75 px from the
    // pixmap's edge and is not clipped.
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font = painter.font();
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pixmap);
}

} // namespace

HelpScreen::HelpScreen(QWidget* host) : QObject(host), host_(host) {
    setObjectName(QStringLiteral("help.screen"));
}

HelpScreen* HelpScreen::attach(QWidget* host, const std::vector<std::string>& screenIds,
                               ostrakel::HelpText::Mode mode,
                               std::optional<ostrakel::PlanInput> input) {
    // Only direct children count: a recursive search could return the declaration of a screen
    // nested deeper in the host and overwrite it.
    auto* screen = host->findChild<HelpScreen*>(QString(), Qt::FindDirectChildrenOnly);
    if (!screen) {
        screen = new HelpScreen(host);
    }
    screen->set(screenIds, mode, std::move(input));
    return screen;
}

HelpScreen* HelpScreen::of(const QWidget* widget) {
    for (auto* w = widget; w; w = w->parentWidget()) {
        if (auto* screen = w->findChild<HelpScreen*>(QString(), Qt::FindDirectChildrenOnly)) {
            return screen;
        }
    }
    return nullptr;
}

void HelpScreen::set(const std::vector<std::string>& screenIds, ostrakel::HelpText::Mode mode,
                     std::optional<ostrakel::PlanInput> input) {
    auto params = HelpUI::params(screenIds);
    const bool paramsChanged = params != params_;
    // The new set must be stored before the loops below, because resolve() reads it back through
    // params().
    params_ = std::move(params);
    mode_ = mode;
    input_ = std::move(input);
    if (paramsChanged) {
        // The search is recursive and also reaches buttons of a nested screen; those look up their
        // own nearest screen again and stay with it.
        for (auto* button : host_->findChildren<HelpInfo*>()) {
            button->resolve();
        }
        for (auto* row : host_->findChildren<HelpTitledInfos*>()) {
            row->resolve();
        }
    }
    emit changed();
}

void HelpScreen::setHighlight(std::optional<std::string> id) {
    if (id == highlight_) {
        return;
    }
    highlight_ = std::move(id);
    emit highlightChanged();
}

HelpCardView* HelpScreen::card() const {
    return card_;
}

// The card takes the mode, plan and note held at this moment. A later set() does not touch an open
// card, it only emits changed().
void HelpScreen::open(const std::string& id) {
    if (card_) {
        card_->close();
        card_->deleteLater();
    }
    // The old card is merely scheduled for deletion, so card_ is pointed at the new one here. As a
    // QPointer it turns null once the card is deleted after closing.
    card_ = new HelpCardView(id, mode_, input_, factorsNote_, host_->window());
    card_->setAttribute(Qt::WA_DeleteOnClose);
    card_->show();
}

HelpCardView* openHelpCard(QWidget* parent, const std::string& id,
                           std::optional<ostrakel::HelpText::Mode> mode,
                           std::optional<ostrakel::PlanInput> input) {
    // Inside a help screen the screen's own mode and plan apply, and the `mode` and `input`
    // arguments are ignored. A null `parent` finds no screen and gives a card without a parent.
    if (auto* screen = HelpScreen::of(parent)) {
        screen->open(id);
        return screen->card();
    }
    auto* card = new HelpCardView(id, mode.value_or(ostrakel::HelpText::Mode::oc), std::move(input),
                                  {}, parent ? parent->window() : nullptr);
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->show();
    return card;
}

HelpInfo::HelpInfo(std::string id, QWidget* parent) : QToolButton(parent), id_(std::move(id)) {
    setObjectName(q("help.info." + id_));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(symbolIcon(Symbol::infoCircle, palette().color(QPalette::Highlight)));
    // The form's rows are narrow: the button keeps the size of the field buttons beside it.
    const QString title = paramTitle(id_);
    setToolTip(title);
    setAccessibleName(q(ostrakel::HelpText::text("ui.info_label", title.toStdString())));
    launch_.setSingleShot(true);
    // The flag is tested again when the delay ends, since several buttons with the same id may be
    // waiting; the first to fire sets it and the others do nothing.
    connect(&launch_, &QTimer::timeout, this, [this] {
        if (!HelpDebug::cardShown()) {
            HelpDebug::cardShown() = true;
            activate();
        }
    });
    connect(this, &QToolButton::clicked, this, &HelpInfo::activate);
    setVisible(false);
    resolve();
}

HelpCardView* HelpInfo::ownCard() const {
    return own_;
}

void HelpInfo::resolve() {
    HelpScreen* screen = HelpScreen::of(parentWidget());
    // Connections are changed only when the screen differs. Connecting on each call would add
    // duplicates, as resolve() runs repeatedly for the same screen.
    if (screen != screen_) {
        if (screen_) {
            disconnect(screen_, &HelpScreen::highlightChanged, this, nullptr);
        }
        if (screen) {
            connect(screen, &HelpScreen::highlightChanged, this, &HelpInfo::showHighlight);
        }
        screen_ = screen;
    }
    // An explicit hide also holds when the parent is shown later, so a button whose parameter is
    // not listed stays hidden.
    setVisible(screen_ && screen_->params().contains(id_));
    showHighlight();
}

void HelpInfo::showHighlight() {
    // An empty highlight never equals an id, so clearing it in the screen removes the border here.
    const bool on = screen_ && screen_->highlight() == id_;
    if (on == highlighted_) {
        return;
    }
    highlighted_ = on;
    setStyleSheet(on ? QStringLiteral("border: 2px solid palette(highlight); border-radius: 6px;")
                     : QString());
}

bool HelpInfo::event(QEvent* event) {
    // Putting the button into another widget can move it to a different screen, or out of one, so
    // the lookup is repeated.
    if (event->type() == QEvent::ParentChange) {
        resolve();
    }
    return QToolButton::event(event);
}

void HelpInfo::showEvent(QShowEvent* event) {
    QToolButton::showEvent(event);
    const auto& show = HelpDebug::show();
    // The text after the five characters of "card:" must equal the id: "card:abc" starts the timer
    // only in a button whose id is "abc".
    if (show.starts_with("card:") && show.substr(5) == id_ && !HelpDebug::cardShown()) {
        launch_.start(HelpDebug::launchDelay());
    }
}

void HelpInfo::hideEvent(QHideEvent* event) {
    // A button hidden before the delay ends must not open its card. Showing it again restarts the
    // delay, as long as no card has been launched.
    launch_.stop();
    QToolButton::hideEvent(event);
}

void HelpInfo::activate() {
    if (screen_) {
        screen_->open(id_);
        return;
    }
    own_ = openHelpCard(this, id_);
}

QWidget* helped(QWidget* control, const std::string& id) {
    // The row takes the control's old parent, and adding the control to the layout then moves it
    // into the row. The caller has to place the returned row, not the control. While the
    // information button is hidden, the layout gives it no space.
    auto* row = new QWidget(control->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(control);
    layout->addWidget(new HelpInfo(id, row), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

QToolButton* fieldHelpButton(const QString& helpId, QWidget* parent) {
    auto* button = new HelpInfo(helpId.toStdString(), parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

HelpTip::HelpTip(const QString& title, const QString& text, QWidget* parent)
    : QToolButton(parent), title_(title), text_(text) {
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setText(title);
    setIcon(questionIcon(palette().color(QPalette::Highlight)));
    setToolButtonStyle(title.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    setToolTip(text);
    setAccessibleName(q(ostrakel::I18n::text(ostrakel::TextId{401})) + title);
    connect(this, &QToolButton::clicked, this, &HelpTip::toggle);
}

void HelpTip::toggle() {
    // A closed popover may linger until its deferred deletion, so a non-null pointer alone does
    // not mean it is open.
    if (popover_ && popover_->isVisible()) {
        popover_->close();
        return;
    }
    // A popup closes on Escape and on a click outside it, the tip button included.
    auto* pop = new QFrame(this, Qt::Popup);
    pop->setAttribute(Qt::WA_DeleteOnClose);
    pop->setObjectName(QStringLiteral("help.tip.popover"));
    pop->setFrameShape(QFrame::StyledPanel);
    // With 18 px margins on both sides, at most 340 - 36 = 304 px remain for the wrapped text.
    pop->setFixedWidth(340);
    auto* column = new QVBoxLayout(pop);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    auto* heading = new QLabel(title_, pop);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* body = new QLabel(text_, pop);
    body->setObjectName(QStringLiteral("help.tip.text"));
    body->setWordWrap(true);
    // Plain text keeps characters such as "<" in the tip from being read as markup.
    body->setTextFormat(Qt::PlainText);
    column->addWidget(body);
    auto* close = new QPushButton(q(ostrakel::I18n::text(ostrakel::TextId{69})), pop);
    close->setObjectName(QStringLiteral("help.tip.close"));
    connect(close, &QPushButton::clicked, pop, &QWidget::close);
    column->addWidget(close, 0, Qt::AlignLeft);
    pop->adjustSize();
    // A popup is a window of its own and is placed in screen coordinates; this point is the
    // button's lower left corner.
    pop->move(mapToGlobal(QPoint(0, height())));
    popover_ = pop;
    pop->show();
}

} // namespace trevanor
