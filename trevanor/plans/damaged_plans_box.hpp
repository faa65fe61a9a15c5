// The box of saved-plan records that could not be read: each can be saved as its raw JSON or
// deleted after a question; the other plans stay as they are.
#pragma once

#include "ostrakel/docs/damaged_plan_record.hpp"

#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QMessageBox;

namespace trevanor {

class DamagedPlansBox : public QGroupBox {
    Q_OBJECT
public:
    /// Asks where to save; an empty text when the user cancels.
    using SavePicker = std::function<QString(QWidget* parent, const QString& proposedName)>;
    using Delete = std::function<void(const ostrakel::DamagedPlanRecord&)>;
    /// A failed export, with the chosen file and the reason.
    using Failed = std::function<void(const QString& file, const QString& reason)>;

    DamagedPlansBox(std::vector<ostrakel::DamagedPlanRecord> records, Delete remove, Failed failed,
                    QWidget* parent = nullptr);
    void setSavePicker(SavePicker picker) { picker_ = std::move(picker); }
    /// Writes the record's bytes as they are, whole or not at all.
    void exportRecord(const ostrakel::DamagedPlanRecord& record);
    /// The open delete question, if any.
    QMessageBox* question() const { return question_; }

    /// Writes `bytes` to `file` through a temporary file renamed into place; the reason when
    /// it fails.
    static std::optional<QString> writeWhole(const QString& file, const std::string& bytes);

private:
    void ask(const ostrakel::DamagedPlanRecord& record);

    std::vector<ostrakel::DamagedPlanRecord> records_;
    Delete remove_;
    Failed failed_;
    SavePicker picker_;
    QPointer<QMessageBox> question_;
};

} // namespace trevanor
