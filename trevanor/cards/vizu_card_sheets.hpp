// The two small contribution sheets of a card: confirming a visit and reporting the card.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class DiscardGuard;
class Store;

/// One request; success closes the sheet and hands the thank-you text to `done`, failure stays
/// in the sheet as a red line. A press while the request runs is ignored.
class VizuCardRequestSheet : public QDialog {
    Q_OBJECT
protected:
    /// Starts the column with the sheet's title; the sheet adds its rows, then `addButtons`.
    VizuCardRequestSheet(Store& store, ostrakel::VizuCard card,
                         std::function<void(const std::string&)> done, int width,
                         ostrakel::TextId titleId, QWidget* parent);

    /// Ends the column with the red line, Cancel and Send, named `stem` + ".error", ".cancel"
    /// and ".send"; Send calls `send`.
    void addButtons(const char* stem);
    /// Send reads `idleText` (or the sending words while busy) and is on when `ready`.
    void showSendState(ostrakel::TextId idleText, bool ready);
    /// Runs `request` off the main thread; `thanks` reaches `done` once it succeeded.
    void sendRequest(std::function<void()> request, ostrakel::TextId thanks);

    virtual void send() = 0;
    virtual void showState() = 0;

    Store& store_;
    ostrakel::VizuCard card_;
    std::function<void(const std::string&)> done_;
    bool busy_ = false;
    std::optional<std::string> error_;
    QVBoxLayout* column_ = nullptr;
    QLabel* errorLine_ = nullptr;
    QPushButton* sendButton_ = nullptr;
};

class VizuCardConfirmSheet : public VizuCardRequestSheet {
    Q_OBJECT
public:
    VizuCardConfirmSheet(Store& store, ostrakel::VizuCard card,
                         std::function<void(const std::string&)> done, QWidget* parent = nullptr);
    void send() override;

private:
    void showState() override;

    QDateEdit* date_;
};

/// The reason is sent trimmed; a blank reason cannot be sent.
class VizuCardReportSheet : public VizuCardRequestSheet {
    Q_OBJECT
public:
    VizuCardReportSheet(Store& store, ostrakel::VizuCard card,
                        std::function<void(const std::string&)> done, QWidget* parent = nullptr);
    void send() override;

protected:
    void reject() override;

private:
    void showState() override;

    QPlainTextEdit* reason_;
    DiscardGuard* guard_ = nullptr;
};

} // namespace trevanor
