#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace brevane {

class CommentBloc;
class CommentGrid;
class GradientButton;

// The bar of comment categories under the comment grid: one button per category, all in the
// selected category's colour; a spinner while the holder works, "noData.noItem" without
// categories.
class CommentCategoryGroup : public QWidget
{
    Q_OBJECT
public:
    explicit CommentCategoryGroup(CommentBloc *commentBloc, QWidget *parent = nullptr);

    // The category buttons shown now, in the holder's order.
    QList<GradientButton *> buttons() const;
    bool isShowingSpinner() const;
    QString messageText() const;

    static constexpr int kColumns = 5;

private:
    void rebuild();
    void clearContent();

    QPointer<CommentBloc> m_bloc;
    QWidget *m_content = nullptr;
    CommentGrid *m_grid = nullptr;
};

} // namespace brevane
