// The home page's invitation to sign in, with the browser and code sign-ins.
#pragma once

#include <QFrame>

#include <functional>

class QProgressBar;

namespace trevanor {

class DeviceSignIn;
class Store;

/// Shown only to a signed-out user who has not closed it, never in the isolated build.
class SignInNudgeCard : public QFrame {
    Q_OBJECT
public:
    SignInNudgeCard(Store& store, std::function<void()> openSettings, QWidget* parent = nullptr);

    DeviceSignIn& signIn() { return *signIn_; }

private:
    void refresh();

    Store& store_;
    DeviceSignIn* signIn_ = nullptr;
    QWidget* buttons_ = nullptr;
    QProgressBar* spinner_ = nullptr;
};

} // namespace trevanor
