#pragma once

class QWidget;

namespace brevane::mobile {

// The "NEW" tag that marks new order lines and customer entries: 25 wide with a right margin of
// 5, filled and bordered in CommonColor::salomie with corner radius 3, "NEW" centred in black at
// size 9.
QWidget *createNewTagWidget(QWidget *parent = nullptr);

} // namespace brevane::mobile
