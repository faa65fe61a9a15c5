// A caption above a control, both as wide as their container.
#include "trevanor/atlas/atlas_labeled.hpp"

#include "trevanor/controls/text_styles.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

AtlasLabeled::AtlasLabeled(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(title, this);
    TextStyles::note(caption);
    column->addWidget(caption);
    content_->setParent(this);
    column->addWidget(content_);
}

} // namespace trevanor
