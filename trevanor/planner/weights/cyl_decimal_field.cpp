// A labelled field for an optional decimal value that writes through while the diver types.
#include "trevanor/planner/weights/cyl_decimal_field.hpp"

#include "trevanor/planner/weights/cyl_ui.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace trevanor {

// Shows an optional number in a line edit and hands each readable change to the setter as it is
// typed. The field never stores typed input itself: value_ changes only in setValue, so the owner
// has to answer the setter by passing back the value it now holds. While the edit has focus its
// text is left alone; leaving it rewrites the text from value_, which drops whatever the owner did
// not take.
CylDecimalField::CylDecimalField(const QString& label, std::optional<double> value, Setter set,
                                 QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), edit_(new QLineEdit(this)), value_(value),
      set_(std::move(set)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_->setWordWrap(true);
    label_->setBuddy(edit_);
    edit_->setAccessibleName(label);
    edit_->setMaximumWidth(110);
    edit_->setAlignment(Qt::AlignRight);
    edit_->setText(QString::fromStdString(CylUI::displayForm(value_)));
    edit_->installEventFilter(this);
    row->addWidget(label_, 1);
    row->addWidget(edit_);
    connect(edit_, &QLineEdit::textEdited, this, &CylDecimalField::typed);
}

void CylDecimalField::setLabel(const QString& label) {
    label_->setText(label);
    edit_->setAccessibleName(label);
}

void CylDecimalField::setValue(std::optional<double> value) {
    // Compared before the store, since afterwards the two would always match.
    const bool same = value == value_;
    value_ = value;
    if (!same && !edit_->hasFocus()) {
        edit_->setText(QString::fromStdString(CylUI::displayForm(value_)));
    }
}

bool CylDecimalField::eventFilter(QObject* watched, QEvent* event) {
    // A value that changed while the diver typed shows once the field is left.
    if (watched == edit_ && event->type() == QEvent::FocusOut) {
        edit_->setText(QString::fromStdString(CylUI::displayForm(value_)));
    }
    return QWidget::eventFilter(watched, event);
}

void CylDecimalField::typed(const QString& text) {
    QString blank = text;
    blank.remove(' ').remove('\t');
    if (blank.isEmpty()) {
        // Clearing a field that already has no value is no change, so the setter is not called.
        if (value_) {
            set_(std::nullopt);
        }
        return;
    }
    const auto v = CylUI::parse(text.toStdString());
    // The same number written another way sends nothing: with 5 held, "5,0" parses to 5 and stops
    // here.
    if (!v || (value_ && *value_ == *v)) {
        return;
    }
    set_(*v);
}

} // namespace trevanor
