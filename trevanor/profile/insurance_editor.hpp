// The sheet in which the diver adds or edits one insurance policy, with its scan and the text
// read from it; and the policy's status capsule.
#pragma once

#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/profile/insurance_policy.hpp"

#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class DiscardGuard;
class ScanRows;
class Store;

/// Green while cover runs, orange in its last 30 days, red once ended, gray without an end.
class InsuranceBadge : public QLabel {
    Q_OBJECT
public:
    explicit InsuranceBadge(ostrakel::InsuranceStatus status, QWidget* parent = nullptr);
    /// "#rrggbb", for tests.
    QString colourName() const { return colour_; }

private:
    QString colour_;
};

/// Edits a private copy. The chosen scan (or its removal) is held until Save, which stores the
/// policy with it and closes; Cancel or closing leaves the stored policy and its file as they
/// were and stops a running recognition. Only the newest scan's recognition is applied.
class InsuranceEditor : public QDialog {
    Q_OBJECT
public:
    InsuranceEditor(Store& store, ostrakel::InsurancePolicy policy,
                    std::shared_ptr<ostrakel::TextRecognizer> recognizer,
                    QWidget* parent = nullptr);
    ~InsuranceEditor() override;

    /// The policy as the sheet shows it, dates from their switches.
    ostrakel::InsurancePolicy current() const;
    /// Reads the chosen file and, once it is read, recognises it.
    void attachFile(const std::filesystem::path& file);
    void recognize();
    void save();
    bool recognizing() const;
    /// Cancel, Escape and Ctrl+Q ask inside the sheet first while anything typed would be lost.
    void reject() override;

private:
    void build();
    void refresh();
    /// Fills the policy from recognised text; returns how many fields it filled.
    int fillFrom(const std::string& found);

    Store& store_;
    ostrakel::InsurancePolicy policy_;
    std::shared_ptr<ostrakel::TextRecognizer> recognizer_;

    QFormLayout* form_ = nullptr;
    QLabel* title_ = nullptr;
    QVBoxLayout* badgeBox_ = nullptr;
    QComboBox* provider_ = nullptr;
    QLineEdit* providerName_ = nullptr;
    QLineEdit* plan_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* holder_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QCheckBox* hasFrom_ = nullptr;
    QDateEdit* from_ = nullptr;
    QCheckBox* hasTo_ = nullptr;
    QDateEdit* to_ = nullptr;
    QPlainTextEdit* coverage_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    ScanRows* scan_ = nullptr;
    DiscardGuard* guard_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace trevanor
