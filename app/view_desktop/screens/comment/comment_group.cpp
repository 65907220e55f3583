/*
 * Shows the comments of the selected sub-category as a grid that is rebuilt from the holder on
 * each stateChanged signal. The loaded state supplies the comments and the column count, while the
 * holder's own list of chosen comments decides which buttons are marked. A tap only adds a request
 * to the holder, so a mark changes with the next rebuild and not with the tap itself.
 */
#include "app/view_desktop/screens/comment/comment_group.h"

#include "app/application/comment/comment_bloc.h"
#include "app/view_desktop/screens/comment/comment_grid.h"
#include "app/view_desktop/screens/comment/comment_spinner.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The empty cell of a placeholder: a white frame, so the grid keeps its shape.
class CommentPlaceholderCell : public QWidget
{
public:
    CommentPlaceholderCell() { setObjectName(CommentGroup::placeholderName()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = WindowHelper::adaptiveSizePro(6);
        // Moving the edges in by half a pixel keeps the one pixel wide outline inside the widget,
        // where it would otherwise be cut off in part.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

} // namespace

CommentGroup::CommentGroup(CommentBloc *commentBloc, QWidget *parent)
    : QWidget(parent), m_bloc(commentBloc)
{
    setObjectName(QStringLiteral("commentGroup"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &CommentGroup::rebuild);
    rebuild();
}

// Relies on the object name that createCommentSpinner() gives its widget; the two strings must
// stay equal.
bool CommentGroup::isShowingSpinner() const
{
    return m_content && m_content->objectName() == QStringLiteral("commentSpinner");
}

// Clears the old content first, so each early return below leaves either the spinner or an empty
// panel, with m_grid null in both cases.
void CommentGroup::rebuild()
{
    if (!m_bloc)
        return;
    // The old grid may hold the button whose tap led here: it goes once the tap is over.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = nullptr;
    m_grid = nullptr;
    const CommentState &state = m_bloc->state();
    if (holds_alternative<CommentLoading>(state)) {
        m_content = createCommentSpinner(this);
        layout()->addWidget(m_content);
        layout()->setAlignment(m_content, Qt::AlignCenter);
        return;
    }
    const auto *loaded = get_if<CommentLoaded>(&state);
    // Without a loaded state or a selected sub-category there is no column count to build a grid
    // from, so the panel stays blank.
    if (!loaded || !loaded->selectedSubCommentCategory)
        return;

    // The grid starts without a parent and is handed to the scroll area at the end. A column count
    // below one is raised to one by the grid.
    m_grid = new CommentGrid(int(loaded->selectedSubCommentCategory->totalColumns), 2.0);
    QPointer<CommentBloc> bloc = m_bloc;
    const QList<Comment> &chosen = m_bloc->comments();
    for (const Comment &comment : loaded->comments) {
        // A comment that is not displayed still takes up a cell, so those after it keep their row
        // and column.
        if (!comment.display) {
            m_grid->addCell(new CommentPlaceholderCell);
            continue;
        }
        TextElement *label = NotoSansText::createNormalText(
            comment.name.value_or(QString()), WindowHelper::adaptiveSizePro(16),
            NormalTextOptions{
                .color = comment.textColor(), .maxLines = 2, .textAlign = Qt::AlignHCenter});
        auto *button = new GradientButton(comment.buttonColor(), label, chosen.contains(comment));
        // The button may outlive this state, so it keeps its own copy of the comment and a guarded
        // pointer to the holder.
        connect(button, &QAbstractButton::clicked, this, [bloc, comment] {
            if (bloc)
                bloc->add(AddCommentRequest{comment});
        });
        button->setObjectName(QStringLiteral("comment_") + comment.code);
        m_grid->addCell(button);
    }
    m_content = createCommentScroll(QStringLiteral("commentGridScroll"), m_grid, this);
    layout()->addWidget(m_content);
}

} // namespace brevane
