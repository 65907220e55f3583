#pragma once

class QWidget;

namespace brevane {

// The progress indicator of the comment screen's panels while the holder works.
QWidget *createCommentSpinner(QWidget *parent = nullptr);

} // namespace brevane
