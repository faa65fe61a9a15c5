// The plan as plain text: read-only, with copy, save as text, save as PDF and print.
#pragma once

#include "trevanor/state/said.hpp"

#include <QWidget>

#include <filesystem>
#include <string>

class QHBoxLayout;
class QPlainTextEdit;

namespace trevanor {

class Store;

class NotesView : public QWidget {
    Q_OBJECT
public:
    explicit NotesView(Store& store, QWidget* parent = nullptr);
    /// The text and the plan's shown name, the title of its print and PDF.
    void setText(const std::string& text, const std::string& name);
    /// Whether the text is of a plan that was built; until it is, nothing copies, saves or
    /// prints it, and the buttons say why.
    void setBuilt(bool built);
    const std::string& text() const { return text_; }
    std::string documentTitle() const;

    void copy() const;
    /// Writes the text in UTF-8, atomically; says where, or why it could not (also for a plan
    /// not built).
    bool saveText(const std::filesystem::path& path);
    /// Writes the PDF of the text; says where, or why it could not.
    bool savePdf(const std::filesystem::path& path);

private:
    Store& store_;
    std::string text_;
    std::string name_;
    QPlainTextEdit* editor_;
    QHBoxLayout* buttons_ = nullptr;
    bool built_ = true;
};

/// The message of a failed write of `path`.
Said writeFailure(const std::filesystem::path& path, const std::string& why);

} // namespace trevanor
