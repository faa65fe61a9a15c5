// The Garmin Connect sheet: sign-in (with a second factor), taking over a stored sign-in, and
// the import of recent dives.
#include "trevanor/log/garmin_sheet.hpp"

#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using ostrakel::I18n::text;
using Rebuild::q;

// Signs in to Garmin Connect and imports recent dives through the store's Garmin state. Two views
// share the sheet: the account while that state has a name, the sign-in form while it has none.
// refresh() works out what is visible, enabled and written from the store, the typed fields and
// mfaMethod_, and it runs after typing, after a Garmin change in the store and after a sign-in
// result. Signing in may take two rounds: the first can come back asking for a code, which fills
// mfaMethod_ and reveals the code field, and the next sends that code along. Sign-in and import
// finish in callbacks that hold the sheet by QPointer, since it may be gone by then.
QLabel* secondary(const QString& words, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    TextStyles::note(label);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

// Both the text that names the limit and the import itself go through here, so they agree on one
// whole number. The bounds repeat those of the field: 5 becomes 10 and 5000 becomes 1000.
int wholeLimit(double limit) {
    return ostrakel::clampedInt(limit, 10, 1000, 100);
}

} // namespace

// Both views are built once and then only hidden or shown, so the widgets refresh() and the
// handlers use exist for the sheet's whole life.
GarminSheet::GarminSheet(Store& store, QWidget* parent) : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("garminSheet"));
    setWindowTitle(q(text(580)));
    // With the width fixed, the adjustSize() calls change just the height as texts wrap and rows
    // come and go.
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* title = new QLabel(q(text(580)), this);
    TextStyles::headline(title);
    column->addWidget(title);

    account_ = new QWidget(this);
    auto* accountColumn = new QVBoxLayout(account_);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->setSpacing(12);
    accountName_ = new QLabel(account_);
    accountName_->setObjectName(QStringLiteral("garminAccount"));
    accountName_->setStyleSheet(QStringLiteral("color: #1f8a3b;"));
    accountName_->setWordWrap(true);
    accountColumn->addWidget(accountName_);
    limitText_ = secondary({}, account_, "garminLimitText");
    accountColumn->addWidget(limitText_);
    lastImport_ = secondary({}, account_, "garminLastImport");
    accountColumn->addWidget(lastImport_);
    auto* importRow = new QHBoxLayout();
    auto* dives = new QLabel(q(text(585, std::string())), account_);
    dives->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    importRow->addWidget(dives);
    NumField::Options options;
    options.format = {
        .step = 50, .lower = 10, .upper = 1000, .unit = {}, .digits = 0, .quantity = std::nullopt};
    options.width = 56;
    limitField_ = new NumField(options, limit_, account_);
    limitField_->setObjectName(QStringLiteral("garminLimit"));
    // limit_ is stored before refresh() runs, because the limit text is written from it and not
    // from the field.
    connect(limitField_, &NumField::valueEdited, this, [this](double value) {
        limit_ = value;
        limitField_->setValue(value);
        refresh();
    });
    importRow->addWidget(limitField_);
    importButton_ = new QPushButton(q(text(563)), account_);
    importButton_->setObjectName(QStringLiteral("garminImport"));
    connect(importButton_, &QPushButton::clicked, this, &GarminSheet::import);
    importRow->addWidget(importButton_);
    auto* signOutButton = new QPushButton(q(text(564)), account_);
    signOutButton->setObjectName(QStringLiteral("garminSignOut"));
    signOutButton->setStyleSheet(QStringLiteral("color: #c0392b;"));
    connect(signOutButton, &QPushButton::clicked, this, &GarminSheet::signOut);
    importRow->addWidget(signOutButton);
    importRow->addStretch(1);
    accountColumn->addLayout(importRow);
    column->addWidget(account_);

    signInView_ = new QWidget(this);
    auto* signInColumn = new QVBoxLayout(signInView_);
    signInColumn->setContentsMargins(0, 0, 0, 0);
    signInColumn->setSpacing(12);
    signInColumn->addWidget(secondary(q(text(570)), signInView_));
    signInColumn->addWidget(secondary(q(text(569)), signInView_));
    auto* form = new QFormLayout();
    email_ = new QLineEdit(signInView_);
    email_->setObjectName(QStringLiteral("garminEmail"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    form->addRow(q(text(559)), email_);
    password_ = new QLineEdit(signInView_);
    password_->setObjectName(QStringLiteral("garminPassword"));
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(q(text(560)), password_);
    mfaText_ = new QLabel(signInView_);
    mfaText_->setObjectName(QStringLiteral("garminMfaText"));
    mfaText_->setStyleSheet(QStringLiteral("color: #d35400;"));
    mfaText_->setWordWrap(true);
    form->addRow(mfaText_);
    mfa_ = new QLineEdit(signInView_);
    mfa_->setObjectName(QStringLiteral("garminCode"));
    mfaLabel_ = new QLabel(q(text(561)), signInView_);
    form->addRow(mfaLabel_, mfa_);
    signInColumn->addLayout(form);
    auto* signInRow = new QHBoxLayout();
    signInButton_ = new QPushButton(q(text(562)), signInView_);
    signInButton_->setObjectName(QStringLiteral("garminSignIn"));
    // As the default button it answers Enter from the text fields.
    signInButton_->setDefault(true);
    connect(signInButton_, &QPushButton::clicked, this, &GarminSheet::signIn);
    signInRow->addWidget(signInButton_);
    adoptButton_ = new QPushButton(q(text(571)), signInView_);
    adoptButton_->setObjectName(QStringLiteral("garminAdopt"));
    connect(adoptButton_, &QPushButton::clicked, this, &GarminSheet::adopt);
    signInRow->addWidget(adoptButton_);
    signInRow->addStretch(1);
    signInColumn->addLayout(signInRow);
    column->addWidget(signInView_);
    // Whether sign-in is possible depends on what is typed, so the button is worked out again at
    // each change of text.
    for (auto* field : {email_, password_, mfa_}) {
        connect(field, &QLineEdit::textChanged, this, &GarminSheet::refresh);
    }

    busyRow_ = new QWidget(this);
    busyRow_->setObjectName(QStringLiteral("garminBusy"));
    auto* busy = new QHBoxLayout(busyRow_);
    busy->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(busyRow_);
    spinner->setRange(0, 0);
    spinner->setFixedSize(48, 12);
    spinner->setTextVisible(false);
    busy->addWidget(spinner);
    busy->addWidget(new QLabel(q(text(576)), busyRow_));
    busy->addStretch(1);
    column->addWidget(busyRow_);

    // Spare height, if the window manager gives any, goes above the close button.
    column->addStretch(1);
    auto* closeRow = new QHBoxLayout();
    closeRow->addStretch(1);
    auto* close = new QPushButton(q(text(579)), this);
    close->setObjectName(QStringLiteral("garminClose"));
    // An auto-default button takes over Enter while it has the focus; without that, Enter stays
    // with the sign-in button.
    close->setAutoDefault(false);
    // Goes to reject(), not accept(), so that closing with something typed passes the discard
    // guard.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    closeRow->addWidget(close);
    column->addLayout(closeRow);

    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::garmin) {
            refresh();
        }
    });
    // Only whether anything is typed is read: the fields' texts stay where they are.
    guard_ = new DiscardGuard(this, [this] {
        // isHidden() tells whether the form itself was hidden, whatever the state of the sheet
        // around it. The check matters after a sign-in: the e-mail address stays in its field, and
        // without it the guard would still ask about a form no longer in use.
        return !signInView_->isHidden() &&
               !(email_->text().isEmpty() && password_->text().isEmpty() && mfa_->text().isEmpty());
    });
    refresh();
}

// Escape, the window's close button and the sheet's own all arrive here. While the guard holds,
// the sheet stays open. The accept() after an import does not pass this way.
void GarminSheet::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

void GarminSheet::refresh() {
    const bool busy = store_.garmin().busy();
    const auto& name = store_.garmin().name();
    // The name alone decides between the two views, so exactly one of them is shown.
    account_->setVisible(name.has_value());
    signInView_->setVisible(!name.has_value());
    if (name) {
        accountName_->setText(q(text(565, *name)));
        limitText_->setText(q(text(581, wholeLimit(limit_))));
        const auto& last = store_.garmin().lastAutoImport();
        lastImport_->setVisible(last.has_value());
        if (last) {
            // The stored time is in seconds and Qt wants milliseconds: 1.5 becomes 1500. The
            // product is brought into range before it becomes an integer, because converting a
            // double that does not fit is undefined.
            const auto when = QDateTime::fromMSecsSinceEpoch(
                ostrakel::clampedInt64(last->secondsSince1970() * 1000.0, 0, INT64_MAX / 2, 0));
            lastImport_->setText(q(text(2654)) + QStringLiteral(": ") + DateForms::dateTime(when));
        }
    }
    importButton_->setEnabled(!busy);
    // The client runs one operation at a time: signing out under an import races with it.
    if (auto* signOutButton = findChild<QPushButton*>(QStringLiteral("garminSignOut"))) {
        signOutButton->setEnabled(!busy);
    }
    // The code's hint, label and field belong together and stay hidden until a sign-in has come
    // back asking for a code.
    mfaText_->setVisible(mfaMethod_.has_value());
    mfaLabel_->setVisible(mfaMethod_.has_value());
    mfa_->setVisible(mfaMethod_.has_value());
    if (mfaMethod_) {
        mfaText_->setText(q(text(566, *mfaMethod_)));
    }
    // The address is needed in both rounds. Once a code has been asked for, an empty password no
    // longer holds the button back.
    signInButton_->setEnabled(!email_->text().isEmpty() &&
                              (!password_->text().isEmpty() || mfaMethod_) && !busy);
    adoptButton_->setVisible(store_.garmin().hasLocalLogin());
    adoptButton_->setEnabled(!busy);
    busyRow_->setVisible(busy);
    // Rows may just have appeared or vanished, so the sheet takes the height its contents now
    // need.
    adjustSize();
}

void GarminSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Wrapped texts know their height only once the sheet has its width.
    adjustSize();
}

void GarminSheet::signIn() {
    std::optional<std::string> code;
    // In the first round no code is passed at all, which differs from passing an empty one. From
    // the second round on, the field's text goes along as it stands.
    if (mfaMethod_) {
        code = mfa_->text().toStdString();
    }
    QPointer<GarminSheet> self(this);
    store_.garmin().login(
        email_->text().toStdString(), password_->text().toStdString(), code,
        [self](const std::optional<ostrakel::GarminConnectClient::LoginResult>& r) {
            // No result, or no sheet left to show it, ends the matter: what was typed stays for
            // another try.
            if (!self || !r) {
                return;
            }
            // The result's value names the way the code is delivered or made, and refresh() puts
            // it into the hint above the code field.
            if (r->kind == ostrakel::GarminConnectClient::LoginResult::Kind::mfaRequired) {
                self->mfaMethod_ = r->value;
            } else {
                // The password and code are dropped from their fields as soon as they have served;
                // the address is kept.
                self->password_->clear();
                self->mfa_->clear();
            }
            // mfaMethod_ is the sheet's own and no store change reports it, so the code field
            // needs this call to appear.
            self->refresh();
        });
}

void GarminSheet::adopt() {
    // No callback is given, so the sheet learns the outcome from the store's Garmin change.
    store_.garmin().adoptLocalLogin();
}

void GarminSheet::import() {
    QPointer<GarminSheet> self(this);
    // The sheet closes itself when the import calls back. By then it may have been closed by hand
    // and destroyed, which the QPointer check catches.
    store_.garmin().importDives(wholeLimit(limit_), [self] {
        if (self) {
            self->accept();
        }
    });
}

void GarminSheet::signOut() {
    // The disabled button reflects the last refresh(); this asks the state at the moment of the
    // click.
    if (store_.garmin().busy()) {
        return;
    }
    // The client's sign-in goes first and the name after it. Clearing the name is what brings the
    // sign-in form back at the next refresh().
    store_.garmin().client().signOut();
    store_.garmin().setName(std::nullopt);
    refresh();
}

} // namespace trevanor
