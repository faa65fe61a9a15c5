// The sheets of the dive sites screen: the site and centre editors and the sheet that applies
// a site to the plan. Each works on a copy and hands the record back only on its confirming
// button.
#pragma once

#include "ostrakel/divelog/dive_site_log.hpp"
#include "ostrakel/places/dive_center.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace trevanor {

class DiscardGuard;
class NumField;
class ChoiceChips;

/// Return in the coordinate field applies the typed pair and leaves the sheet open.
class SiteEditor : public QDialog {
    Q_OBJECT
public:
    SiteEditor(ostrakel::DiveSite site, std::function<void(const ostrakel::DiveSite&)> onSave,
               QWidget* parent = nullptr);
    /// The record Save would hand over.
    ostrakel::DiveSite candidate() const;
    void applyCoordinates();
    void save();
    /// Cancel, Escape and Ctrl+Q ask inside the sheet first while anything typed would be lost.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();

    DiscardGuard* guard_ = nullptr;
    ostrakel::DiveSite site_;
    std::function<void(const ostrakel::DiveSite&)> onSave_;
    bool hasDepth_;
    double depth_;
    QLabel* title_;
    QLineEdit* coordinates_;
    QPushButton* applyButton_;
    NumField* latitude_;
    NumField* longitude_;
    NumField* depthField_;
    QCheckBox* depthSwitch_;
    QPushButton* saveButton_;
};

class CenterEditor : public QDialog {
    Q_OBJECT
public:
    CenterEditor(ostrakel::DiveCenter center,
                 std::function<void(const ostrakel::DiveCenter&)> onSave,
                 QWidget* parent = nullptr);
    const ostrakel::DiveCenter& candidate() const { return center_; }
    void applyCoordinates();
    void save();
    /// Cancel, Escape and Ctrl+Q ask inside the sheet first while anything typed would be lost.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();

    DiscardGuard* guard_ = nullptr;
    ostrakel::DiveCenter center_;
    std::function<void(const ostrakel::DiveCenter&)> onSave_;
    QLabel* title_;
    QLineEdit* coordinates_;
    QPushButton* applyButton_;
    NumField* latitude_;
    NumField* longitude_;
    QPushButton* saveButton_;
};

class SiteApplySheet : public QDialog {
    Q_OBJECT
public:
    using OnApply = std::function<void(ostrakel::DiveSites::ApplyOptions, bool asNew)>;
    SiteApplySheet(ostrakel::DiveSite site, OnApply onApply, QWidget* parent = nullptr);
    ostrakel::DiveSites::ApplyOptions options() const;
    void apply();

private:
    void changed();

    ostrakel::DiveSite site_;
    OnApply onApply_;
    QCheckBox* name_;
    QCheckBox* environment_;
    QCheckBox* depth_ = nullptr;
    QComboBox* target_;
    QPushButton* applyButton_;
};

} // namespace trevanor
