// The Garmin Connect sheet: sign-in (with a second factor), taking over a stored sign-in, and
// the import of recent dives.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace trevanor {

class DiscardGuard;
class NumField;
class Store;

/// Holds only what the user types; the password and code leave it only for the state, and a
/// successful sign-in clears them.
class GarminSheet : public QDialog {
    Q_OBJECT

public:
    explicit GarminSheet(Store& store, QWidget* parent = nullptr);

    double limit() const { return limit_; }
    const std::optional<std::string>& mfaMethod() const { return mfaMethod_; }
    /// Asks first while a sign-in is typed but not sent.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void signIn();
    void adopt();
    void import();
    void signOut();

    Store& store_;
    double limit_ = 100;
    std::optional<std::string> mfaMethod_;

    QWidget* account_;
    QWidget* signInView_;
    QLabel* accountName_;
    QLabel* limitText_;
    QLabel* lastImport_;
    NumField* limitField_;
    QPushButton* importButton_;
    QLineEdit* email_;
    QLineEdit* password_;
    QLabel* mfaText_;
    QLabel* mfaLabel_;
    QLineEdit* mfa_;
    QPushButton* signInButton_;
    QPushButton* adoptButton_;
    QWidget* busyRow_;
    DiscardGuard* guard_;
};

} // namespace trevanor
