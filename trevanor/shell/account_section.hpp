// The settings' account block: server address, sign-in or registration, the trips' photo sync
// settings, and once signed in the account's state, automatic sync, manual sync, sign-out and
// account deletion.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace trevanor {

class DeviceSignIn;
class Store;

/// Holds no account data: it reads the published account and changes it only through the
/// state. The password lives only in its masked field and is emptied after every attempt.
class AccountSection : public QWidget {
    Q_OBJECT
public:
    explicit AccountSection(Store& store, QWidget* parent = nullptr);

    /// What the diver has typed to sign in and not sent yet, carried across the page being
    /// built anew (a language or units change). Held in memory only, never stored.
    struct Typed {
        QString server; ///< empty: the field shows the stored address
        QString email;
        QString password;
        QString name;
        bool registering = false;

        bool empty() const {
            return server.isEmpty() && email.isEmpty() && password.isEmpty() && name.isEmpty() &&
                   !registering;
        }
    };
    /// What the section under `root` holds typed; nothing when there is none.
    static Typed typedUnder(const QWidget& root);
    /// Puts `typed` into the section under `root` (none: nothing).
    static void carryInto(QWidget& root, const Typed& typed);

    DeviceSignIn& signIn() { return *signIn_; }
    /// The delete confirmation while it is shown.
    QMessageBox* deleteConfirmation() const;

private:
    QWidget* buildSignedIn();
    QWidget* buildSignedOut();
    QWidget* photoSettings(QWidget* block);
    void applyServer();
    void startLogin();
    void confirmDelete();
    void refresh();
    void startSignIn(QPushButton* pressed, bool web);

    Store& store_;
    DeviceSignIn* signIn_ = nullptr;
    QLineEdit* server_ = nullptr;
    QPushButton* applyServer_ = nullptr;

    QWidget* signedIn_ = nullptr;
    QLabel* who_ = nullptr;
    QLabel* lastSync_ = nullptr;
    QCheckBox* autoSync_ = nullptr;
    QPushButton* syncNow_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    QLabel* filesMoving_ = nullptr;
    QLabel* held_ = nullptr;
    QPushButton* review_ = nullptr;

    QWidget* signedOut_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* login_ = nullptr;
    QCheckBox* registering_ = nullptr;
    QLabel* passwordHint_ = nullptr;
    QPushButton* code_ = nullptr;
    QPushButton* web_ = nullptr;
    /// Under the code and browser buttons: why the last of their sign-ins failed.
    QLabel* signInNote_ = nullptr;
    /// The button that started the sign-in running, to take the focus back when it ends.
    QPointer<QPushButton> pressed_;
};

} // namespace trevanor
