#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class CommentBloc;
class CommentGrid;

// The grid of the selected sub-category's comments: a button per comment in its own colour,
// marked while it is chosen; placeholders keep their cell as an empty white frame. A spinner
// while the holder works.
class CommentGroup : public QWidget
{
    Q_OBJECT
public:
    explicit CommentGroup(CommentBloc *commentBloc, QWidget *parent = nullptr);

    // The grid shown now, null without one.
    CommentGrid *grid() const { return m_grid; }
    bool isShowingSpinner() const;

    // The object name of a placeholder cell.
    static QString placeholderName() { return QStringLiteral("commentPlaceholder"); }

private:
    void rebuild();

    QPointer<CommentBloc> m_bloc;
    QWidget *m_content = nullptr;
    CommentGrid *m_grid = nullptr;
};

} // namespace brevane
