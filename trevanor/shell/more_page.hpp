// The More pane: rows to every screen without a place of its own, and the common data page.
#pragma once

#include "trevanor/shell/navigation.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <stop_token>

class QDialog;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace trevanor {

class Store;

class MorePage : public QWidget {
    Q_OBJECT
public:
    using Go = std::function<void(AppSection)>;

    MorePage(Store& store, Go go, bool isolated, std::function<void()> openManual,
             QWidget* parent = nullptr);

    bool showsCommon() const;
    /// Starts the device-code sign-in; a press while one runs is ignored.
    void startDeviceLogin();
    /// A device-code sign-in is running.
    bool deviceLoginRunning() const { return deviceStop_ != nullptr; }
    /// Opens a fresh problem report sheet.
    void openReport();
    void setCommon(bool common);

private:
    QWidget* morePage();
    QWidget* commonPage();

    Store& store_;
    Go go_;
    bool isolated_;
    std::function<void()> openManual_;
    QLabel* title_ = nullptr;
    QToolButton* gear_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::shared_ptr<std::stop_source> deviceStop_;
    QPointer<QDialog> deviceSheet_;
};

} // namespace trevanor
