#pragma once

class QDialog;
class QWidget;

namespace brevane {

// The status legend: one sample cell per table colour, in the legend's order, and a cancel
// button that closes it.
QDialog *statusColorDialog(QWidget *context);

} // namespace brevane
