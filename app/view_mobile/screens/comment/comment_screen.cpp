/*
 * Lets the user pick comments for an order line from a catalogue or type one, and applies them on
 * OK. The choice lives in a shared comment bloc: a tap or an edit becomes an event, and the
 * catalogue widgets redraw from the state that follows. The category strips and the comment grid
 * redraw in the loaded state alone and otherwise keep what they show. CommentPage arranges both
 * tabs around a bloc and an OK callback passed to it; CommentScreen supplies these, starts the
 * bloc from the line's comments and closes with true once they are applied.
 */
#include "app/view_mobile/screens/comment/comment_screen.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/order/order_item.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/retire_widget.h"
#include "app/widgets/vector_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kCommentStripHeight = 50;

QLabel *commentLabel(const QString &text, const QColor &color, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    // Names come from data, so markup characters in them are shown as typed and not interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(14));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The callback is moved into the connection, whose context is the parent, so it is dropped when
// the parent goes. An empty function is allowed and makes the tap do nothing.
QPushButton *makeCommentOk(QWidget *parent, std::function<void()> onOk)
{
    QPushButton *ok = commonButton(brevane::tr(QStringLiteral("action.ok")), parent);
    ok->setObjectName(QStringLiteral("commentOk"));
    ok->setMinimumSize(100, 44);
    QObject::connect(ok, &QPushButton::clicked, parent, [onOk = std::move(onOk)] {
        if (onOk)
            onOk();
    });
    return ok;
}

// The stretch pushes the button to the right end, and adding it to the layout makes the row its
// parent in place of the one it was created with.
QWidget *commentOkRow(QWidget *parent, QPushButton *ok)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->addStretch(1);
    layout->addWidget(ok);
    return row;
}

// The guard shared by the strips and the grid. In another state they return before clearing
// anything, so the buttons of the last loaded state stay in place while a change is being worked
// on.
bool isCommentShown(const CommentState &state)
{
    return holds_alternative<CommentLoaded>(state);
}

} // namespace

// --- CommentButtonStrip ----------------------------------------------------------------------

CommentButtonStrip::CommentButtonStrip(CommentBloc &bloc, const QString &name, QWidget *parent)
    : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(kCommentStripHeight);
    m_strip = new QWidget(scroll);
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Keeps the buttons to the left, and is the last item of the row, before which addButton
    // inserts.
    row->addStretch(1);
    scroll->setWidget(m_strip);
    layout->addWidget(scroll);
    // Covers later changes only. The first drawing is left to the subclass constructors, because a
    // virtual call made during this constructor would not reach their rebuild.
    connect(&bloc, &BlocBase::stateChanged, this, [this] { rebuild(); });
}

void CommentButtonStrip::clearButtons()
{
    // A rebuild may run inside a button's own click (a category chosen): the buttons leave the
    // strip at once and are deleted once that click is over.
    for (GradientButtonMb *button : std::as_const(m_buttons))
        retireWidget(button);
    m_buttons.clear();
}

// Takes a button created without a parent and makes the strip its owner.
void CommentButtonStrip::addButton(GradientButtonMb *button)
{
    auto *row = static_cast<QHBoxLayout *>(m_strip->layout());
    button->setParent(m_strip);
    // 50 - 8 gives 42 pixels, which fits inside the strip's fixed height.
    button->setMinimumHeight(kCommentStripHeight - 8);
    // The last index belongs to the stretch. With three buttons the count is 4, so the new one
    // goes in at 3, after the third button and before the stretch.
    row->insertWidget(row->count() - 1, button);
    m_buttons.append(button);
}

// --- CommentCategoryGroup --------------------------------------------------------------------

CommentCategoryGroup::CommentCategoryGroup(CommentBloc &bloc, QWidget *parent)
    : CommentButtonStrip(bloc, QStringLiteral("CommentCategoryGroup"), parent)
{
    // Draws the state the bloc is already in, since the connection made by the base class reports
    // changes alone.
    rebuild();
}

void CommentCategoryGroup::rebuild()
{
    if (!m_bloc)
        return;
    const CommentState &state = m_bloc->state();
    if (!isCommentShown(state))
        return;
    clearButtons();
    const CommentView &view = viewOf(state);
    for (const CommentCategory &category : view.commentCategories) {
        // The selection is matched by name, so names must differ for a single button to be marked.
        const bool selected =
            view.selectedCommentCategory && view.selectedCommentCategory->name == category.name;
        auto *button = new GradientButtonMb(
            category.buttonColor(), commentLabel(category.name, category.textColor()), selected);
        // The category is captured by copy, because the state it comes from may be replaced while
        // the button still exists. The strip is not touched here: the mark moves when the bloc's
        // next loaded state causes a rebuild.
        connect(button, &QAbstractButton::clicked, this, [this, category] {
            if (m_bloc)
                m_bloc->add(FetchAllSubCommentCategoryRequest{category});
        });
        addButton(button);
    }
}

// --- SubCommentCategoryGroup -----------------------------------------------------------------

SubCommentCategoryGroup::SubCommentCategoryGroup(CommentBloc &bloc, QWidget *parent)
    : CommentButtonStrip(bloc, QStringLiteral("SubCommentCategoryGroup"), parent)
{
    rebuild();
}

void SubCommentCategoryGroup::rebuild()
{
    if (!m_bloc)
        return;
    const CommentState &state = m_bloc->state();
    if (!isCommentShown(state))
        return;
    const CommentView &view = viewOf(state);
    // With no category selected the strip is shown; with one selected, its isExpanded decides. A
    // selected category that is not expanded hides the strip.
    const bool visible = !view.selectedCommentCategory || view.selectedCommentCategory->isExpanded;
    setVisible(visible);
    // Cleared before the early return, so a hidden strip keeps no buttons of the category shown
    // before.
    clearButtons();
    if (!visible)
        return;
    for (const SubCommentCategory &sub : view.subCommentCategories) {
        const bool selected =
            view.selectedSubCommentCategory && view.selectedSubCommentCategory->name == sub.name;
        // The name is optional here, unlike a category's, and a missing one gives an empty label.
        auto *button = new GradientButtonMb(
            sub.buttonColor(), commentLabel(sub.name.value_or(QString()), sub.textColor()),
            selected);
        // These buttons show the sub-categories and are not for choosing: neither a tap nor the
        // keyboard focus reaches them, and no click is connected.
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setFocusPolicy(Qt::NoFocus);
        addButton(button);
    }
}

// --- CommentGroup ----------------------------------------------------------------------------

CommentGroup::CommentGroup(CommentBloc &bloc, QWidget *parent) : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(QStringLiteral("CommentGroup"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget(scroll);
    auto *grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_grid);
    layout->addWidget(scroll, 1);
    // Shares the space with the scroll area; rebuild shows one of the two, depending on whether
    // there is a comment to display.
    m_message = commentLabel(brevane::tr(QStringLiteral("comment.noComment")),
                             QColor(CommonColor::textColor), this);
    m_message->setObjectName(QStringLiteral("noComment"));
    layout->addWidget(m_message, 1);
    connect(&bloc, &BlocBase::stateChanged, this, &CommentGroup::rebuild);
    rebuild();
}

// Replaces all tiles from the loaded state: filters the comments, switches between grid and
// message, creates the buttons with their colours and chosen marks, and leaves the placing to
// layoutTiles.
void CommentGroup::rebuild()
{
    if (!m_bloc)
        return;
    const CommentState &state = m_bloc->state();
    if (!isCommentShown(state))
        return;
    // A rebuild may run inside a button's own click (a comment chosen).
    for (GradientButtonMb *button : std::as_const(m_buttons))
        retireWidget(button);
    m_buttons.clear();
    m_shown.clear();
    // A comment without a name, or with display off, gets no tile. Filtering first lets the
    // message and the grid go by the same list, so a catalogue of hidden comments counts as empty.
    for (const Comment &comment : viewOf(state).comments) {
        if (comment.name && !comment.name->isEmpty() && comment.display)
            m_shown.append(comment);
    }
    m_message->setVisible(m_shown.isEmpty());
    // The grid's parent is the scroll area's viewport and the next one up is the scroll area
    // itself. Hiding just the grid would leave an empty area taking half the space beside the
    // message.
    m_grid->parentWidget()->parentWidget()->setVisible(!m_shown.isEmpty());
    const QList<Comment> &chosen = m_bloc->comments();
    for (const Comment &comment : std::as_const(m_shown)) {
        // There are two fallbacks to white: a missing or blank colour is caught here, and text
        // that is no colour gives an invalid QColor, caught where the button is made. For example,
        // " #ff0000 " is trimmed and gives red, while "abc" ends up white.
        const QColor fill = comment.color && !comment.color->trimmed().isEmpty()
                                ? QColor(comment.color->trimmed())
                                : QColor(CommonColor::white);
        const QColor text = !comment.txtColor.trimmed().isEmpty()
                                ? QColor(comment.txtColor.trimmed())
                                : QColor(CommonColor::textColor);
        auto *button = new GradientButtonMb(fill.isValid() ? fill : QColor(CommonColor::white),
                                            commentLabel(comment.displayName(), text),
                                            chosen.contains(comment), m_grid);
        // The tile does not change its own mark; whether it is chosen is read from the bloc's
        // comments at the next rebuild.
        connect(button, &QAbstractButton::clicked, this, [this, comment] {
            if (m_bloc)
                m_bloc->add(AddCommentRequest{comment});
        });
        m_buttons.append(button);
    }
    layoutTiles();
}

// Places the tiles in two columns and derives their height from half the viewport's width. A
// viewport 362 wide gives (362 - 2) / 2 = 180 and a height of 72. The width serves this
// calculation alone, as the grid layout itself stretches the columns. The minimum of 40 keeps the
// height at 16 before the viewport has a proper size.
void CommentGroup::layoutTiles()
{
    auto *grid = static_cast<QGridLayout *>(m_grid->layout());
    const int width = std::max(40, (m_grid->parentWidget()->width() - 2) / 2);
    const int height = int(width / 2.5);
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setFixedHeight(height);
        // Index 3 goes to row 1, column 1. After a resize the buttons are already in this grid; Qt
        // takes a widget out of its layout before adding it again, so no tile is entered twice.
        grid->addWidget(m_buttons[i], i / 2, i % 2);
    }
}

void CommentGroup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTiles();
}

// --- FixComment ------------------------------------------------------------------------------

FixComment::FixComment(CommentBloc &bloc, std::function<void()> onOk, QWidget *parent)
    : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(QStringLiteral("FixComment"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    m_content = new QWidget(this);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(4);
    // The three groups know nothing of each other: a tap in one reaches the others as a state
    // change of the bloc they share.
    m_categories = new CommentCategoryGroup(bloc, m_content);
    m_subCategories = new SubCommentCategoryGroup(bloc, m_content);
    m_grid = new CommentGroup(bloc, m_content);
    content->addWidget(m_categories);
    content->addWidget(m_subCategories);
    content->addWidget(m_grid, 1);
    layout->addWidget(m_content, 1);

    auto *progress = new QProgressBar(this);
    // Equal limits of zero turn the bar into a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(48, 6);
    m_progress = new QWidget(this);
    m_progress->setObjectName(QStringLiteral("commentProgress"));
    auto *centre = new QVBoxLayout(m_progress);
    centre->addWidget(progress, 0, Qt::AlignCenter);
    layout->addWidget(m_progress, 1);

    m_noItem = commentLabel(brevane::tr(QStringLiteral("noData.noItem")),
                            QColor(CommonColor::textColor), this);
    m_noItem->setObjectName(QStringLiteral("noItem"));
    layout->addWidget(m_noItem, 1);

    m_ok = makeCommentOk(this, std::move(onOk));
    layout->addWidget(commentOkRow(this, m_ok));
    connect(&bloc, &BlocBase::stateChanged, this, &FixComment::refresh);
    refresh();
}

// Exactly one of content, progress and the no-item text is visible after this. Loading or loaded
// with categories shows the content, loading without them the progress, and loaded without them
// the text. A state that is neither loading nor loaded shows the text as well, even if categories
// are present.
void FixComment::refresh()
{
    if (!m_bloc)
        return;
    const CommentState &state = m_bloc->state();
    const bool loading = holds_alternative<CommentLoading>(state);
    const bool loaded = holds_alternative<CommentLoaded>(state);
    const bool hasCatalogue = !viewOf(state).commentCategories.isEmpty();
    // The content keeps its place while a change is applied, so the grid does not jump; a
    // catalogue with nothing in it shows as no catalogue at all.
    m_content->setVisible((loaded || loading) && hasCatalogue);
    m_progress->setVisible(loading && !hasCatalogue);
    m_noItem->setVisible(!loading && !(loaded && hasCatalogue));
}

// --- KeyinComment ----------------------------------------------------------------------------

KeyinComment::KeyinComment(CommentBloc &bloc, std::function<void()> onOk, QWidget *parent)
    : QWidget(parent), m_bloc(&bloc)
{
    setObjectName(QStringLiteral("KeyinComment"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(QStringLiteral("keyinField"));
    m_field->setPlaceholderText(brevane::tr(QStringLiteral("placeholder.enterValue")));
    m_field->setFont(NotoSansText::font(16));
    m_field->setStyleSheet(inputFieldStyleSheet());
    const int lineHeight = QFontMetrics(m_field->font()).lineSpacing();
    // Room for five lines of the field's font plus its padding above and below; longer text
    // scrolls inside the field.
    m_field->setFixedHeight(lineHeight * 5 + 2 * theme().inputPadding + 8);
    // Text flows from the field to the bloc on each edit. Nothing here writes the bloc's later
    // states back into the field, so typing is not disturbed by them.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_field->toPlainText();
        if (text.size() > kMaxLength) {
            text.truncate(kMaxLength);
            // Setting the text would emit textChanged again and run this handler inside itself.
            const QSignalBlocker blocker(m_field);
            m_field->setPlainText(text);
            // Replacing the text puts the cursor at the start, which would make the next typed
            // character land in front.
            m_field->moveCursor(QTextCursor::End);
        }
        // Sent after the cut, so the bloc never receives more than kMaxLength characters from
        // here. Emptying the field is sent too, as an empty text.
        if (m_bloc)
            m_bloc->add(ChangeKeyinCommentsRequest{text});
    });
    layout->addWidget(m_field);
    layout->addStretch(1);
    m_ok = makeCommentOk(this, std::move(onOk));
    layout->addWidget(commentOkRow(this, m_ok));
}

void KeyinComment::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started || !m_bloc)
        return;
    // The field starts, when the tab is first shown, from the first chosen comment without a code.
    m_started = true;
    QString start;
    for (const Comment &comment : m_bloc->comments()) {
        if (comment.code.isEmpty()) {
            start = comment.name.value_or(QString());
            break;
        }
    }
    // Filling the field is not an edit by the user; with signals blocked no change request goes to
    // the bloc. If no chosen comment lacks a code, the field starts empty.
    const QSignalBlocker blocker(m_field);
    m_field->setPlainText(start.left(kMaxLength));
    m_field->moveCursor(QTextCursor::End);
}

// --- CommentPage -----------------------------------------------------------------------------

CommentPage::CommentPage(CommentBloc &bloc, std::function<void()> onOk, QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(brevane::tr(QStringLiteral("title.comment")), false, this);
    m_back = bar->addBackButton([this] { back(); });
    layout->addWidget(bar);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("commentTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(NotoSansText::font(15));
    // Each tab with its icon: a comment for the fixed comments, a keyboard for typing one.
    const QColor tabIcon(CommonColor::white);
    m_tabs->addTab(VectorIcon::icon(VectorIconKind::CommentBank, tabIcon, 24),
                   brevane::tr(QStringLiteral("comment.fixComment")));
    m_tabs->addTab(VectorIcon::icon(VectorIconKind::Keyboard, tabIcon, 24),
                   brevane::tr(QStringLiteral("comment.keyinComment")));
    m_tabs->setIconSize(QSize(22, 22));
    m_tabs->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: %1; color: %2; min-height: 44px; }"
                       "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; }")
            .arg(theme().appBarBackground.name(), QColor(CommonColor::grey300).name(),
                 QColor(CommonColor::white).name()));
    layout->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    // Both tabs get a copy of the same callback, so OK does the same from either one, whichever
    // way the comments were entered.
    m_fix = new FixComment(bloc, onOk, m_pages);
    m_keyin = new KeyinComment(bloc, onOk, m_pages);
    m_pages->addWidget(m_fix);
    m_pages->addWidget(m_keyin);
    layout->addWidget(m_pages, 1);
    // This signal also comes for a tap on the tab that is already current, when currentChanged
    // stays silent, so the keyboard closes in that case too.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index == 0)
            hideKeyboard();
    });
    // The tab index is used directly as the page index, so tabs and pages must be added in the
    // same order: 0 for the fixed comments, 1 for typing.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

void CommentPage::hideKeyboard()
{
    // Focus moves to the page itself: the key-in field loses it and the soft keyboard closes.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

// Pops only while this page is in front, so a back action that arrives late cannot close some
// other page. No result is passed, which lets the caller tell leaving from applying, where the
// result is true.
void CommentPage::back()
{
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
}

void CommentPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // The event is not handed to the base class, which would ignore it and let it travel on to
        // the parent widget, where the same key could be acted on again.
        back();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- CommentScreen ---------------------------------------------------------------------------

CommentScreen::CommentScreen(std::shared_ptr<OrderItem> line, QWidget *parent)
    : CommentScreen(makeBloc<CommentBloc>(), std::move(line), parent)
{
}

// The order of initialisation matters. The base class is built first and takes a reference to the
// bloc while the parameter still owns it; only then is the pointer moved into the member. The
// object does not move, so the reference stays valid. The OK callback captures this before
// m_commentBloc and m_line exist, which works because it runs on a tap and not during
// construction.
CommentScreen::CommentScreen(BlocPtr<CommentBloc> bloc, std::shared_ptr<OrderItem> line,
                             QWidget *parent)
    : CommentPage(
          *bloc,
          [this] {
              if (m_commentBloc)
                  m_commentBloc->add(ApplyCommentsRequest{m_line});
          },
          parent),
      m_commentBloc(std::move(bloc)), m_line(std::move(line))
{
    setObjectName(QStringLiteral("CommentScreen"));
    // OK does not close the page itself: it sends the apply request, and the page closes when the
    // success state arrives. Until then it stays open, as it does if another state comes instead.
    connect(m_commentBloc.get(), &BlocBase::stateChanged, this, [this] {
        if (!holds_alternative<ApplyCommentsSuccess>(m_commentBloc->state()))
            return;
        // If another page is in front by now, or there is no navigator, nothing is popped.
        if (Navigator *navigator = Navigator::of(this);
            navigator && navigator->currentPage() == this)
            navigator->pop(true);
    });
    // Added after the connections are made, so the resulting states reach the widgets and the
    // handler above. A null line starts with no chosen comments.
    m_commentBloc->add(
        FetchAllCommentCategoryRequest{m_line ? m_line->comments : QList<Comment>{}});
}

// The bloc pointer is a member and is released before the base class deletes the child widgets, so
// their destructors must not rely on the bloc.
CommentScreen::~CommentScreen() = default;

// --- DrawTriangleShape -----------------------------------------------------------------------

void DrawTriangleShape::paint(QPainter &painter, const QSizeF &size) const
{
    // A triangle with its upright side on the left and its tip at mid-height on the right. For a
    // size of 10 by 20 the corners are (0, 0), (0, 20) and (10, 10).
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, size.height());
    path.lineTo(size.width(), size.height() / 2);
    path.closeSubpath();
    // Saved and restored around the drawing, so the antialiasing hint does not carry over to what
    // the caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, m_color);
    painter.restore();
}

} // namespace brevane::mobile
