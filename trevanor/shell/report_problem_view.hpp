// The problem report form: the user's three texts, the consented plan attachment, the preview
// of what goes to the server, and sending it.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ostrakel {
class PlanDefaults;
} // namespace ostrakel

namespace trevanor {

class Store;

/// The form; it reads the state afresh each time it builds the body, so the preview follows
/// every keystroke and the consent switch.
class ReportProblemView : public QWidget {
    Q_OBJECT
public:
    /// The platform the report names.
    static constexpr const char* platform = "linux";

    explicit ReportProblemView(Store& store, QWidget* parent = nullptr);

    /// The summary of the diver's defaults: model, gradient factors, water, units, breathing
    /// rate.
    static ostrakel::AnyJSON settingsJSON(const ostrakel::PlanDefaults& defaults, bool imperial);
    /// A record's own JSON as a value; nothing when it cannot be encoded or holds a number that
    /// is not finite (written as null it would read as a different plan).
    template <class Record> static std::optional<ostrakel::AnyJSON> any(const Record& record);
    /// The body as it goes to the server.
    ostrakel::AnyJSON reportBody() const;
    bool sending() const { return sending_; }
    /// Something typed that a close would lose.
    bool typed() const;

signals:
    /// Sent: the sheet closes.
    void finished();
    /// The diver asked to leave the form without sending it.
    void cancelled();

private:
    void refresh();
    void send();

    Store& store_;
    QPlainTextEdit* text_ = nullptr;
    QPlainTextEdit* expected_ = nullptr;
    QPlainTextEdit* got_ = nullptr;
    QCheckBox* consent_ = nullptr;
    QLabel* noPlan_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* send_ = nullptr;
    bool sending_ = false;
};

/// The sheet around a fresh form ("report.sheet"); closes itself when the form is done.
class ReportProblemSheet : public QDialog {
    Q_OBJECT
public:
    explicit ReportProblemSheet(Store& store, QWidget* parent = nullptr);
    ReportProblemView* form() const { return form_; }
    /// Escape, Ctrl+W and Cancel ask first when the form holds typed text.
    void reject() override;

private:
    ReportProblemView* form_;
    QWidget* discardAsk_ = nullptr;
};

} // namespace trevanor
