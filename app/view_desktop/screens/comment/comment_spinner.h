#pragma once

class QScrollArea;
class QString;
class QWidget;

namespace brevane {

// The progress indicator of the comment screen's panels while the holder works.
QWidget *createCommentSpinner(QWidget *parent = nullptr);

// The vertically scrolling white area of a comment grid, holding `grid`.
QScrollArea *createCommentScroll(const QString &name, QWidget *grid, QWidget *parent);

} // namespace brevane
