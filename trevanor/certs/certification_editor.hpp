// The sheet in which the diver adds or edits one certification card, with its scan and the
// text read from it.
#pragma once

#include "ostrakel/cert/cert_form.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/cert/document_text.hpp"

#include <QDialog>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace trevanor {

class DiscardGuard;
class FieldNote;
class ScanRows;
class Store;

/// Edits a private copy; Save checks it, stores it with its scan change and closes. Cancel (or
/// Escape, or closing) leaves the stored card and its scan file as they were, and stops a
/// running recognition, whose result then reaches nothing.
class CertificationEditor : public QDialog {
    Q_OBJECT
public:
    CertificationEditor(Store& store, ostrakel::DiverCertification card,
                        std::shared_ptr<ostrakel::TextRecognizer> recognizer,
                        QWidget* parent = nullptr);
    ~CertificationEditor() override;

    /// The card as the sheet shows it, dates from their switches.
    ostrakel::DiverCertification current() const;
    /// Reads the chosen file and, once it is read, recognises it.
    void attachFile(const std::filesystem::path& file);
    /// Starts recognition of the scan shown (the newest one replaces a running one).
    void recognize();
    void save();
    bool recognizing() const;
    /// Cancel, Escape and Ctrl+Q ask inside the sheet first while anything typed would be lost.
    void reject() override;

private:
    void build();
    void refresh();
    void refreshExpired();
    /// Fills the card from recognised text; returns how many fields it filled.
    int fillFrom(const std::string& found);
    /// Says what is refused beside its field; `bringIntoView` after a refused Save.
    void showProblem(bool bringIntoView);
    /// The title of what the form holds: no agency named while none is chosen.
    QString shownTitle() const;

    /// The fields a scan may fill, each with a note of how its value was found.
    enum class ReadField {
        agency,
        level,
        number,
        issueDate,
        expirationDate,
        instructor,
        diveCenter
    };
    static QString readFieldName(ReadField field);
    void showReadNote(ReadField field, bool guessed);
    void hideReadNote(ReadField field);

    Store& store_;
    ostrakel::DiverCertification card_;
    std::shared_ptr<ostrakel::TextRecognizer> recognizer_;
    bool agencyChosen_ = true;
    std::optional<ostrakel::CertForm::Problem> problem_;
    /// Dates that contradict each other, said as they are chosen rather than first at Save.
    std::optional<ostrakel::CertForm::Problem> dates_;

    QFormLayout* form_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* title_ = nullptr;
    QVBoxLayout* badgeBox_ = nullptr;
    QComboBox* agency_ = nullptr;
    QLineEdit* agencyName_ = nullptr;
    QLabel* agencyNameLabel_ = nullptr;
    QLineEdit* level_ = nullptr;
    QComboBox* override_ = nullptr;
    QLabel* overrideLine_ = nullptr;
    QLineEdit* number_ = nullptr;
    QCheckBox* hasIssue_ = nullptr;
    QDateEdit* issue_ = nullptr;
    QCheckBox* hasExpiration_ = nullptr;
    QDateEdit* expiration_ = nullptr;
    QLabel* noExpiry_ = nullptr;
    QWidget* expiredBox_ = nullptr;
    /// What the expired-card row shows: its state, or a valid card's expiry day.
    QString expiredState_;
    QLineEdit* instructor_ = nullptr;
    QLineEdit* diveCenter_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    ScanRows* scan_ = nullptr;
    DiscardGuard* guard_ = nullptr;
    QPushButton* save_ = nullptr;
    /// What Save refused, by field: the note and the field it lies beside.
    struct ProblemNote {
        ostrakel::CertForm::Field field;
        QWidget* at;
        FieldNote* note;
    };
    std::vector<ProblemNote> problemNotes_;
    std::map<ReadField, QLabel*> readNotes_;
};

} // namespace trevanor
