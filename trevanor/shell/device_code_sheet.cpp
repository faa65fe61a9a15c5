// The device-code sign-in sheet.
#include "trevanor/shell/device_code_sheet.hpp"

#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/sync/sync_account.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Shows a sign-in code with its web address and stays open until the account becomes signed in or
// the diver gives up. It does not ask the server itself but listens to the store's
// syncAccountChanged. Success ends in accept(), which leaves the cancel callback unused; the
// cancel button, Escape and closing the window end in reject(), which runs it.
QString deviceCodeText(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

QLabel* small(const QString& words, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

} // namespace

// An empty opener falls back to openExternal(), so open_ can be called without a check. signedIn_
// records the state at the start, against which later account changes are compared.
DeviceCodeSheet::DeviceCodeSheet(Store& store, QString code, QString url,
                                 std::function<void()> onCancel, QWidget* parent, Opener open)
    : QDialog(parent), store_(store), code_(std::move(code)), url_(std::move(url)),
      onCancel_(std::move(onCancel)),
      open_(open ? std::move(open)
                 : Opener([](const QUrl& address) { return openExternal(address); })),
      signedIn_(store.syncAccount().isSignedIn()) {
    setObjectName(QStringLiteral("device.sheet"));
    setWindowTitle(deviceCodeText(709));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);

    auto* title = new QLabel(deviceCodeText(709), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto* codeLabel = new QLabel(code_, this);
    codeLabel->setObjectName(QStringLiteral("device.code"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    mono.setPointSize(40);
    codeLabel->setFont(mono);
    codeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeLabel->setContentsMargins(24, 12, 24, 12);
    codeLabel->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(10, 132, 255, 31); border-radius: 12px; }"));
    column->addWidget(codeLabel, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* copy = new QPushButton(symbolIcon("edit-copy"), deviceCodeText(914), this);
    copy->setObjectName(QStringLiteral("device.copy"));
    copy->setMinimumHeight(36);
    // Buttons in a QDialog are auto-default and would answer Return as soon as they have the
    // focus. Switching that off here and on cancel leaves Return to the open button.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &DeviceCodeSheet::copyCode);
    auto* openButton =
        new QPushButton(symbolIcon("internet-web-browser"), deviceCodeText(721), this);
    openButton->setObjectName(QStringLiteral("device.open"));
    openButton->setMinimumHeight(36);
    openButton->setDefault(true);
    connect(openButton, &QPushButton::clicked, this, &DeviceCodeSheet::openPage);
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(openButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // The platform's copy key takes the whole code without its being selected first.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, &DeviceCodeSheet::copyCode);

    copiedLine_ = new QLabel(deviceCodeText(915), this);
    copiedLine_->setObjectName(QStringLiteral("device.copied"));
    copiedLine_->setStyleSheet(QStringLiteral("color: rgb(40, 160, 70);"));
    copiedLine_->setVisible(false);
    column->addWidget(copiedLine_, 0, Qt::AlignHCenter);

    auto* address = small(url_, this);
    address->setObjectName(QStringLiteral("device.url"));
    address->setForegroundRole(QPalette::PlaceholderText);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(address, 0, Qt::AlignHCenter);

    auto* waiting = new QHBoxLayout;
    auto* spinner = new QProgressBar(this);
    // The wait has no known length, so the bar runs without an end.
    spinner->setRange(0, 0);
    spinner->setFixedSize(48, 8);
    spinner->setTextVisible(false);
    waiting->addStretch(1);
    waiting->addWidget(spinner);
    waiting->addWidget(small(deviceCodeText(711), this));
    waiting->addStretch(1);
    column->addLayout(waiting);

    auto* cancel = new QPushButton(deviceCodeText(579), this);
    cancel->setObjectName(QStringLiteral("device.cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &DeviceCodeSheet::reject);
    column->addWidget(cancel, 0, Qt::AlignHCenter);

    // Only a change to signed in closes the sheet; a sign-in that was already there does not.
    connect(&store_, &Store::syncAccountChanged, this, [this] {
        // From false to true closes the sheet; from true to true does nothing. If an account was
        // signed in at the start, it must first sign out and then in again before the sheet
        // closes.
        const bool now = store_.syncAccount().isSignedIn();
        const bool became = now && !signedIn_;
        // Stored before accept(), so a further signal during the closing finds no change.
        signedIn_ = now;
        if (became) {
            accept();
        }
    });
    // The code is on the clipboard as soon as the sheet is built. This has to come after
    // copiedLine_ is made, because copyCode() shows that line.
    copyCode();
}

void DeviceCodeSheet::copyCode() {
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(code_);
    }
    copied_ = true;
    copiedLine_->setVisible(true);
}

void DeviceCodeSheet::openPage() {
    // Strict mode makes a malformed address invalid, where Qt's tolerant mode would try to mend
    // it.
    const QUrl address(url_, QUrl::StrictMode);
    // Scheme and host are both required. A bare host name, for instance, parses as a relative path
    // with neither, and the button then does nothing.
    if (url_.isEmpty() || !address.isValid() || address.scheme().isEmpty() ||
        address.host().isEmpty()) {
        return;
    }
    open_(address);
}

void DeviceCodeSheet::reject() {
    if (onCancel_) {
        // The callback is moved out and the member emptied before the call. Should the callback
        // lead back into reject(), the member is already empty and cancelling does not run twice.
        // The explicit nullptr is needed because a moved-from std::function has no guaranteed
        // state.
        auto cancel = std::move(onCancel_);
        onCancel_ = nullptr;
        cancel();
    }
    // Reached with or without a callback, so a second reject() still closes the dialog.
    QDialog::reject();
}

} // namespace trevanor
