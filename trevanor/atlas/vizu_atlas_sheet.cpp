// The atlas host.
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "trevanor/atlas/atlas_back_bar.hpp"
#include "trevanor/atlas/atlas_choosing_banner.hpp"

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

// Keeps a stack of pages in step with the model's path and alert. When the model reports a change,
// syncPath compares its path with shownPath_, drops the pages past the common start and builds new
// ones, then syncAlert opens, updates or closes the message box. pages_ runs parallel to
// shownPath_, pushed_ holds extra pages laid above them, and showTop raises the highest page that
// still exists, down to the list. The list and the stack must exist before the model's signal is
// connected, because both handlers rely on the finished widget.
VizuAtlasSheet::VizuAtlasSheet(Setup setup, QWidget* parent)
    : QWidget(parent), model_(new VizuAtlasModel(setup.bundle, setup.defaults, this)),
      start_(std::move(setup.start)), values_(std::move(setup.values)),
      destinations_(std::move(setup.destinations)), dialogs_(std::move(setup.dialogs)) {
    setObjectName(QStringLiteral("atlas-sheet"));
    setWindowTitle(QString::fromStdString(setup.bundle.text(ostrakel::I18n::language())("MENU")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!setup.embedded) {
        auto* bar = new QHBoxLayout();
        bar->setContentsMargins(8, 6, 8, 0);
        auto* close = new QPushButton(
            QString::fromStdString(setup.bundle.text(ostrakel::I18n::language())("CLOSE")), this);
        close->setObjectName(QStringLiteral("atlas-close"));
        connect(close, &QPushButton::clicked, this, &VizuAtlasSheet::closeRequested);
        bar->addWidget(close);
        bar->addStretch(1);
        column->addLayout(bar);
        // A sheet is sized for the list's two-line rows and the exchange buttons.
        setMinimumSize(640, 560);
        resize(760, 760);
    }
    // The banner goes into the outer column, above the stack, so it stays in view whichever page
    // is on top. Its callback reads values_ through this because setup.values has already been
    // moved from.
    if (setup.choosingFor && ostrakel::VizuFix181::isOn(setup.defaults)) {
        column->addWidget(new AtlasChoosingBanner(
            *setup.choosingFor, [this] { values_.closeAtlas(); }, this));
    }
    stack_ = new QStackedWidget(this);
    list_ = new VizuAtlasListScreen(*model_, values_, dialogs_, stack_);
    stack_->addWidget(list_);
    column->addWidget(stack_, 1);
    connect(model_, &VizuAtlasModel::changed, this, [this] {
        syncPath();
        syncAlert();
    });
}

// Checks a route in steps: without a catalogue or a known record there is nothing to show, and a
// scheme or plan that fails its own test ends at the record route below the switch.
std::optional<VizuAtlasRoute> VizuAtlasSheet::resolve(const ostrakel::VizuAtlasBundle& bundle,
                                                      const VizuAtlasRoute& route) {
    if (!bundle.catalog) {
        return std::nullopt;
    }
    const auto* record = bundle.catalog->record(route.record);
    if (!record) {
        return std::nullopt;
    }
    switch (route.kind) {
    case VizuAtlasRoute::Kind::record:
        return route;
    case VizuAtlasRoute::Kind::scheme:
        // The map must exist in the catalogue and also be listed by this record; a map that
        // belongs to another record falls back to the record.
        if (bundle.catalog->map(route.item) &&
            std::find(record->maps.begin(), record->maps.end(), route.item) != record->maps.end()) {
            return route;
        }
        break;
    case VizuAtlasRoute::Kind::plan:
        if (const auto view = ostrakel::VizuAtlas::plansView(
                bundle.plans ? &*bundle.plans : nullptr, route.record)) {
            for (const auto& item : view->plans) {
                // A plan item without an image file has nothing to open, so it counts as missing
                // even when its id matches.
                if (item.id == route.item && item.file) {
                    return route;
                }
            }
        }
        break;
    }
    return VizuAtlasRoute::toRecord(route.record);
}

QWidget* VizuAtlasSheet::currentPage() const {
    return stack_->currentWidget();
}

void VizuAtlasSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at every show, not just the first, and hands over the same start_ each time.
    model_->openStart(start_);
}

void VizuAtlasSheet::syncPath() {
    const auto& path = model_->path();
    std::size_t keep = 0;
    // Counts the leading routes that are already on screen. With A, B shown and a new path A, C,
    // D, keep is 1: the page of B goes, the page of A stays with its state, and C and D are built.
    while (keep < path.size() && keep < shownPath_.size() && path[keep] == shownPath_[keep]) {
        ++keep;
    }
    // Alert changes arrive through the same signal, so an unchanged path must return here or the
    // pushed pages below would be lost.
    if (keep == path.size() && keep == shownPath_.size()) {
        return;
    }
    while (!pushed_.empty()) {
        popPage();
    }
    while (pages_.size() > keep) {
        // The entry is null when the destination had no screen; it is still popped so that pages_
        // and shownPath_ keep equal lengths.
        if (QWidget* page = pages_.back()) {
            stack_->removeWidget(page);
            // Deleted later because a control on this very page may have caused the path change
            // and still be running.
            page->deleteLater();
        }
        pages_.pop_back();
    }
    shownPath_.assign(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(keep));
    for (std::size_t i = keep; i < path.size(); ++i) {
        QWidget* page = nullptr;
        const auto resolved = resolve(model_->bundle(), path[i]);
        if (resolved && destinations_) {
            // The screen is made without a parent and moved into the page afterwards, so no page
            // is created when the factory returns nothing.
            if (QWidget* screen = destinations_(*resolved, *model_, values_, nullptr)) {
                page = new QWidget(stack_);
                page->setObjectName(QStringLiteral("atlas-page"));
                auto* column = new QVBoxLayout(page);
                column->setContentsMargins(8, 6, 8, 0);
                column->addWidget(new AtlasBackBar(*model_, page));
                screen->setParent(page);
                column->addWidget(screen, 1);
                stack_->addWidget(page);
            }
        }
        // Added even when null, which keeps index i the same place in pages_ and in the path.
        pages_.emplace_back(page);
        // Stores the route as the model holds it, not the resolved one; otherwise a route that
        // fell back to its record would differ from the path at the next comparison.
        shownPath_.push_back(path[i]);
    }
    showTop();
}

void VizuAtlasSheet::showTop() {
    // The last live entry wins and pushed pages are looked at second, so they cover destinations.
    // A destination without a screen leaves the page beneath it showing.
    QWidget* top = list_;
    for (const auto& page : pages_) {
        if (page) {
            top = page;
        }
    }
    for (const auto& page : pushed_) {
        if (page) {
            top = page;
        }
    }
    stack_->setCurrentWidget(top);
}

void VizuAtlasSheet::pushPage(QWidget* screen) {
    auto* page = new QWidget(stack_);
    page->setObjectName(QStringLiteral("atlas-pushed-page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 6, 8, 0);
    auto* bar = new QHBoxLayout();
    auto* back = new QPushButton(
        style()->standardIcon(QStyle::SP_ArrowBack),
        QString::fromStdString(model_->bundle().text(ostrakel::I18n::language())("BACK")), page);
    back->setObjectName(QStringLiteral("atlas-page-back"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, &VizuAtlasSheet::popPage);
    bar->addWidget(back);
    bar->addStretch(1);
    column->addLayout(bar);
    screen->setParent(page);
    column->addWidget(screen, 1);
    stack_->addWidget(page);
    pushed_.emplace_back(page);
    showTop();
}

void VizuAtlasSheet::popPage() {
    if (pushed_.empty()) {
        return;
    }
    if (QWidget* page = pushed_.back()) {
        // Out of the tree at once, deleted later: the back button itself may be the caller.
        stack_->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
    // Popped even if the page was already destroyed elsewhere, so the loop in syncPath comes to an
    // end.
    pushed_.pop_back();
    showTop();
}

void VizuAtlasSheet::syncAlert() {
    const auto& alert = model_->alert();
    if (!alert) {
        if (alertBox_) {
            alertBox_->close();
        }
        return;
    }
    const QString text = QString::fromStdString(*alert);
    // One box serves successive alerts: a new text replaces the old one instead of stacking a
    // second dialog.
    if (alertBox_) {
        alertBox_->setText(text);
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("atlas-alert"));
    // The box deletes itself once closed, and alertBox_, being a QPointer, then turns null by
    // itself.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setText(text);
    auto* close = box->addButton(
        QString::fromStdString(model_->bundle().text(ostrakel::I18n::language())("CLOSE")),
        QMessageBox::RejectRole);
    close->setObjectName(QStringLiteral("atlas-alert-close"));
    // However the alert goes away, the model forgets it.
    connect(box, &QMessageBox::finished, this, [this] {
        // When the model cleared the alert first, syncAlert closes the box and this check avoids
        // writing the empty value back.
        if (model_->alert()) {
            model_->setAlert(std::nullopt);
        }
    });
    alertBox_ = box;
    // open() returns at once, unlike exec(), so the model's signal handler is not held up while
    // the alert is showing.
    box->open();
}

} // namespace trevanor
