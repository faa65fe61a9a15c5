// The home page's invitation to sign in, with the browser and code sign-ins.
#include "trevanor/shell/sign_in_nudge_card.hpp"

#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/shell/device_sign_in.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Builds the sign-in card once and from then on only shows, hides or disables parts of it. The
// browser and code buttons both start the one DeviceSignIn the card owns, and the settings button
// calls the function given by the creator. No button changes the card directly: the account state
// lives in the store, whose change signal leads to refresh(), which works out visibility and the
// busy state again.
QString nudgeText(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

} // namespace

SignInNudgeCard::SignInNudgeCard(Store& store, std::function<void()> openSettings, QWidget* parent)
    : QFrame(parent), store_(store), signIn_(new DeviceSignIn(store, this)) {
    setObjectName(QStringLiteral("home.signIn"));
    // The object name contains a dot, which a style sheet would read as the start of a class
    // selector, so it is escaped. Selecting by name keeps the tint and the round corners off the
    // child labels. An alpha of 20 out of 255 is about 8 percent.
    setStyleSheet(QStringLiteral("#home\\.signIn { background: rgba(10, 132, 255, 20); "
                                 "border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolIcon("document-import").pixmap(28, 28));
    icon->setAccessibleName(QString());
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(nudgeText(1383), this);
    title->setObjectName(QStringLiteral("home.signIn.title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    auto* text = new QLabel(nudgeText(1384), this);
    text->setObjectName(QStringLiteral("home.signIn.text"));
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(title);
    texts->addWidget(text);
    // The stretch gives the texts all spare width, which pushes the close button to the right
    // edge.
    top->addLayout(texts, 1);
    top->addSpacing(4);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("home.signIn.close"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setToolTip(nudgeText(420));
    close->setAccessibleName(nudgeText(420));
    // Does not hide the card itself: that happens in refresh(), once the store reports a change of
    // signInNudgeHidden.
    connect(close, &QToolButton::clicked, this, [this] { store_.account().hideSignInNudge(); });
    top->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(top);

    // The buttons share one container so that refresh() can disable them all with a single call.
    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* web = new QPushButton(symbolIcon("internet-web-browser"), nudgeText(1382), buttons_);
    web->setObjectName(QStringLiteral("home.signIn.web"));
    web->setDefault(true);
    connect(web, &QPushButton::clicked, this, [this] { signIn_->start(true); });
    auto* code = new QPushButton(nudgeText(709), buttons_);
    code->setObjectName(QStringLiteral("home.signIn.code"));
    connect(code, &QPushButton::clicked, this, [this] { signIn_->start(false); });
    auto* settings = new QPushButton(nudgeText(1385), buttons_);
    settings->setObjectName(QStringLiteral("home.signIn.settings"));
    settings->setFlat(true);
    settings->setCursor(Qt::PointingHandCursor);
    settings->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; }"));
    // The function is moved into the handler, so openSettings is empty after this line. An empty
    // function is tested for first, because calling one would throw.
    connect(settings, &QPushButton::clicked, this,
            [open = std::move(openSettings)] { open ? open() : void(); });
    spinner_ = new QProgressBar(buttons_);
    spinner_->setObjectName(QStringLiteral("home.signIn.spinner"));
    // Equal minimum and maximum make the bar a moving busy indicator without a percentage.
    spinner_->setRange(0, 0);
    spinner_->setFixedSize(48, 8);
    spinner_->setTextVisible(false);
    row->addWidget(web);
    row->addWidget(code);
    row->addWidget(settings);
    row->addWidget(spinner_);
    row->addStretch(1);
    column->addWidget(buttons_);

    // Only these three fields affect what refresh() reads and can change here; other store changes
    // are ignored.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::syncAccount || field == Store::Field::syncBusy ||
            field == Store::Field::signInNudgeHidden) {
            refresh();
        }
    });
    // The signal reports later changes only, so the first state has to be set here, after buttons_
    // and spinner_ exist.
    refresh();
}

void SignInNudgeCard::refresh() {
    const bool shown = !store_.syncAccount().isSignedIn() &&
                       !store_.account().signInNudgeHidden() && !store_.isolated();
    // A card without a parent would open as a window of its own.
    setVisible(shown && parentWidget());
    // While the account is busy, neither sign-in can be started again from the card.
    buttons_->setEnabled(!store_.syncBusy());
    spinner_->setVisible(store_.syncBusy());
}

} // namespace trevanor
