// The frame the card and policy editor sheets share: the title with the status capsule, the
// scrolling form, and Cancel and Save.
#pragma once

#include <QString>

#include <string>

class QDateEdit;
class QDialog;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace trevanor::RecordSheetFrame {

struct Parts {
    QVBoxLayout* outer = nullptr;
    QLabel* title = nullptr;
    QVBoxLayout* badgeBox = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* page = nullptr; ///< the scrolling page that holds the form
    QFormLayout* form = nullptr;
};

/// Lays out `sheet`: the title (`stem` + ".title") beside the capsule's box over the form;
/// spare height goes below the form, never between its rows.
Parts build(QDialog* sheet, const QString& stem);

/// Adds Cancel (which rejects the sheet) and the default Save, named `stem` + ".cancel" and
/// ".save"; returns Save for the sheet to connect.
QPushButton* addSaveBar(QDialog* sheet, QVBoxLayout* outer, const QString& stem);

/// Shows `badge` alone in `box`.
void replaceBadge(QVBoxLayout* box, QWidget* badge);

/// A one-line field named `name` holding `value`.
QLineEdit* lineField(QWidget* parent, const char* name, const std::string& value);

/// A day field with a calendar, taking the wheel only when focused.
QDateEdit* dayField(QWidget* parent, const char* name);

} // namespace trevanor::RecordSheetFrame
