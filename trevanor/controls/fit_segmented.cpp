// A choice among a few options drawn as one row of joined segments.
#include "trevanor/controls/fit_segmented.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSizePolicy>
#include <QToolButton>

namespace trevanor {

FitSegmented::FitSegmented(const QStringList& options, int current, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Exclusivity is kept by hand: a press on the current segment must leave it on.
    group_->setExclusive(false);
    for (int i = 0; i < options.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(options[i]);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(28);
        button->setAccessibleName(options[i]);
        group_->addButton(button, i);
        row->addWidget(button, 1);
    }
    setCurrent(current);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        const bool changed = id != current_;
        setCurrent(changed ? id : current_);
        if (changed) {
            emit picked(id);
        }
    });
}

void FitSegmented::setStem(const QString& stem) {
    setObjectName(stem);
    for (QAbstractButton* button : group_->buttons()) {
        button->setObjectName(stem + QLatin1Char('.') + QString::number(group_->id(button)));
    }
}

void FitSegmented::setCurrent(int index) {
    current_ = index >= 0 && index < count() ? index : -1;
    for (QAbstractButton* button : group_->buttons()) {
        button->setChecked(group_->id(button) == current_);
    }
}

int FitSegmented::count() const {
    return static_cast<int>(group_->buttons().size());
}

QWidget* FitSegmented::segment(int index) const {
    return group_->button(index);
}

} // namespace trevanor
