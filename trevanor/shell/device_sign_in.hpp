// A code or browser sign-in started from a screen, with its code sheet.
#pragma once

#include "trevanor/shell/device_code_sheet.hpp"
#include "trevanor/state/said.hpp"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <stop_token>

class QWidget;

namespace trevanor {

class Store;

/// Runs one sign-in at a time. The sheet opens once the server gave the code; cancelling it
/// stops the wait for the confirmation, and the sheet closes however the sign-in ends.
class DeviceSignIn : public QObject {
    Q_OBJECT
public:
    DeviceSignIn(Store& store, QWidget* sheetParent);

    /// Ignored while a sign-in started here runs. `web` also opens the page in the browser.
    void start(bool web);
    bool running() const { return stop_ != nullptr; }
    DeviceCodeSheet* sheet() const { return sheet_; }
    /// Why the last sign-in started here ended without an account: what the state said of it.
    /// None while one runs, after a success, or when the diver cancelled it.
    const std::optional<Said>& failure() const { return failure_; }

signals:
    void runningChanged();

private:
    Store& store_;
    QWidget* sheetParent_;
    std::shared_ptr<std::stop_source> stop_;
    QPointer<DeviceCodeSheet> sheet_;
    std::optional<Said> failure_;
};

} // namespace trevanor
