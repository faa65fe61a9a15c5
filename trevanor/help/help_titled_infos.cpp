// A row of parameter titles, each with its information button.
#include "trevanor/help/help_titled_infos.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"

#include "ostrakel/help/help_text.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace trevanor {

HelpTitledInfos::HelpTitledInfos(std::vector<std::string> ids, QWidget* parent)
    : QWidget(parent), ids_(std::move(ids)) {
    auto* flow = new FlowLayout(10, 4, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& id : ids_) {
        auto* item = new QWidget(this);
        item->setObjectName(QString::fromStdString(id));
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* title = new QLabel(
            QString::fromStdString(ostrakel::HelpText::text("p." + id + ".title")), item);
        TextStyles::caption(title);
        FieldParts::dim(title);
        row->addWidget(title, 0, Qt::AlignVCenter);
        row->addWidget(new HelpInfo(id, item), 0, Qt::AlignVCenter);
        flow->addWidget(item);
        items_.push_back(item);
    }
    resolve();
}

std::vector<std::string> HelpTitledInfos::shownIds() const {
    std::vector<std::string> shown;
    if (!screen_) {
        return shown;
    }
    for (const auto& id : ids_) {
        if (screen_->params().contains(id)) {
            shown.push_back(id);
        }
    }
    return shown;
}

bool HelpTitledInfos::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        resolve();
    }
    return QWidget::event(event);
}

void HelpTitledInfos::resolve() {
    screen_ = HelpScreen::of(parentWidget());
    bool any = false;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        const bool shown = screen_ && screen_->params().contains(ids_[i]);
        items_[i]->setVisible(shown);
        any = any || shown;
    }
    setVisible(any);
}

} // namespace trevanor
