#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class CommentBloc;

// The sub-category column beside the comment grid: for an expanded category an empty box with a
// dotted grey frame (the desktop offers no choice of sub-category), nothing otherwise.
class SubCommentCategoryPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SubCommentCategoryPanel(CommentBloc *commentBloc, QWidget *parent = nullptr);

    static constexpr int kWidth = 160;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<CommentBloc> m_bloc;
};

} // namespace brevane
