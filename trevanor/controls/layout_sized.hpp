// Widgets whose size is their layout's, including the height wrapped lines need at a width.
#pragma once

#include <QLayout>
#include <QSize>

namespace trevanor {

/// For buttons and rows that hold other widgets: the base class alone would size them by its
/// own text and clip the lines of a wrapping label.
template <class Base> class LayoutSized : public Base {
public:
    using Base::Base;

    QSize sizeHint() const override {
        return this->layout() ? this->layout()->sizeHint() : QSize();
    }
    QSize minimumSizeHint() const override {
        return this->layout() ? this->layout()->minimumSize() : QSize();
    }
    bool hasHeightForWidth() const override {
        return this->layout() && this->layout()->hasHeightForWidth();
    }
    int heightForWidth(int width) const override {
        return this->layout() ? this->layout()->totalHeightForWidth(width) : -1;
    }
};

} // namespace trevanor
