// The settings' account block: server address, sign-in or registration, the trips' photo sync
// settings, and once signed in the account's state, automatic sync, manual sync, sign-out and
// account deletion.
#include "trevanor/shell/account_section.hpp"

#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/shell/device_sign_in.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/photo_sync_settings.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace trevanor {

namespace {

// Builds two blocks, one for a signed-in and one for a signed-out account, and shows one of them
// according to the published sync account. What the diver does goes to the store or to the device
// sign-in. Store changes, edits in the fields and the start or end of a sign-in lead back to
// refresh(), which works out anew what is shown, enabled and worded. It touches widgets of both
// blocks, so both must be built before it first runs. typedUnder() and carryInto() move unsent
// input from an old section to its successor.
constexpr int filesMovingText = 19001;
constexpr int reviewText = 19426;

QString T(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

// Small print at 0.85 of the label's own size: a 10 point font becomes 8.5 points. Unless
// secondary is false the words take the placeholder colour; the two callers that pass false set a
// colour of their own through a style sheet.
QLabel* caption(const QString& words, const char* id, QWidget* parent, bool secondary = true) {
    auto* label = new QLabel(words, parent);
    label->setObjectName(QString::fromLatin1(id));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    if (secondary) {
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

QLineEdit* field(const QString& placeholder, const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setPlaceholderText(placeholder);
    edit->setClearButtonEnabled(false);
    return edit;
}

/// A registration asks for a password of at least ten characters.
constexpr qsizetype minRegisterPassword = 10;

} // namespace

// The order matters: the server row and both blocks come first, then the address, then the
// connections, then the first refresh(). The address is filled in before textChanged is connected,
// so it causes no early refresh.
AccountSection::AccountSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), signIn_(new DeviceSignIn(store, this)) {
    setObjectName(QStringLiteral("account.section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* serverRow = new QHBoxLayout;
    server_ = field(T(11050), "account.server", this);
    applyServer_ = new QPushButton(T(578), this);
    applyServer_->setObjectName(QStringLiteral("account.server.apply"));
    serverRow->addWidget(server_, 1);
    serverRow->addWidget(applyServer_);
    column->addLayout(serverRow);
    column->addWidget(caption(T(720), "account.note", this));

    // Both blocks live as long as the section and are only shown or hidden, so refresh() can set
    // members of the hidden one without null checks.
    signedIn_ = buildSignedIn();
    signedOut_ = buildSignedOut();
    column->addWidget(signedIn_);
    column->addWidget(signedOut_);
    // Closing the window asks before typed credentials go; only their being there is read.
    new TypedWork(this, [this] {
        // Only email, password and name count as typed work here; a changed server address or a
        // ticked registration box alone does not.
        return !signedOut_->isHidden() && !(email_->text().isEmpty() &&
                                            password_->text().isEmpty() && name_->text().isEmpty());
    });

    // The first showing stores the default address, so that the sign-in buttons work at once.
    const auto stored = store_.sync().syncAccount().server;
    // An empty address means that none is stored yet. The value is a copy taken before
    // setServer(), so the client's change below cannot alter which branch is meant.
    if (stored.empty()) {
        store_.sync().client().setServer(ostrakel::BuildInfo::defaultServer());
        store_.sync().publishSyncAccount();
        server_->setText(q(ostrakel::BuildInfo::defaultServer()));
    } else {
        server_->setText(QString::fromStdString(stored));
    }

    connect(server_, &QLineEdit::returnPressed, this, &AccountSection::applyServer);
    // Each edit runs refresh(), which compares the text with the stored address and so decides
    // whether the apply button can be pressed.
    connect(server_, &QLineEdit::textChanged, this, &AccountSection::refresh);
    connect(applyServer_, &QPushButton::clicked, this, &AccountSection::applyServer);
    connect(signIn_, &DeviceSignIn::runningChanged, this, &AccountSection::refresh);
    // Store changes of other fields are ignored, which spares a redraw of the block for news that
    // it does not wait for.
    connect(&store_, &Store::changed, this, [this](Store::Field f) {
        if (f == Store::Field::syncAccount || f == Store::Field::syncBusy ||
            f == Store::Field::syncFiles || f == Store::Field::syncConflicts) {
            refresh();
        }
    });
    // Until this call neither block has been hidden and the login button has no words.
    refresh();
    // The photo settings show the quota of the server the account uses.
    store_.sync().refreshPhotoQuota();
}

QWidget* AccountSection::buildSignedIn() {
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("account.signedIn"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    who_ = new QLabel(block);
    who_->setObjectName(QStringLiteral("account.who"));
    who_->setStyleSheet(QStringLiteral("color: rgb(40, 160, 70);"));
    column->addWidget(who_);
    lastSync_ = caption({}, "account.lastSync", block);
    column->addWidget(lastSync_);
    autoSync_ = new QCheckBox(T(722), block);
    autoSync_->setObjectName(QStringLiteral("account.autoSync"));
    // Listens to clicked, which setChecked() does not emit. refresh() can therefore put the stored
    // value into the box without writing it back to the store.
    connect(autoSync_, &QCheckBox::clicked, this,
            [this](bool on) { store_.account().setSyncOnLaunch(on); });
    column->addWidget(autoSync_);
    column->addWidget(caption(T(1387), "account.autoSync.note", block));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    syncNow_ = new QPushButton(T(714), block);
    syncNow_->setObjectName(QStringLiteral("account.syncNow"));
    connect(syncNow_, &QPushButton::clicked, this, [this] { store_.sync().syncNow(false); });
    spinner_ = new QProgressBar(block);
    spinner_->setObjectName(QStringLiteral("account.spinner"));
    // A range of 0 to 0 makes Qt draw a bar without a known end. refresh() gives it a real range
    // while files are counted and returns to this one afterwards.
    spinner_->setRange(0, 0);
    spinner_->setFixedSize(40, 8);
    spinner_->setTextVisible(false);
    auto* open = new QPushButton(T(721), block);
    open->setObjectName(QStringLiteral("account.openServer"));
    // The address is read at the moment of the click, so a server applied after the block was
    // built is the one that opens.
    connect(open, &QPushButton::clicked, this,
            [this] { store_.openWebPage(store_.sync().syncAccount().server); });
    auto* signOut = new QPushButton(T(713), block);
    signOut->setObjectName(QStringLiteral("account.signOut"));
    signOut->setStyleSheet(QStringLiteral("color: rgb(215, 58, 50);"));
    connect(signOut, &QPushButton::clicked, this, [this] { store_.account().signOut(); });
    row->addWidget(syncNow_);
    row->addWidget(spinner_);
    row->addWidget(open);
    row->addStretch(1);
    row->addWidget(signOut);
    column->addLayout(row);
    filesMoving_ = caption({}, "account.syncFiles", block);
    column->addWidget(filesMoving_);
    // Records held in conflict stay in view until the diver answers them.
    auto* heldRow = new QHBoxLayout;
    heldRow->setSpacing(8);
    // The held line and its button start empty and unconditioned; refresh() shows or hides the two
    // together.
    held_ = caption({}, "account.held", block);
    held_->setStyleSheet(QStringLiteral("color: #d97706;"));
    heldRow->addWidget(held_, 1);
    review_ = new QPushButton(QString::fromStdString(ostrakel::I18n::text(reviewText)), block);
    review_->setObjectName(QStringLiteral("account.review"));
    connect(review_, &QPushButton::clicked, this, [this] { store_.sync().reviewConflicts(); });
    heldRow->addWidget(review_);
    column->addLayout(heldRow);
    column->addWidget(photoSettings(block));

    auto* deleteRow = new QHBoxLayout;
    auto* remove = new QPushButton(T(786), block);
    remove->setObjectName(QStringLiteral("account.delete"));
    remove->setFlat(true);
    QFont small = remove->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    remove->setFont(small);
    remove->setStyleSheet(QStringLiteral("color: rgb(215, 58, 50);"));
    connect(remove, &QPushButton::clicked, this, &AccountSection::confirmDelete);
    deleteRow->addStretch(1);
    deleteRow->addWidget(remove);
    column->addLayout(deleteRow);
    return block;
}

QWidget* AccountSection::buildSignedOut() {
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("account.signedOut"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    auto* note = new QLabel(T(718), block);
    note->setObjectName(QStringLiteral("account.signedOut.note"));
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);
    column->addWidget(photoSettings(block));

    auto* credentials = new QHBoxLayout;
    email_ = field(T(559), "account.email", block);
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    password_ = field(T(560), "account.password", block);
    password_->setEchoMode(QLineEdit::Password);
    password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                   Qt::ImhNoPredictiveText);
    credentials->addWidget(email_, 1);
    credentials->addWidget(password_, 1);
    column->addLayout(credentials);
    name_ = field(T(632), "account.name", block);
    column->addWidget(name_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    login_ = new QPushButton(block);
    login_->setObjectName(QStringLiteral("account.login"));
    login_->setDefault(true);
    connect(login_, &QPushButton::clicked, this, &AccountSection::startLogin);
    // Return in the password field does not pass through the button, so the button's enabled state
    // is asked here. Without that a registration with a 4 character password could be sent
    // although the button is grey.
    connect(password_, &QLineEdit::returnPressed, this, [this] {
        if (login_->isEnabled()) {
            startLogin();
        }
    });
    registering_ = new QCheckBox(T(719), block);
    registering_->setObjectName(QStringLiteral("account.registering"));
    passwordHint_ = caption(T(723), "account.passwordHint", block, false);
    passwordHint_->setStyleSheet(QStringLiteral("color: rgb(230, 126, 34);"));
    code_ = new QPushButton(T(709), block);
    code_->setObjectName(QStringLiteral("account.code"));
    // The button hands itself over so that refresh() knows where to return the focus when the
    // sign-in ends.
    connect(code_, &QPushButton::clicked, this, [this] { startSignIn(code_, false); });
    row->addWidget(login_);
    row->addWidget(registering_);
    row->addWidget(passwordHint_, 1);
    column->addLayout(row);
    // The code and browser sign-ins share a row so the password note keeps its room.
    auto* other = new QHBoxLayout;
    other->setSpacing(8);
    web_ = new QPushButton(symbolIcon("internet-web-browser"), T(1382), block);
    web_->setObjectName(QStringLiteral("account.web"));
    connect(web_, &QPushButton::clicked, this, [this] { startSignIn(web_, true); });
    other->addWidget(web_);
    other->addWidget(code_);
    other->addStretch(1);
    column->addLayout(other);
    // Below the buttons, so that words coming or going move nothing above them.
    signInNote_ = caption({}, "account.signInNote", block, false);
    // Plain text keeps a failure message that contains angle brackets from being read as markup.
    signInNote_->setTextFormat(Qt::PlainText);
    signInNote_->setStyleSheet(QStringLiteral("color: rgb(215, 58, 50);"));
    // Click focus keeps the label out of the Tab order, while refresh() can still park the focus
    // on it during a sign-in.
    signInNote_->setFocusPolicy(Qt::ClickFocus);
    // The single space gives the label one line to measure. That height stays as the minimum after
    // clear(), so the first line of a later failure already has its room.
    signInNote_->setText(QStringLiteral(" "));
    signInNote_->setMinimumHeight(signInNote_->sizeHint().height());
    signInNote_->clear();
    column->addWidget(signInNote_);
    // Tab goes along the row as it reads, though the code button was made first.
    setTabOrder(web_, code_);

    // The login button and the password hint depend on these fields, so each keystroke has to
    // reach refresh().
    for (auto* edit : {email_, password_, name_}) {
        connect(edit, &QLineEdit::textChanged, this, &AccountSection::refresh);
    }
    connect(registering_, &QCheckBox::toggled, this, &AccountSection::refresh);
    return block;
}

AccountSection::Typed AccountSection::typedUnder(const QWidget& root) {
    const auto* section = root.findChild<const AccountSection*>();
    if (section == nullptr) {
        return {};
    }
    Typed typed;
    const QString server = section->server_->text();
    // An address equal to the stored one is not unsent input and stays out. A field that was
    // emptied differs from the stored address but still leaves typed.server empty, which
    // carryInto() takes as no change.
    if (server.toStdString() != section->store_.sync().syncAccount().server) {
        typed.server = server;
    }
    // Once signed in the sign-in fields are no longer the diver's: nothing of them goes on.
    if (!section->signedOut_->isHidden()) {
        typed.email = section->email_->text();
        typed.password = section->password_->text();
        typed.name = section->name_->text();
        typed.registering = section->registering_->isChecked();
    }
    return typed;
}

void AccountSection::carryInto(QWidget& root, const Typed& typed) {
    auto* section = root.findChild<AccountSection*>();
    if (section == nullptr || typed.empty()) {
        return;
    }
    // An empty server leaves the address that the new section's constructor has put into the
    // field; the other values are written as they are.
    if (!typed.server.isEmpty()) {
        section->server_->setText(typed.server);
    }
    section->email_->setText(typed.email);
    section->password_->setText(typed.password);
    section->name_->setText(typed.name);
    section->registering_->setChecked(typed.registering);
    // The setters above signal only when a value really changes, so this call brings the buttons
    // and hints into line in each case.
    section->refresh();
}

// Called once for each block, so two settings widgets exist over the same tripUI(). The caller
// puts the result into its layout. The callback resets the pull cursor through the store's sync
// part.
QWidget* AccountSection::photoSettings(QWidget* block) {
    return new PhotoSyncSettings(
        store_.trips().tripUI(), [this] { store_.sync().resetPullCursor(); }, block);
}

// The client gets the new address before the account is published. Return in the server field
// comes here directly, so this can also run with an unchanged address while the apply button is
// grey.
void AccountSection::applyServer() {
    store_.sync().client().setServer(server_->text().toStdString());
    store_.sync().publishSyncAccount();
}

void AccountSection::startSignIn(QPushButton* pressed, bool web) {
    // Set before start(), because runningChanged leads to refresh(), which reads this pointer to
    // give the focus back.
    pressed_ = pressed;
    // The failure of an earlier attempt must not stand beside a new one that is running.
    signInNote_->clear();
    signIn_->start(web);
}

void AccountSection::startLogin() {
    // The settings page may be built anew before the login calls back. The guarded pointer is then
    // null and the callback does nothing, where a plain this would point to a deleted section.
    QPointer<AccountSection> self(this);
    store_.account().login(email_->text().toStdString(), password_->text().toStdString(),
                           registering_->isChecked(), name_->text().toStdString(), [self] {
                               // The callback is given no result, so the field is emptied whatever
                               // came of the attempt. Emptying it also greys the login button
                               // through refresh(), since a length of 0 passes neither password
                               // rule.
                               if (self) {
                                   self->password_->clear();
                               }
                           });
}

// The box is found by its object name among the section's children, so no member has to be reset
// when it goes. The name must match the one set in confirmDelete().
QMessageBox* AccountSection::deleteConfirmation() const {
    return findChild<QMessageBox*>(QStringLiteral("account.deleteConfirm"));
}

void AccountSection::confirmDelete() {
    // A second click on delete while the question is open must not stack another box on the first.
    if (deleteConfirmation()) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, T(786), T(787), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("account.deleteConfirm"));
    auto* remove = box->addButton(T(786), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("account.deleteConfirm.delete"));
    auto* cancel = box->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("account.deleteConfirm.cancel"));
    // Return then answers with cancel, and deleting the account takes a deliberate press on the
    // other button.
    box->setDefaultButton(cancel);
    // Qt deletes the box after it closes, which also lets deleteConfirmation() return null again
    // so that the question can be asked anew.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Escape, closing and cancel all end up here too, so the clicked button is compared and
    // everything but remove leaves the account alone. The box still exists at this point, as its
    // deletion is deferred.
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        if (box->clickedButton() == remove) {
            store_.account().deleteAccount();
        }
    });
    // open() returns at once, unlike exec(), which is why the box lives on the heap and the answer
    // comes through finished.
    box->open();
}

// Keeps nothing from one run to the next but reads store, fields and focus afresh, so its many
// triggers may come in any order or repeatedly.
void AccountSection::refresh() {
    const auto& account = store_.sync().syncAccount();
    const bool busy = store_.sync().syncBusy();
    applyServer_->setEnabled(server_->text().toStdString() != account.server);
    const bool in = account.isSignedIn();
    // Hiding the focused block would pass the focus on to the next field of the settings page
    // (with its text selected, and the page scrolled to it under the pointer): the block now
    // shown takes the focus before the other one goes.
    QWidget* leaving = in ? signedOut_ : signedIn_;
    QWidget* entering = in ? signedIn_ : signedOut_;
    const QWidget* focused = QApplication::focusWidget();
    // Focus is moved only if it sits inside the block about to go and that block is really on
    // screen. A refresh in the background therefore does not pull the focus away from another
    // field.
    const bool focusLeaves = leaving->isVisible() && focused && leaving->isAncestorOf(focused);
    // A hidden widget cannot take the focus, so the new block is shown first, then focused, and
    // the old one is hidden last.
    entering->setVisible(true);
    if (focusLeaves) {
        (in ? static_cast<QWidget*>(autoSync_) : email_)->setFocus(Qt::OtherFocusReason);
    }
    leaving->setVisible(false);

    who_->setText(QString::fromStdString(ostrakel::I18n::text(712, account.email.value_or(""))));
    // The time can be absent in two ways: no sync has been recorded, or the recorded time gives no
    // milliseconds. Both hide the line.
    const auto lastMs =
        account.lastSyncAt ? account.lastSyncAt->roundedMillisecondsSince1970() : std::nullopt;
    if (lastMs) {
        lastSync_->setText(QString::fromStdString(ostrakel::I18n::text(
            716, DateForms::dateTime(QDateTime::fromMSecsSinceEpoch(*lastMs)).toStdString())));
        lastSync_->setVisible(true);
    } else {
        lastSync_->setVisible(false);
    }
    autoSync_->setChecked(account.syncOnLaunch);
    syncNow_->setEnabled(!busy);
    spinner_->setVisible(busy);
    // While files move the bar counts them; otherwise it only says that a sync runs.
    const auto [moved, total] = store_.sync().syncFiles();
    // With a sync running and 3 of 12 files moved, the range is 0 to 12 and the value 3. With a
    // total of 0 the range falls back to 0 to 0, the bar without an end. When no sync runs the bar
    // is hidden, whatever the counts say.
    const bool moving = busy && total > 0;
    spinner_->setRange(0, moving ? total : 0);
    spinner_->setValue(moving ? moved : 0);
    filesMoving_->setVisible(moving);
    if (moving) {
        filesMoving_->setText(
            QString::fromStdString(ostrakel::I18n::text(filesMovingText, moved, total)));
    }

    // An empty line is the sign that nothing is held, so it alone decides on both the words and
    // the review button.
    const auto heldLine = store_.sync().heldLine();
    held_->setText(QString::fromStdString(heldLine));
    held_->setVisible(!heldLine.empty());
    review_->setVisible(!heldLine.empty());

    const bool registering = registering_->isChecked();
    const auto passwordLength = password_->text().size();
    name_->setVisible(registering);
    login_->setText(T(registering ? 719 : 562));
    // Registering, 9 characters are refused and 10 accepted; signing in, a single character is
    // enough, because an existing password may be shorter than today's minimum.
    const bool passwordOk =
        registering ? passwordLength >= minRegisterPassword : passwordLength > 0;
    login_->setEnabled(!email_->text().isEmpty() && passwordOk && !busy && !account.server.empty());
    // An empty field shows no hint, so ticking the registration box does not greet the diver with
    // a complaint. From 1 to 9 characters it shows, at 10 it goes.
    passwordHint_->setVisible(registering && passwordLength > 0 &&
                              passwordLength < minRegisterPassword);
    const bool canStart = !busy && !account.server.empty() && !signIn_->running();
    // A focused button that goes grey hands the focus to the next field, and the page scrolls
    // to it: the note below takes it instead while the sign-in runs, and gives it back after.
    if (const QWidget* keys = QApplication::focusWidget();
        !canStart && (keys == code_ || keys == web_)) {
        signInNote_->setFocus(Qt::OtherFocusReason);
    }
    // Disabled only after the focus has been moved to the note above; the other way round Qt would
    // already have passed it on.
    code_->setEnabled(canStart);
    web_->setEnabled(canStart);
    const auto& failure = signIn_->failure();
    // A failure left over from an earlier attempt is not shown once an account is signed in.
    signInNote_->setText(failure && !in ? q(failure->shown()) : QString());
    // The buttons must be enabled by now, as a disabled one cannot take the focus. It goes back
    // only if the note still holds it, so a diver who has clicked elsewhere meanwhile is not
    // pulled away.
    if (canStart && pressed_ && signInNote_->hasFocus()) {
        pressed_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace trevanor
