/*
 * Keeps a text field and the key-in comment of a CommentBloc in step. Text flows from the holder
 * into the field on construction and on each show, with the field's signals blocked, and from the
 * field to the holder on every edit. The holder is held weakly, so without it the field loads
 * empty and edits go nowhere.
 */
#include "app/view_desktop/screens/comment/keyin_comment_screen.h"

#include "app/application/comment/comment_bloc.h"
#include "app/core/translator.h"
#include "app/widgets/header/text_field_wrapper.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brevane {

KeyinCommentScreen::KeyinCommentScreen(CommentBloc *commentBloc, QWidget *parent)
    : QWidget(parent), m_bloc(commentBloc), m_field(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("keyinCommentScreen"));
    m_field->setObjectName(QStringLiteral("keyinCommentField"));
    m_field->setPlaceholderText(brevane::tr(QStringLiteral("placeholder.enterValue")));
    m_field->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(18)));
    // Five lines high.
    const QFontMetrics metrics(m_field->font());
    m_field->setFixedHeight(metrics.lineSpacing() * 5 + WindowHelper::adaptiveSize(16));
    // Mouse presses in a scroll area arrive at its viewport, so the filter sits there and not on
    // the field.
    m_field->viewport()->installEventFilter(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, WindowHelper::adaptiveSize(8), 0, 0);
    column->addWidget(new TextFieldWrapper(m_field, this));
    column->addStretch(1);
    // Loaded before the connection below.
    loadFromHolder();
    connect(m_field, &QPlainTextEdit::textChanged, this, &KeyinCommentScreen::onTextChanged);
}

void KeyinCommentScreen::loadFromHolder()
{
    // Without the blocker, filling the field would send the holder its own text back as a change.
    const QSignalBlocker quiet(m_field);
    const std::optional<Comment> keyin = m_bloc ? m_bloc->keyinComment() : std::nullopt;
    m_field->setPlainText(keyin ? keyin->name.value_or(QString()) : QString());
}

void KeyinCommentScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadFromHolder();
}

bool KeyinCommentScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A tap into the field brings up the system's on-screen keyboard where the terminal asks for
    // it.
    if (watched == m_field->viewport() && event->type() == QEvent::MouseButtonPress) {
#ifdef Q_OS_WIN
        WindowHelper::openOnScreenKeyboard();
#endif
    }
    // The press is passed on, so the field still places its cursor.
    return QWidget::eventFilter(watched, event);
}

void KeyinCommentScreen::onTextChanged()
{
    QString text = m_field->toPlainText();
    // A paste that makes 1005 characters is cut to the first 1000. The blocker keeps setPlainText
    // from entering this slot again, and the cursor is moved because setPlainText puts it back at
    // the start.
    if (text.size() > kMaxLength) {
        text.truncate(kMaxLength);
        const QSignalBlocker quiet(m_field);
        m_field->setPlainText(text);
        m_field->moveCursor(QTextCursor::End);
    }
    if (m_bloc)
        m_bloc->add(ChangeKeyinCommentsRequest{text});
}

} // namespace brevane
