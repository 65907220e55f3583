/*
 * Runs a type-ahead field: a text change goes through onTextEdited() to updateOverlay(), which has
 * the subclass filter its items and then rebuilds the rows of a card floating on the window. The
 * card is outside the field's own layout, so an event filter on the field's ancestors keeps it in
 * place under the field. A click on a row leads, one event loop turn later, to pickRow(), which
 * drops the focus, submits the item and clears the field. Return submits the plain text instead.
 */
#include "app/view_mobile/common/auto_complete_text_field.h"

#include "app/core/common_color.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// One row of the card: the item's element across the card's width; a press and release inside
// it picks the item.
class AutoCompleteSuggestionRow : public QWidget
{
public:
    AutoCompleteSuggestionRow(QWidget *content, std::function<void()> onPick, QWidget *parent)
        : QWidget(parent), m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("autoCompleteSuggestion"));
        setCursor(Qt::PointingHandCursor);
        // The line edit has to keep the focus during a click here: losing it empties the list and
        // removes this row before the release can pick it.
        setFocusPolicy(Qt::NoFocus);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        content->setParent(this);
        // Mouse events pass through the content to the row, which does the press and release
        // tracking.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the row cancels the pick, as does a press with another button. The
        // flag is reset before the callback, so one press picks once at most.
        const bool picked = m_pressed && event->button() == Qt::LeftButton &&
                            rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (picked && m_onPick)
            m_onPick();
    }

private:
    std::function<void()> m_onPick;
    bool m_pressed = false;
};

} // namespace

AutoCompleteFieldBase::AutoCompleteFieldBase(const Decoration &decoration, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("autoCompleteInput"));
    m_edit->setPlaceholderText(decoration.hint);
    m_edit->setInputMethodHints(Qt::ImhNone);
    if (!decoration.trailingIcon.isNull())
        m_edit->addAction(decoration.trailingIcon, QLineEdit::TrailingPosition);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);

    // textChanged, unlike textEdited, also fires for text set from code through lineEdit(), so
    // that text filters the list just as typing does.
    connect(m_edit, &QLineEdit::textChanged, this, &AutoCompleteFieldBase::onTextEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &AutoCompleteFieldBase::triggerSubmitted);
    m_edit->installEventFilter(this);
}

// The window owns the card as its parent and may have deleted it already; the QPointer is null in
// that case.
AutoCompleteFieldBase::~AutoCompleteFieldBase()
{
    // The card lives on the window's overlay; it goes with the field.
    if (m_card)
        delete m_card.data();
}

void AutoCompleteFieldBase::clear()
{
    // QLineEdit::clear() emits textChanged at once. The flag makes onTextEdited() ignore it, so
    // the owner is not told of a text change and the card is rebuilt once, by the call below.
    m_clearing = true;
    m_edit->clear();
    m_clearing = false;
    m_currentText.clear();
    updateOverlay();
}

QList<QWidget *> AutoCompleteFieldBase::suggestionRows() const
{
    QList<QWidget *> rows;
    for (const QPointer<QWidget> &row : m_rows) {
        if (row)
            rows.append(row.data());
    }
    return rows;
}

void AutoCompleteFieldBase::updateOverlay(const QString &text)
{
    if (!m_card) {
        m_card = new QFrame(window());
        m_card->setObjectName(QStringLiteral("autoCompleteCard"));
        m_card->setFrameShape(QFrame::StyledPanel);
        m_card->setAutoFillBackground(true);
        m_card->setStyleSheet(
            QStringLiteral("#autoCompleteCard { background: %1; border: 1px solid %2; }")
                .arg(QColor(CommonColor::white).name(), QColor(CommonColor::grey400).name()));
        m_cardLayout = new QVBoxLayout(m_card);
        m_cardLayout->setContentsMargins(0, 0, 0, 0);
        m_cardLayout->setSpacing(0);
        watchAncestors();
    }
    refilter(text);

    for (const QPointer<QWidget> &row : std::as_const(m_rows)) {
        if (row) {
            // Deletion waits for the event loop. Hidden rows no longer count in the card's layout,
            // so the card is sized for the new rows alone.
            row->hide();
            row->deleteLater();
        }
    }
    m_rows.clear();
    const int count = shownCount();
    for (int i = 0; i < count; ++i) {
        // Built without a parent; the row's constructor adopts it.
        QWidget *content = buildShown(i, nullptr);
        // The row knows its index, not its item, and pickRow() checks that index when the timer
        // fires. With `this` as the timer's context, the call is dropped if the field is gone by
        // then.
        auto *row = new AutoCompleteSuggestionRow(
            content,
            [this, i] {
                // Picked after the row's own input has finished: the pick may rebuild the card
                // or end the field.
                QTimer::singleShot(0, this, [this, i] { pickRow(i); });
            },
            m_card);
        m_cardLayout->addWidget(row);
        m_rows.append(row);
    }
    placeCard();
}

void AutoCompleteFieldBase::placeCard()
{
    if (!m_card)
        return;
    if (m_rows.isEmpty() || !isVisible()) {
        m_card->hide();
        return;
    }
    // The field may have been moved to another window since the card was made; the card follows,
    // and the new chain of ancestors is watched.
    if (m_card->parentWidget() != window()) {
        m_card->setParent(window());
        watchAncestors();
    }
    // The field's lower left corner in window coordinates: a field 40 high at (16, 100) puts the
    // card at (16, 140).
    const QPoint below = mapTo(window(), QPoint(0, height()));
    // The width is fixed first, so that adjustSize() settles the height for it.
    m_card->setFixedWidth(width());
    m_card->adjustSize();
    m_card->move(below);
    m_card->show();
    m_card->raise();
}

void AutoCompleteFieldBase::watchAncestors()
{
    // The old filters go first, so that a widget that is no longer an ancestor stops triggering
    // placement.
    for (const QPointer<QObject> &watched : std::as_const(m_watched)) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget *w = this; w; w = w->parentWidget()) {
        if (w != this)
            w->installEventFilter(this);
        m_watched.append(w);
        // The card is positioned relative to the window, so nothing above it matters.
        if (w->isWindow())
            break;
    }
}

bool AutoCompleteFieldBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Covers a click while the field already has the focus, when no FocusIn comes to show
            // the card.
            updateOverlay(m_currentText);
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const bool focused = event->type() == QEvent::FocusIn;
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // The window going to the background or a popup keeps the field's focus.
            const bool passing =
                reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
            // Only a change against m_hadFocus is reported. When the window goes to the
            // background, the FocusOut is passed over and m_hadFocus stays true, so the FocusIn on
            // return finds no change and is not reported either.
            if (focused != m_hadFocus && !(passing && !focused)) {
                m_hadFocus = focused;
                focusChanged(focused);
                if (focused) {
                    if (!m_currentText.isEmpty())
                        updateOverlay(m_currentText);
                } else {
                    // The empty text hides the card but leaves m_currentText as it is, so the next
                    // FocusIn can bring the same suggestions back.
                    updateOverlay();
                }
            }
            break;
        }
        default:
            break;
        }
        // Events are only observed, so the line edit still handles its own clicks and focus.
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        // Placement waits one turn of the event loop, so that it reads the geometry after pending
        // layout work and not halfway through it.
        if (m_card && watched != m_card)
            QTimer::singleShot(0, this, [this] { placeCard(); });
        break;
    default:
        break;
    }
    return false;
}

void AutoCompleteFieldBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focused from the moment it is shown.
    QTimer::singleShot(0, m_edit, [edit = m_edit] {
        if (edit->isVisible())
            edit->setFocus(Qt::OtherFocusReason);
    });
    placeCard();
}

void AutoCompleteFieldBase::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The card is the window's child, so hiding the field would not hide it.
    if (m_card)
        m_card->hide();
}

void AutoCompleteFieldBase::onTextEdited(const QString &text)
{
    if (m_clearing)
        return;
    m_currentText = text;
    // The card is updated before the owner hears of the text, so filteredSuggestions() already
    // matches it. An owner that answers with updateSuggestions() filters by the m_currentText
    // stored above.
    updateOverlay(text);
    textChangedTo(text);
}

void AutoCompleteFieldBase::triggerSubmitted()
{
    // An empty text is submitted too.
    submitText(m_edit->text());
    clear();
}

void AutoCompleteFieldBase::pickRow(int index)
{
    // The index dates from when the row was built, and the list may have become shorter since.
    if (index < 0 || index >= shownCount() || !shownEnabled(index))
        return;
    // Fetched before the focus goes, because focusChanged(false) empties the shown list in
    // AutoCompleteTextField. Its submitter holds copies of the item and the callback.
    std::function<void()> submit = submitterFor(index);
    const QPointer<AutoCompleteFieldBase> self(this);
    // With an active window this sends FocusOut straight away, and eventFilter() resets
    // m_hadFocus, so the block below is skipped.
    m_edit->clearFocus();
    if (m_hadFocus) {
        // The window was not active, so no focus event came: lose the focus all the same.
        m_hadFocus = false;
        focusChanged(false);
        updateOverlay();
    }
    submit();
    // Submitting may delete the field, for instance when the owner closes its page; no member may
    // be touched then.
    if (self)
        clear();
}

} // namespace brevane::mobile
