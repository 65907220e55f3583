#pragma once

#include <QWidget>

namespace brevane {

class CommentBloc;
class CommentCategoryGroup;
class CommentGroup;
class SubCommentCategoryPanel;

// The fixed-comment tab: the sub-category column and the comment grid in a bordered area, the
// category bar below.
class FixCommentScreen : public QWidget
{
    Q_OBJECT
public:
    explicit FixCommentScreen(CommentBloc *commentBloc, QWidget *parent = nullptr);

    CommentGroup *commentGroup() const { return m_comments; }
    CommentCategoryGroup *categoryGroup() const { return m_categories; }
    SubCommentCategoryPanel *subCategoryPanel() const { return m_subCategories; }

private:
    CommentGroup *m_comments;
    CommentCategoryGroup *m_categories;
    SubCommentCategoryPanel *m_subCategories;
};

} // namespace brevane
