// A segmented choice: a row of joined toggle buttons of which at most one is on.
#include "trevanor/atlas/atlas_segments.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include <QHBoxLayout>
#include <QToolButton>

namespace trevanor {

// Keeps a row of toggle buttons in step with a list of options and a selection owned by the host.
// A click only reports the value, and the button lights once the host calls setSelection or
// setOptions. buttons_ and options_ run in parallel by index, so a change of options goes through
// build.
AtlasSegments::AtlasSegments(std::vector<Option> options, std::optional<int> selection,
                             QWidget* parent)
    : QWidget(parent), options_(std::move(options)), selection_(selection) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    build();
}

void AtlasSegments::build() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (auto* b : buttons_) {
        row->removeWidget(b);
        b->hide();
        // Later: a segment may be the sender of the click that rebuilt the row.
        b->deleteLater();
    }
    buttons_.clear();
    TabChain::placeSoon(row);
    for (const auto& [label, value] : options_) {
        auto* b = new QToolButton(this);
        b->setText(label);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const int v = value;
        connect(b, &QToolButton::clicked, this, [this, v] {
            // Qt has already toggled the clicked button, so the old state is restored before the
            // host's handler can choose a new one.
            setSelection(selection_); // the host decides what is on
            emit picked(v);
        });
        row->addWidget(b);
        buttons_.push_back(b);
    }
    setSelection(selection_);
}

void AtlasSegments::setOptions(std::vector<Option> options, std::optional<int> selection) {
    selection_ = selection;
    // Labels, values and order all count. Equal options keep their buttons, and with them the
    // keyboard focus.
    if (options != options_) {
        options_ = std::move(options);
        build();
        return;
    }
    setSelection(selection);
}

// Also renames the buttons, which is why setId calls it. Presence is tested before the value, so a
// selection of 0 is a real choice.
void AtlasSegments::setSelection(std::optional<int> selection) {
    selection_ = selection;
    const QString stem = objectName();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setObjectName(stem + "." + QString::number(options_[i].second));
        buttons_[i]->setChecked(selection && *selection == options_[i].second);
    }
}

void AtlasSegments::setId(const QString& id) {
    setObjectName(id);
    setSelection(selection_);
}

QToolButton* AtlasSegments::segment(int value) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (options_[i].second == value) {
            return buttons_[i];
        }
    }
    return nullptr;
}

} // namespace trevanor
