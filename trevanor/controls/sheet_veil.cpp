// A plain cover over the page a sheet was opened from.
#include "trevanor/controls/sheet_veil.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace trevanor {

namespace {

constexpr const char* sectionProperty = "trevanorSection";
constexpr const char* overCoverProperty = "trevanorOverCover";
// Names the keeper among a sheet's children, so a second one is never laid.
constexpr const char* keeperName = "sheet.veil.keeper";
constexpr const char* watcherName = "sheet.veil.watcher";

class SheetVeil : public QObject {
public:
    SheetVeil(QDialog* sheet, QWidget* page, QWidget* bar)
        : QObject(sheet), sheet_(sheet), page_(page), bar_(bar) {
        setObjectName(QString::fromLatin1(keeperName));
        sheet->installEventFilter(this);
        page->installEventFilter(this);
        if (bar != nullptr) {
            bar->installEventFilter(this);
        }
    }
    ~SheetVeil() override { delete veil_; }
    SheetVeil(const SheetVeil&) = delete;
    SheetVeil& operator=(const SheetVeil&) = delete;

    void cover() {
        if (!page_) {
            return;
        }
        if (!veil_) {
            veil_ = new QWidget(page_);
            veil_->setObjectName(QStringLiteral("sheet.veil"));
            veil_->setFocusPolicy(Qt::NoFocus);
            veil_->setBackgroundRole(QPalette::Window);
            veil_->setAutoFillBackground(true);
        }
        place();
        veil_->show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (watched == sheet_) {
            if (type == QEvent::Show) {
                cover();
            } else if (type == QEvent::Hide && veil_) {
                veil_->hide();
            }
        } else if (veil_ && veil_->isVisible() &&
                   (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show ||
                    type == QEvent::Hide)) {
            place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        QRect area = page_->rect();
        if (bar_ && bar_->isVisible() && bar_->window() == page_->window()) {
            const int foot = page_->mapFromGlobal(bar_->mapToGlobal(QPoint(0, bar_->height()))).y();
            area.setTop(std::clamp(foot, 0, area.bottom() + 1));
        }
        veil_->setGeometry(area);
        veil_->raise();
        for (auto* overlay : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (overlay != veil_ && overlay->property(overCoverProperty).toBool()) {
                overlay->raise();
            }
        }
    }

    QPointer<QWidget> sheet_;
    QPointer<QWidget> page_;
    QPointer<QWidget> bar_;
    QPointer<QWidget> veil_;
};

bool isMarked(const QWidget* widget) {
    return widget->property(sectionProperty).toBool();
}

/// Boxes that ask one thing stand over the page as it is: the diver reads the question against it.
bool isSheet(const QDialog* dialog) {
    static constexpr const char* boxes[] = {"QMessageBox",     "QFileDialog",  "QInputDialog",
                                            "QProgressDialog", "QColorDialog", "QFontDialog",
                                            "QErrorMessage"};
    for (const char* box : boxes) {
        if (dialog->inherits(box)) {
            return false;
        }
    }
    return dialog->isWindow() && (dialog->isModal() || dialog->windowModality() != Qt::NonModal);
}

/// What the cover lies on for `sheet`, or null when it gets none.
QWidget* pageUnder(const QDialog* sheet) {
    QWidget* parent = sheet->parentWidget();
    if (parent == nullptr || qobject_cast<const QDialog*>(parent->window()) != nullptr) {
        return nullptr;
    }
    if (!parent->isWindow()) {
        return sectionOf(parent);
    }
    for (auto* section : parent->findChildren<QWidget*>()) {
        if (isMarked(section) && section->isVisible() && section->window() == parent) {
            return section;
        }
    }
    return nullptr;
}

class SheetCovers : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto* sheet = qobject_cast<QDialog*>(watched);
        if (sheet == nullptr || !isSheet(sheet) ||
            sheet->findChild<QObject*>(QString::fromLatin1(keeperName),
                                       Qt::FindDirectChildrenOnly) != nullptr) {
            return false;
        }
        if (QWidget* page = pageUnder(sheet)) {
            (new SheetVeil(sheet, page, nullptr))->cover();
        }
        return false;
    }
};

} // namespace

void keepOverCover(QWidget* overlay) {
    if (overlay != nullptr) {
        overlay->setProperty(overCoverProperty, true);
    }
}

void coverEverySheet() {
    auto* app = QCoreApplication::instance();
    if (app == nullptr || app->findChild<QObject*>(QString::fromLatin1(watcherName),
                                                   Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* watcher = new SheetCovers(app);
    watcher->setObjectName(QString::fromLatin1(watcherName));
    app->installEventFilter(watcher);
}

void markSection(QWidget* page) {
    if (page != nullptr) {
        page->setProperty(sectionProperty, true);
    }
}

QWidget* sectionOf(QWidget* widget) {
    for (QWidget* at = widget; at != nullptr && !at->isWindow(); at = at->parentWidget()) {
        if (isMarked(at)) {
            return at;
        }
    }
    return widget;
}

void veilWhileShown(QDialog* sheet, QWidget* page, QWidget* bar) {
    if (sheet == nullptr || page == nullptr || page->isWindow()) {
        return;
    }
    new SheetVeil(sheet, page, bar);
}

} // namespace trevanor
