/*
 * Mirrors the state of the comment holder as a bar of category buttons. Each stateChanged signal
 * runs a full rebuild: the old content is dropped, then a spinner, a message or a scrolled grid
 * takes its place in the one layout. A tap changes nothing here directly; it adds a request to the
 * holder, and the bar follows when the holder's state changes. The query methods read whatever the
 * last rebuild left behind.
 */
#include "app/view_desktop/screens/comment/comment_category_group.h"

#include "app/application/comment/comment_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/comment/comment_grid.h"
#include "app/view_desktop/screens/comment/comment_spinner.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {

CommentCategoryGroup::CommentCategoryGroup(CommentBloc *commentBloc, QWidget *parent)
    : QWidget(parent), m_bloc(commentBloc)
{
    setObjectName(QStringLiteral("commentCategoryGroup"));
    // rebuild() reaches this layout through layout(), so it has to exist before the first call
    // below.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(WindowHelper::adaptiveSize(80));
    if (m_bloc)
        connect(m_bloc.data(), &BlocBase::stateChanged, this, &CommentCategoryGroup::rebuild);
    rebuild();
}

// The static_cast holds because rebuild() puts nothing but GradientButton objects into this grid.
// The list is empty while the spinner or the message is shown, as m_grid is null then.
QList<GradientButton *> CommentCategoryGroup::buttons() const
{
    QList<GradientButton *> shown;
    if (m_grid) {
        for (int i = 0; i < m_grid->cellCount(); ++i)
            shown.append(static_cast<GradientButton *>(m_grid->cell(i)));
    }
    return shown;
}

bool CommentCategoryGroup::isShowingSpinner() const
{
    return m_content && m_content->objectName() == QStringLiteral("commentSpinner");
}

// Only the message is stored as a TextElement in m_content, so for the spinner, the scroll area or
// no content the cast gives null and the result is empty.
QString CommentCategoryGroup::messageText() const
{
    const auto *text = qobject_cast<TextElement *>(m_content);
    return text ? text->text() : QString();
}

void CommentCategoryGroup::clearContent()
{
    // The content may hold the button whose tap led here: it goes once the tap is over.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // Both pointers are reset at once, although the widgets live on until the event loop deletes
    // them, so the query methods can't reach widgets on their way out.
    m_content = nullptr;
    m_grid = nullptr;
}

void CommentCategoryGroup::rebuild()
{
    if (!m_bloc)
        return;
    clearContent();
    const CommentState &state = m_bloc->state();
    if (holds_alternative<CommentLoading>(state)) {
        m_content = createCommentSpinner(this);
        layout()->addWidget(m_content);
        // The alignment can only be set once the layout holds the widget, hence after addWidget.
        layout()->setAlignment(m_content, Qt::AlignCenter);
        return;
    }
    const auto *loaded = get_if<CommentLoaded>(&state);
    // Any state that is neither loading nor loaded ends here with the message.
    if (!loaded) {
        auto *text = NotoSansText::createNormalText(
            brevane::tr(QStringLiteral("noData.noItem")), WindowHelper::adaptiveSizePro(18),
            NormalTextOptions{.textAlign = Qt::AlignHCenter});
        m_content = text;
        layout()->addWidget(m_content);
        return;
    }
    const qsizetype count = loaded->commentCategories.size();
    // With kColumns at 5, up to five categories fill one row and get the lower bar; the sixth
    // starts a second row, so the height goes from 80 to 120 before scaling.
    setFixedHeight(WindowHelper::adaptiveSize(count < 6 ? 80 : 120));
    // Every button takes the selected category's colours, so the bar reads as one group.
    const std::optional<CommentCategory> &selected = loaded->selectedCommentCategory;
    const QColor buttonColor = selected ? selected->buttonColor() : QColor(CommonColor::disabled);
    const QColor labelColor =
        selected && !selected->txtColor.isEmpty() ? selected->textColor() : QColor(Qt::black);

    m_grid = new CommentGrid(kColumns, 3.0);
    QPointer<CommentBloc> bloc = m_bloc;
    for (const CommentCategory &category : loaded->commentCategories) {
        const bool isSelected = selected && *selected == category;
        TextElement *label = NotoSansText::createNormalText(
            category.name, WindowHelper::adaptiveSizePro(18),
            NormalTextOptions{.color = isSelected ? QColor(CommonColor::textColor) : labelColor,
                              .textAlign = Qt::AlignHCenter});
        auto *button = new GradientButton(buttonColor, label, isSelected);
        // The category is captured by value, since the reference points into a state that may be
        // replaced while the button still exists.
        connect(button, &QAbstractButton::clicked, this, [bloc, category] {
            if (bloc)
                bloc->add(FetchAllSubCommentCategoryRequest{category});
        });
        button->setObjectName(QStringLiteral("commentCategory_") + category.name);
        m_grid->addCell(button);
    }
    m_content = createCommentScroll(QStringLiteral("commentCategoryScroll"), m_grid, this);
    layout()->addWidget(m_content);
}

} // namespace brevane
