/*
 * Edits the comments of one order line in a two-tab screen whose pages share one holder. The
 * constructor copies the line, builds the tabs, pages and buttons, and then asks the holder to
 * load the categories with the line's present comments. OK sends the copied line to the holder,
 * and its success state triggers the rest: the line goes back into the order, the order goes to
 * the second display and the screen asks to be closed. Cancel only asks to be closed.
 */
#include "app/view_desktop/screens/comment/comment_screen_product.h"

#include "app/application/second_display/second_display_service.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/translator.h"
#include "app/domain/data_request.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/comment/fix_comment_screen.h"
#include "app/view_desktop/screens/comment/keyin_comment_screen.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevane {

namespace {

// A tab of the comment screen: a comment bubble (fixed comments) or a keyboard (typed comment),
// underlined while it is the current tab.
class CommentTabButton : public QAbstractButton
{
public:
    // Auto-exclusive buttons with the same parent uncheck each other, so the two tabs need no
    // further code to keep just one checked.
    CommentTabButton(bool keyboard, QWidget *parent) : QAbstractButton(parent), m_keyboard(keyboard)
    {
        setCheckable(true);
        setAutoExclusive(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(WindowHelper::adaptiveSize(52));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        return {WindowHelper::adaptiveSize(200), WindowHelper::adaptiveSize(52)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink =
            isChecked() ? QColor(CommonColor::cerulean) : QColor(CommonColor::kTextColor);
        const qreal s = WindowHelper::adaptiveSizePro(30);
        // The icon sits two pixels above the middle, away from the underline at the bottom edge.
        // Its height is 0.8 of its width, so a 30 wide icon is 24 high.
        const QRectF icon(width() / 2.0 - s / 2, height() / 2.0 - s / 2 - 2, s, s * 0.8);
        painter.setPen(QPen(ink, 2));
        painter.setBrush(Qt::NoBrush);
        if (m_keyboard) {
            painter.drawRoundedRect(icon, 3, 3);
            // The keys are laid out in sixths of the width and fifths of the height. For a 30 by
            // 24 icon kw is 5, so the four keys of a row start at 4, 10, 16 and 22 and are 3.5
            // wide; the wide bar below them starts at 7.5 and is 15 wide.
            const qreal kw = icon.width() / 6, kh = icon.height() / 5;
            painter.setBrush(ink);
            painter.setPen(Qt::NoPen);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 4; ++c)
                    painter.drawRect(QRectF(icon.left() + kw * (0.8 + c * 1.2),
                                            icon.top() + kh * (0.8 + r * 1.3), kw * 0.7, kh * 0.8));
            painter.drawRect(
                QRectF(icon.left() + kw * 1.5, icon.top() + kh * 3.5, kw * 3, kh * 0.7));
        } else {
            QPainterPath bubble;
            // The body takes the upper 80 percent of the icon; the tail uses the rest, running
            // from the body's lower edge down to a tip at the icon's bottom and back up.
            bubble.addRoundedRect(icon.adjusted(0, 0, 0, -icon.height() * 0.2), 5, 5);
            bubble.moveTo(icon.left() + icon.width() * 0.25, icon.bottom() - icon.height() * 0.2);
            bubble.lineTo(icon.left() + icon.width() * 0.2, icon.bottom());
            bubble.lineTo(icon.left() + icon.width() * 0.45, icon.bottom() - icon.height() * 0.2);
            painter.drawPath(bubble);
        }
        if (isChecked())
            painter.fillRect(QRectF(0, height() - 3, width(), 3), ink);
    }

private:
    bool m_keyboard;
};

} // namespace

// m_line is a separate copy of the order's line, so edits stay out of m_order until they are
// applied. An index outside the order gives a default OrderItem instead. The initialiser reads
// m_order and not the parameter, which has been moved from by then; m_order must therefore stay
// declared before m_line.
CommentScreenProduct::CommentScreenProduct(Order order, qsizetype lineIndex, QWidget *parent)
    : QWidget(parent), m_bloc(makeBloc<CommentBloc>()), m_order(std::move(order)),
      m_lineIndex(lineIndex),
      m_line(std::make_shared<OrderItem>(lineIndex >= 0 && lineIndex < m_order.items.size()
                                             ? m_order.items.at(lineIndex)
                                             : OrderItem{}))
{
    setObjectName(QStringLiteral("commentScreenProduct"));
    setFixedWidth(WindowHelper::adaptiveSize(kWidth));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(10));

    // A line without a product gets an empty name in the header.
    const QString product = m_line->product ? m_line->product->name : QString();
    m_header =
        brevane::tr(QStringLiteral("comment.noteTo"), {product, QString::number(m_line->quantity)});
    column->addWidget(NotoSansText::createBoldText(m_header, WindowHelper::adaptiveSizePro(28),
                                                   BoldTextOptions{.textAlign = Qt::AlignHCenter}));

    auto *tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        m_tabs[i] = new CommentTabButton(i == 1, this);
        m_tabs[i]->setObjectName(QStringLiteral("commentTab_%1").arg(i));
        connect(m_tabs[i], &QAbstractButton::clicked, this, [this, i] { showTab(i); });
        tabRow->addWidget(m_tabs[i]);
    }
    column->addLayout(tabRow);

    m_pages = new QStackedWidget(this);
    m_fix = new FixCommentScreen(m_bloc.get());
    m_keyin = new KeyinCommentScreen(m_bloc.get());
    m_pages->addWidget(m_fix);
    m_pages->addWidget(m_keyin);
    m_pages->setFixedHeight(WindowHelper::adaptiveSize(420));
    column->addWidget(m_pages);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new DialogButton(brevane::tr(QStringLiteral("action.cancel")),
                                    DialogButton::Kind::Secondary, this);
    cancel->setObjectName(QStringLiteral("commentCancelButton"));
    auto *ok = new DialogButton(brevane::tr(QStringLiteral("action.ok")),
                                DialogButton::Kind::Primary, this);
    ok->setObjectName(QStringLiteral("commentOkButton"));
    for (DialogButton *button : {cancel, ok}) {
        button->setFixedSize(WindowHelper::adaptiveSize(140), WindowHelper::adaptiveSize(48));
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    // Has to follow the creation of both tabs and pages, as showTab() uses them without a null
    // check.
    showTab(0);

    connect(cancel, &QAbstractButton::clicked, this,
            [this] { Q_EMIT closeRequested(closeResult()); });
    connect(ok, &QAbstractButton::clicked, this, [this] {
        // Once the comments are applied, further taps on OK add no request. The request shares
        // ownership of m_line, so the line lasts as long as either side holds it.
        if (!m_applied)
            m_bloc->add(ApplyCommentsRequest{m_line});
    });
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &CommentScreenProduct::onHolderState);
    // Sent last, when the pages exist and the signal is connected, so no state that follows from
    // it is missed.
    m_bloc->add(FetchAllCommentCategoryRequest{m_line->comments});
}

CommentScreenProduct::~CommentScreenProduct() = default;

// An index other than 0 or 1 gives null. showTab() has no such check and must be given 0 or 1.
QAbstractButton *CommentScreenProduct::tabButton(int index) const
{
    return index == 0 || index == 1 ? m_tabs[index] : nullptr;
}

int CommentScreenProduct::currentTab() const
{
    return m_pages->currentIndex();
}

void CommentScreenProduct::showTab(int index)
{
    m_pages->setCurrentIndex(index);
    // Also needed for calls from code, where no tap has checked the tab. setChecked() doesn't emit
    // clicked, so this can't call back into showTab().
    m_tabs[index]->setChecked(true);
}

QString CommentScreenProduct::headerText() const
{
    return m_header;
}

// Runs on every state of the holder, including the loading ones, and acts once: on the first
// success. The flag is set before anything else, so a later state change can't send the order or
// ask to close a second time.
void CommentScreenProduct::onHolderState()
{
    if (!holds_alternative<ApplyCommentsSuccess>(m_bloc->state()) || m_applied)
        return;
    m_applied = true;
    // The order must take over the edited line before sendToSecondDisplay() turns it into JSON.
    // For an index outside the order m_line is only the default item, and the order stays as it
    // was.
    if (m_lineIndex >= 0 && m_lineIndex < m_order.items.size())
        m_order.items[m_lineIndex] = *m_line;
    sendToSecondDisplay();
    Q_EMIT closeRequested(closeResult());
}

void CommentScreenProduct::sendToSecondDisplay()
{
    // Without a display that is both switched on and configured, nothing is sent and no alert can
    // appear.
    if (!SecondDisplayService::isSwitchedOn() || !SecondDisplayService::isConfigured())
        return;
    DataRequest payload;
    payload.order = m_order.toJson();
    payload.isProcessPayment = false;
    // The alert goes over the window: this screen closes before the display answers.
    QPointer<QWidget> window(this->window());
    // The lambda takes parameters and captures nothing on purpose: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension. The QPointer turns null if the window is destroyed during the wait.
    keepWhileAlive(this, [](DataRequest payload, QPointer<QWidget> window) -> QCoro::Task<> {
        const SecondDisplayOutcome outcome =
            co_await SecondDisplayService::mirror(payload, SecondDisplayMessage::showOrder());
        if (outcome == SecondDisplayOutcome::Unreachable)
            DialogService::showAlertDialog(
                brevane::tr(QStringLiteral("apiError.connectFailed")) + QLatin1Char(' ') +
                    FileReader::settings()->secondDisplayUrl.value_or(QString()),
                window);
    }(std::move(payload), window));
}

} // namespace brevane
