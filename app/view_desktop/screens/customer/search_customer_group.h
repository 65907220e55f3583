#pragma once

#include "app/domain/customer/customer.h"
#include "app/widgets/lazy_list_view.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QDialog;
class QLabel;
class QLineEdit;

namespace brevane {

class CustomerBloc;
class SelectOneToggleButton;
class Ticker;

// The desktop customer search: a switch between all customers and those online today, and a
// type-ahead field whose suggestions are the holder's last search result. It asks the holder
// for a search one second after typing stops, and only for a text that differs from the one
// searched last; choosing a suggestion selects that customer. While the holder searches (or
// loads a chosen customer) a modal "searching" dialog covers the screen.
class SearchCustomerGroup : public QWidget
{
    Q_OBJECT
public:
    // `customerBloc` is the host's holder and must outlive the group.
    explicit SearchCustomerGroup(CustomerBloc *customerBloc, QWidget *parent = nullptr);
    ~SearchCustomerGroup() override;

    // 0: all customers, 1: online customers.
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index);
    const QList<Customer> &heldCustomers() const { return m_held; }
    const QString &lastKeyword() const { return m_lastKeyword; }
    QLineEdit *field() const { return m_field; }
    // The suggestion box; hidden while it has nothing to show. Its rows are made as they are
    // shown, so a search answered with a whole customer base opens as fast as one with a few.
    LazyListView *suggestions() const { return m_suggestions; }
    bool isSuggestionBoxShown() const;
    // Chooses suggestion `row` as a tap on it does.
    void chooseSuggestion(int row);
    // The searching dialog while it is open.
    QDialog *searchingDialog() const { return m_searching; }

    static constexpr int kDebounceMs = 1000;
    // The longest keyword the field takes: the search travels in the request's address, which a
    // server takes only up to a few thousand characters. A longer paste is cut, and the field
    // says so under it.
    static constexpr int kMaxKeywordLength = 100;
    QLabel *lengthHint() const { return m_lengthHint; }

private:
    void onTextEdited();
    void askForSuggestions();
    void showSuggestions(const QList<Customer> &customers);
    void onHolderState();
    void openSearchingDialog();
    void closeSearchingDialog();

    QPointer<CustomerBloc> m_bloc;
    int m_filterIndex = 0;
    QList<Customer> m_held;
    QString m_lastKeyword;
    // A search was asked for and its answer should open the box.
    bool m_awaitingResult = false;
    SelectOneToggleButton *m_filter = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_lengthHint = nullptr;
    LazyListView *m_suggestions = nullptr;
    // The customers the box shows.
    QList<Customer> m_shown;
    std::unique_ptr<Ticker> m_debounce;
    QPointer<QDialog> m_searching;
};

} // namespace brevane
