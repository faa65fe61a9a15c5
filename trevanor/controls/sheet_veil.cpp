// A plain cover over the page a sheet was opened from.
#include "trevanor/controls/sheet_veil.hpp"

#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/sheet_return.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QRect>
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
constexpr const char* boundsName = "sheet.veil.bounds";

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
    ~SheetVeil() override {
        delete veil_;
        release();
    }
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
        // A bar kept in sight beside the sheet answers nothing while the sheet is open: it shows
        // so, greyed, rather than looking ready to be used.
        if (bar_ && bar_->isEnabled() && bar_->window() == page_->window()) {
            bar_->setEnabled(false);
            barHeld_ = true;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (watched == sheet_) {
            if (type == QEvent::Show) {
                cover();
            } else if (type == QEvent::Hide) {
                if (veil_) {
                    veil_->hide();
                }
                release();
            }
        } else if (veil_ && veil_->isVisible() &&
                   (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show ||
                    type == QEvent::Hide)) {
            place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void release() {
        if (barHeld_ && bar_) {
            bar_->setEnabled(true);
        }
        barHeld_ = false;
    }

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
    bool barHeld_ = false;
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

/// The marked section `sheet` lies on, or null: a sheet of a window with no sections, or one
/// over another sheet, is placed as it is.
QWidget* markedSectionUnder(const QDialog* sheet) {
    QWidget* page = pageUnder(sheet);
    return page != nullptr && isMarked(page) ? page : nullptr;
}

/// Keeps a sheet inside the section it lies on: the sidebar, with the item the diver is on, and
/// the whole menu bar stay in sight beside and above it, whatever placed the sheet (centred over
/// the window, below a bar, over its page).
class SheetBounds : public QObject {
public:
    SheetBounds(QDialog* sheet, QWidget* section)
        : QObject(sheet), sheet_(sheet), section_(section), window_(section->window()) {
        setObjectName(QString::fromLatin1(boundsName));
        sheet->installEventFilter(this);
        section->installEventFilter(this);
        window_->installEventFilter(this);
    }

    void fit() {
        if (!sheet_ || !section_ || !sheet_->isVisible() || fitting_) {
            return;
        }
        fitting_ = true;
        QRect room(section_->mapToGlobal(QPoint(0, 0)), section_->size());
        // The notice bar's room at the window's foot stays free, as below a bar: a notice said
        // while the sheet is open is read beside its buttons, not under them.
        const int windowFoot = window_->mapToGlobal(QPoint(0, window_->height())).y();
        room.setBottom(std::min(room.bottom(), windowFoot - 1 - noticeRoom(window_)));
        const QRect frame = sheet_->frameGeometry();
        const QRect inner = sheet_->geometry();
        const int frameWide = frame.width() - inner.width();
        const int frameHigh = frame.height() - inner.height();
        // Too large for the room: as small as the sheet allows, its content scrolling inside.
        const int wide =
            std::max(sheet_->minimumWidth(), std::min(inner.width(), room.width() - frameWide));
        const int high =
            std::max(sheet_->minimumHeight(), std::min(inner.height(), room.height() - frameHigh));
        if (wide != inner.width() || high != inner.height()) {
            sheet_->resize(wide, high);
        }
        const QRect sized = sheet_->frameGeometry();
        QPoint at = sized.topLeft();
        if (sized.left() < room.left() || sized.right() > room.right()) {
            at.setX(std::max(room.left(), room.left() + (room.width() - sized.width()) / 2));
        }
        if (sized.top() < room.top()) {
            at.setY(room.top());
        } else if (sized.bottom() > room.bottom()) {
            at.setY(std::max(room.top(), room.bottom() + 1 - sized.height()));
        }
        if (at != sized.topLeft()) {
            sheet_->move(at);
        }
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        const bool sheetChanged =
            watched == sheet_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize);
        const bool roomChanged =
            watched != sheet_ && (type == QEvent::Resize || type == QEvent::Move);
        if (sheetChanged || roomChanged) {
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    /// Held as a widget: the filter still hears the sheet while it is destroyed.
    QPointer<QWidget> sheet_;
    QPointer<QWidget> section_;
    QPointer<QWidget> window_;
    bool fitting_ = false;
};

class SheetCovers : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto* sheet = qobject_cast<QDialog*>(watched);
        if (sheet == nullptr || !isSheet(sheet)) {
            return false;
        }
        returnKeysAfter(sheet);
        if (sheet->findChild<QObject*>(QString::fromLatin1(boundsName),
                                       Qt::FindDirectChildrenOnly) == nullptr) {
            if (QWidget* section = markedSectionUnder(sheet)) {
                (new SheetBounds(sheet, section))->fit();
            }
        }
        if (sheet->findChild<QObject*>(QString::fromLatin1(keeperName),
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

QRect sheetRoom(const QDialog* sheet) {
    if (sheet == nullptr) {
        return {};
    }
    if (const QWidget* section = markedSectionUnder(sheet)) {
        return {section->mapToGlobal(QPoint(0, 0)), section->size()};
    }
    const QWidget* parent = sheet->parentWidget();
    if (parent == nullptr) {
        return {};
    }
    const QWidget* window = parent->window();
    return {window->mapToGlobal(QPoint(0, 0)), window->size()};
}

void veilWhileShown(QDialog* sheet, QWidget* page, QWidget* bar) {
    if (sheet == nullptr || page == nullptr || page->isWindow()) {
        return;
    }
    new SheetVeil(sheet, page, bar);
}

} // namespace trevanor
