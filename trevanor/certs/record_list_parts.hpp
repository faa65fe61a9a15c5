// The frame the card and policy tabs share: the add bar with its note, the page shown while
// there are no records, and the table of records.
#pragma once

#include "ostrakel/cert/document_text.hpp"

#include <QMargins>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace trevanor::RecordListParts {

/// Makes the recogniser each editor uses; tests hand in their own.
using RecognizerFactory = std::function<std::shared_ptr<ostrakel::TextRecognizer>()>;

/// `given`, or the engine's recogniser when none is given.
RecognizerFactory orEngine(RecognizerFactory given);

/// A plain-text label that wraps, `margins` around its text.
QLabel* label(const QString& value, QWidget* parent, QMargins margins);

/// Adds to `outer` the bar with the add button ("+ " and `addTitle`) and the tab's note.
QPushButton* addBar(QWidget* owner, QVBoxLayout* outer, const QString& addName,
                    const QString& addTitle, const QString& note, QMargins labelMargins);

/// The records' stack: the empty page first, the table second.
struct Body {
    QStackedWidget* stack = nullptr;
    QTableWidget* table = nullptr;
};

/// What the empty page says.
struct EmptyPage {
    QString name;
    QString title;
    QString note;
};

/// The empty page and a read-only table of `headers`, columns `widths` wide (0 leaves the
/// width to the header) and column 1 taking the spare width.
Body body(QWidget* owner, const EmptyPage& empty, const QString& tableName,
          const QStringList& headers, std::span<const int> widths, QMargins labelMargins);

} // namespace trevanor::RecordListParts
