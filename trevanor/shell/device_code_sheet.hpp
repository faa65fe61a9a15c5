// The sheet of a running device-code sign-in: the code to type on the server's page, copying
// it, opening the page, and closing once the account is signed in.
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;

namespace trevanor {

class Store;

class DeviceCodeSheet : public QDialog {
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl&)>;

    /// `onCancel` runs once when the user cancels (button or Escape), never when the sign-in
    /// completes. `open` takes the page's address; the system browser for safe addresses when
    /// none is given.
    DeviceCodeSheet(Store& store, QString code, QString url, std::function<void()> onCancel,
                    QWidget* parent = nullptr, Opener open = {});

    void copyCode();
    /// Opens the page; nothing for an address that does not parse.
    void openPage();
    bool copied() const { return copied_; }

    void reject() override;

private:
    Store& store_;
    QString code_;
    QString url_;
    std::function<void()> onCancel_;
    Opener open_;
    QLabel* copiedLine_ = nullptr;
    bool copied_ = false;
    bool signedIn_ = false;
};

} // namespace trevanor
