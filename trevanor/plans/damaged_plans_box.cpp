// The box of saved-plan records that could not be read: each can be saved as its raw JSON or
// deleted after a question; the other plans stay as they are.
#include "trevanor/plans/damaged_plans_box.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/platform/save_place.hpp"

#include "ostrakel/text/platform_wording.hpp"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace trevanor {

namespace {

namespace PW = ostrakel::PlatformWording;

// Lists plan records that could not be read, one row each, with buttons to export or delete that
// record. Export asks picker_ for a path and writes the record's JSON through writeWhole,
// reporting a failure to failed_. Delete first puts a question and calls remove_ only when its
// delete button is pressed. The box changes neither the stored plans nor its own rows; removal is
// left to the owner's callback.
const QColor warnOrange{0xe0, 0x7a, 0x00};

QString wording(std::string_view key) {
    return q(PW::text(key));
}

} // namespace

// Writes all the bytes or leaves an existing file as it was: QSaveFile collects the data apart
// from the target and replaces it only on commit. Returns nothing on success, otherwise the reason
// as text.
std::optional<QString> DamagedPlansBox::writeWhole(const QString& file, const std::string& bytes) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        return out.errorString();
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (out.write(bytes.data(), size) != size) {
        // The reason is read before cancelling, because cancelWriting puts its own message in
        // place of the write error.
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    if (!out.commit()) {
        return out.errorString();
    }
    return std::nullopt;
}

DamagedPlansBox::DamagedPlansBox(std::vector<ostrakel::DamagedPlanRecord> records, Delete remove,
                                 Failed failed, QWidget* parent)
    : QGroupBox(wording("PLAN_DAMAGED_TITLE"), parent), records_(std::move(records)),
      remove_(std::move(remove)), failed_(std::move(failed)) {
    setObjectName("plans.damaged");
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // The default way to ask for a path. It is held as a function so that another can take its
    // place, which must likewise return an empty string when no file is chosen.
    picker_ = [](QWidget* owner, const QString& proposed) {
        return QFileDialog::getSaveFileName(owner, QString(), SavePlace::proposed(proposed),
                                            QStringLiteral("JSON (*.json)"));
    };
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    auto* note = new QLabel(wording("PLAN_DAMAGED_NOTE"), this);
    note->setObjectName("plans.damaged.note");
    note->setWordWrap(true);
    note->setFont(QFont());
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);
    for (const auto& record : records_) {
        // The record's own index, not the row number, goes into the widget names, so a row's
        // buttons can be found from its record.
        const QString index = QString::number(record.index);
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(this);
        icon->setPixmap(symbolIcon(Symbol::warningTriangleFill, warnOrange, 16).pixmap(16, 16));
        row->addWidget(icon);
        // A name from a damaged file is shown as plain text, whatever it holds.
        auto* name = new QLabel(q(record.name()), this);
        name->setObjectName("plans.damaged.name." + index);
        name->setTextFormat(Qt::PlainText);
        name->setFont(QFont());
        name->setStyleSheet(QStringLiteral("color: %1;").arg(warnOrange.name()));
        row->addWidget(name, 1);
        auto* save = new QPushButton(wording("PLAN_DAMAGED_EXPORT"), this);
        save->setObjectName("plans.damaged.export." + index);
        save->setFont(QFont());
        // Both button handlers capture this copy by value, so they do not depend on the loop's
        // reference after the constructor ends.
        const ostrakel::DamagedPlanRecord kept = record;
        connect(save, &QPushButton::clicked, this, [this, kept] { exportRecord(kept); });
        row->addWidget(save);
        auto* drop = new QPushButton(wording("PLAN_DAMAGED_DELETE"), this);
        drop->setObjectName("plans.damaged.delete." + index);
        drop->setFont(QFont());
        connect(drop, &QPushButton::clicked, this, [this, kept] { ask(kept); });
        row->addWidget(drop);
        column->addLayout(row);
    }
}

void DamagedPlansBox::exportRecord(const ostrakel::DamagedPlanRecord& record) {
    const QString file = picker_ ? picker_(this, q(record.fileName())) : QString();
    // An empty path means the choice was cancelled, which is not a failure and reports nothing.
    if (file.isEmpty()) {
        return;
    }
    if (const auto reason = writeWhole(file, record.json); reason && failed_) {
        failed_(file, *reason);
    }
}

void DamagedPlansBox::ask(const ostrakel::DamagedPlanRecord& record) {
    // An earlier question is closed first, so that two open questions cannot ask about different
    // records at once.
    if (question_) {
        question_->close();
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QString(),
                                q(PW::text("PLAN_DAMAGED_ASK", record.name())),
                                QMessageBox::NoButton, this);
    box->setObjectName("plans.damaged.ask");
    // The question contains the record's name, which could otherwise be taken for rich text if it
    // holds tags.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* yes = box->addButton(wording("PLAN_DAMAGED_DELETE"), QMessageBox::DestructiveRole);
    yes->setObjectName("plans.damaged.ask.delete");
    auto* no = box->addButton(QMessageBox::Cancel);
    no->setObjectName("plans.damaged.ask.cancel");
    defaultToSafeAnswer(*box);
    // The box opens without blocking, so the answer comes after this method has returned. The
    // handler needs its own copy, as the reference passed in may no longer be valid by then.
    const ostrakel::DamagedPlanRecord pending = record;
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, pending](QAbstractButton* pressed) {
        // Cancel also arrives here as a pressed button, so the button is compared before anything
        // is removed.
        if (pressed == yes && remove_) {
            remove_(pending);
        }
    });
    question_ = box;
    box->open();
}

} // namespace trevanor
