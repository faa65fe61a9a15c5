// The profile window's insurance tab: the diver's policies in a table, with the editor sheet
// and a confirmed delete.
#pragma once

#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/profile/insurance_policy.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedWidget;
class QTableWidget;

namespace trevanor {

class InsuranceEditor;
class Store;

class InsuranceTab : public QWidget {
    Q_OBJECT
public:
    using RecognizerFactory = std::function<std::shared_ptr<ostrakel::TextRecognizer>()>;

    explicit InsuranceTab(Store& store, RecognizerFactory recognizers = {},
                          QWidget* parent = nullptr);

    /// Opens the editor sheet for the policy (a new one when it is not in the list).
    void edit(const ostrakel::InsurancePolicy& policy);
    void askDelete(const ostrakel::InsurancePolicy& policy);
    InsuranceEditor* editor() const;

private:
    void rebuild();

    Store& store_;
    RecognizerFactory recognizers_;
    QStackedWidget* body_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPointer<QWidget> editor_;
};

} // namespace trevanor
