// The frame shared by the card and policy editor sheets.
#include "trevanor/certs/record_sheet_frame.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/texts/date_forms.hpp"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trevanor::RecordSheetFrame {

namespace {

/// Return on a focused button presses that button, as Space does. A dialog otherwise gives it to
/// the default button: Enter on Cancel saved the card.
class FocusedButtonPress : public QObject {
public:
    FocusedButtonPress(QDialog* sheet, QPushButton* save)
        : QObject(sheet), sheet_(sheet), save_(save) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != sheet_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            return false;
        }
        auto* button = qobject_cast<QAbstractButton*>(sheet_->focusWidget());
        if (button == nullptr || button == save_) {
            return false;
        }
        if (button->isEnabled()) {
            button->click();
        }
        return true;
    }

private:
    QDialog* sheet_;
    QPushButton* save_;
};

} // namespace

Parts build(QDialog* sheet, const QString& stem) {
    Parts parts;
    parts.outer = new QVBoxLayout(sheet);
    parts.outer->setContentsMargins(16, 16, 16, 16);
    parts.outer->setSpacing(12);

    auto* header = new QHBoxLayout;
    parts.title = new QLabel(sheet);
    parts.title->setObjectName(stem + QStringLiteral(".title"));
    parts.title->setTextFormat(Qt::PlainText);
    QFont big = parts.title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    parts.title->setFont(big);
    header->addWidget(parts.title, 1);
    parts.badgeBox = new QVBoxLayout;
    header->addLayout(parts.badgeBox);
    parts.outer->addLayout(header);

    auto* scroll = new QScrollArea(sheet);
    parts.scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    parts.page = new QWidget(scroll);
    auto* column = new QVBoxLayout(parts.page);
    parts.form = new QFormLayout;
    parts.form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    parts.form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(parts.form);
    column->addStretch(1);
    scroll->setWidget(parts.page);
    parts.outer->addWidget(scroll, 1);
    return parts;
}

QPushButton* addSaveBar(QDialog* sheet, QVBoxLayout* outer, const QString& stem) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(Catalog::text(579), sheet);
    cancel->setObjectName(stem + QStringLiteral(".cancel"));
    cancel->setAutoDefault(false);
    auto* save = new QPushButton(Catalog::text(578), sheet);
    save->setObjectName(stem + QStringLiteral(".save"));
    save->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    outer->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    sheet->installEventFilter(new FocusedButtonPress(sheet, save));
    return save;
}

void replaceBadge(QVBoxLayout* box, QWidget* badge) {
    while (auto* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    box->addWidget(badge);
}

QLineEdit* lineField(QWidget* parent, const char* name, const std::string& value) {
    auto* edit = new QLineEdit(q(value), parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QDateEdit* dayField(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    DateForms::setUp(*edit, false);
    edit->setFocusPolicy(Qt::StrongFocus);
    return edit;
}

} // namespace trevanor::RecordSheetFrame
