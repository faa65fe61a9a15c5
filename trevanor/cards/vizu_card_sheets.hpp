// The two small contribution sheets of a card: confirming a visit and reporting the card.
#pragma once

#include "ostrakel/community/vizu_card.hpp"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace trevanor {

class Store;

/// One request; success closes the sheet and hands the thank-you text to `done`, failure stays
/// in the sheet as a red line. A press while the request runs is ignored.
class VizuCardConfirmSheet : public QDialog {
    Q_OBJECT
public:
    VizuCardConfirmSheet(Store& store, ostrakel::VizuCard card,
                         std::function<void(const std::string&)> done, QWidget* parent = nullptr);
    void send();

private:
    void showState();

    Store& store_;
    ostrakel::VizuCard card_;
    std::function<void(const std::string&)> done_;
    bool busy_ = false;
    std::optional<std::string> error_;
    QDateEdit* date_;
    QLabel* errorLine_;
    QPushButton* sendButton_;
};

/// The reason is sent trimmed; a blank reason cannot be sent.
class VizuCardReportSheet : public QDialog {
    Q_OBJECT
public:
    VizuCardReportSheet(Store& store, ostrakel::VizuCard card,
                        std::function<void(const std::string&)> done, QWidget* parent = nullptr);
    void send();

private:
    void showState();

    Store& store_;
    ostrakel::VizuCard card_;
    std::function<void(const std::string&)> done_;
    bool busy_ = false;
    std::optional<std::string> error_;
    QPlainTextEdit* reason_;
    QLabel* errorLine_;
    QPushButton* sendButton_;
};

} // namespace trevanor
