/*
 * Turns typing into customer searches and their answers into a list of suggestions. An edit
 * restarts a wait, after which a new keyword goes to the bloc as an event; the answer comes back
 * through stateChanged, is kept in m_held and is copied to m_shown, from which the list makes its
 * rows. m_awaitingResult links the two halves, so that a result announced for another reason does
 * not open the box. The searching dialog opens on the loading state and closes on found or not
 * found.
 */
#include "app/view_desktop/screens/customer/search_customer_group.h"

#include "app/application/customer/customer_bloc.h"
#include "app/core/clock.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/barrier_dialog.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/header/text_field_wrapper.h"
#include "app/widgets/lazy_list_view.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brevane {

namespace {

constexpr int kSuggestionRowHeight = 48;
constexpr int kSuggestionRowsShown = 5;

// One suggestion: the full name on the left, the phone number on the right, a thin line below.
QWidget *suggestionRow(const Customer &customer, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(WindowHelper::adaptiveSize(12), 0, WindowHelper::adaptiveSize(12),
                               0);
    column->setSpacing(0);
    auto *texts = new QHBoxLayout;
    const qreal size = WindowHelper::adaptiveSizePro(16);
    texts->addWidget(NotoSansText::createNormalText(customer.fullName, size), 1);
    texts->addWidget(NotoSansText::createNormalText(
        customer.phoneNumber.value_or(QString()), size,
        NormalTextOptions{.color = QColor(CommonColor::kTextColor), .textAlign = Qt::AlignRight}));
    // Equal stretches above and below centre the texts, while the line stays at the row's bottom
    // edge.
    column->addStretch(1);
    column->addLayout(texts);
    column->addStretch(1);
    auto *line = new QFrame(row);
    line->setFixedHeight(1);
    // The line is nothing but its background, so without the fill the palette colour below would
    // not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::greyLight));
    line->setPalette(palette);
    column->addWidget(line);
    return row;
}

} // namespace

SearchCustomerGroup::SearchCustomerGroup(CustomerBloc *customerBloc, QWidget *parent)
    : QWidget(parent), m_bloc(customerBloc)
{
    setObjectName(QStringLiteral("searchCustomerGroup"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(
        NotoSansText::createBoldText(brevane::tr(QStringLiteral("customer.customer")),
                                     WindowHelper::adaptiveSizePro(18)),
        1);
    // The buttons report "0" or "1" as text, which becomes the filter index; "0" agrees with the
    // initial value of m_filterIndex.
    m_filter = new SelectOneToggleButton(
        2,
        {brevane::tr(QStringLiteral("title.allCustomer")),
         brevane::tr(QStringLiteral("title.onlCustomer"))},
        [this](const QString &value) { setFilterIndex(value.toInt()); },
        {QStringLiteral("0"), QStringLiteral("1")}, QStringLiteral("0"), this);
    m_filter->setObjectName(QStringLiteral("customerFilter"));
    titleRow->addWidget(m_filter);
    column->addLayout(titleRow);

    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("customerSearchField"));
    m_field->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(18)));
    m_field->setMinimumHeight(WindowHelper::adaptiveSize(44));
    m_field->setClearButtonEnabled(true);
    m_field->setMaxLength(kMaxKeywordLength);
    column->addWidget(new TextFieldWrapper(m_field, this));
    m_lengthHint = new QLabel(brevane::tr(QStringLiteral("clientNotification.searchTextTooLong"),
                                          {QString::number(kMaxKeywordLength)}));
    m_lengthHint->setTextFormat(Qt::PlainText);
    m_lengthHint->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(14)));
    m_lengthHint->setObjectName(QStringLiteral("customerSearchLengthHint"));
    m_lengthHint->setWordWrap(true);
    m_lengthHint->hide();
    column->addWidget(m_lengthHint);

    m_suggestions = new LazyListView(this);
    m_suggestions->setObjectName(QStringLiteral("customerSuggestions"));
    // Without focus of its own, the list leaves the keyboard in the search field when it is
    // clicked.
    m_suggestions->setFocusPolicy(Qt::NoFocus);
    m_suggestions->setRows(WindowHelper::adaptiveSize(kSuggestionRowHeight), 0);
    // Rows are made from m_shown on demand, so m_shown has to be replaced before the list is
    // reset. An index past its end gives no widget.
    m_suggestions->setFactory([this](int index, QWidget *parent) -> QWidget * {
        return index < m_shown.size() ? suggestionRow(m_shown.at(index), parent) : nullptr;
    });
    m_suggestions->hide();
    column->addWidget(m_suggestions);

    connect(m_field, &QLineEdit::textChanged, this, &SearchCustomerGroup::onTextEdited);
    connect(m_suggestions, &LazyListView::rowClicked, this, &SearchCustomerGroup::chooseSuggestion);
    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &SearchCustomerGroup::onHolderState);
}

SearchCustomerGroup::~SearchCustomerGroup()
{
    if (m_searching)
        m_searching->deleteLater();
}

void SearchCustomerGroup::setFilterIndex(int index)
{
    m_filterIndex = index;
    // The typed text and the last keyword stay; only the held list goes (through the holder).
    if (m_bloc)
        m_bloc->add(ResetCustomerRequest{});
}

bool SearchCustomerGroup::isSuggestionBoxShown() const
{
    return !m_suggestions->isHidden();
}

void SearchCustomerGroup::onTextEdited()
{
    // The field cuts its text at the limit, so the size can reach 100 but not pass it. The hint
    // therefore also shows for a keyword of exactly 100 characters.
    m_lengthHint->setVisible(m_field->text().size() >= kMaxKeywordLength);
    // Every change starts the wait again; the box waits for the answer too.
    m_debounce = Clock::instance().startPeriodic(kDebounceMs, this, [this] {
        // The ticker is periodic; stopping it on its first tick makes it fire once per pause in
        // typing.
        m_debounce->stop();
        askForSuggestions();
    });
}

void SearchCustomerGroup::askForSuggestions()
{
    const QString text = m_field->text();
    // Clearing the field hides the box but keeps m_lastKeyword. Typing "ann", clearing it and
    // typing "ann" again thus sends no second search and shows the held list instead.
    if (text.isEmpty()) {
        showSuggestions({});
        return;
    }
    if (text != m_lastKeyword && m_bloc) {
        m_lastKeyword = text;
        // Set before the event is added, so an answer that comes during add() already finds the
        // flag.
        m_awaitingResult = true;
        m_bloc->add(SearchCustomerByKeyWord{m_filterIndex != 0, text, false});
    }
    // Until a new answer arrives the box shows the held list, or stays hidden when that list is
    // empty.
    showSuggestions(m_held);
}

void SearchCustomerGroup::showSuggestions(const QList<Customer> &customers)
{
    // A new answer is shown from its first row.
    m_shown = customers;
    m_suggestions->restoreScroll(0);
    m_suggestions->reset(int(m_shown.size()));
    if (customers.isEmpty()) {
        m_suggestions->hide();
        return;
    }
    const int rowHeight = WindowHelper::adaptiveSize(kSuggestionRowHeight);
    // The box grows with the answer up to five rows and scrolls beyond that. With a row of 48
    // pixels, 2 customers give 2 * 48 + 2 = 98 and 12 customers give 5 * 48 + 2 = 242.
    m_suggestions->setFixedHeight(
        rowHeight * std::min<int>(int(customers.size()), kSuggestionRowsShown) + 2);
    m_suggestions->show();
}

void SearchCustomerGroup::chooseSuggestion(int row)
{
    if (row < 0 || row >= m_held.size() || !m_bloc)
        return;
    // Taken as a copy, because handling the event can bring a new state that replaces m_held.
    const Customer chosen = m_held.at(row);
    // Dropped before the event is added, so the result the selection brings leaves the box closed,
    // even if a typed search was still unanswered.
    m_awaitingResult = false;
    m_suggestions->hide();
    m_bloc->add(SelectCustomerRequest{chosen});
}

void SearchCustomerGroup::onHolderState()
{
    if (!m_bloc)
        return;
    const CustomerState &state = m_bloc->state();
    if (const auto *found = get_if<CustomerFound>(&state)) {
        m_held = found->customers;
        closeSearchingDialog();
    } else if (holds_alternative<CustomerNotFound>(state)) {
        m_held.clear();
        closeSearchingDialog();
    } else if (holds_alternative<SearchCustomerLoading>(state)) {
        // Loading returns before the flag is looked at, so m_awaitingResult survives until the
        // answer itself arrives.
        openSearchingDialog();
        return;
    } else {
        return;
    }
    // The answer to the search asked for last fills the box; the result a selection or a
    // clear announces does not open it again.
    if (m_awaitingResult && !m_field->text().isEmpty()) {
        m_awaitingResult = false;
        showSuggestions(m_held);
    } else if (m_held.isEmpty()) {
        // A result nobody typed for hides the box when it is empty; otherwise it only updates
        // m_held.
        m_suggestions->hide();
    }
}

void SearchCustomerGroup::openSearchingDialog()
{
    if (m_searching)
        return;
    auto *dialog = new BarrierDialog(this, false);
    dialog->setObjectName(QStringLiteral("customerSearchingDialog"));
    dialog->cardLayout()->addWidget(NotoSansText::createItalicText(
        brevane::tr(QStringLiteral("title.searching")), WindowHelper::adaptiveSizePro(18)));
    auto *progress = new QProgressBar;
    // An equal minimum and maximum make the bar run without end, as the length of a search is not
    // known.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(WindowHelper::adaptiveSize(240));
    dialog->cardLayout()->addWidget(progress, 0, Qt::AlignHCenter);
    // Stored before the dialog is presented, so a state that arrives meanwhile finds it and can
    // close it.
    m_searching = dialog;
    dialog->present();
}

void SearchCustomerGroup::closeSearchingDialog()
{
    if (m_searching)
        m_searching->done(0);
    // Cleared at once instead of when the dialog is destroyed, so the next loading state opens a
    // new one.
    m_searching = nullptr;
}

} // namespace brevane
