#pragma once

#include "app/widgets/vector_icon.h"

#include <QString>
#include <QWidget>

#include <array>

class QPushButton;

namespace brevane {

// A switch of two joined segments, each an icon with a label (by default a cross with "NO" and a
// tick with "YES"); the segment of the current value is filled. A tap on either segment flips the
// value, shows it and announces it with toggled(). The labels show only when the switch is
// wider than 95 design pixels; a narrower one shows the icons alone.
class TwoSegmentSwitch : public QWidget
{
    Q_OBJECT
public:
    struct Segment
    {
        QString label;
        VectorIconKind icon;
    };
    static constexpr double kDefaultMinWidth = 120;

    TwoSegmentSwitch(int selectedIndex, std::array<Segment, 2> segments,
                     double minWidth = kDefaultMinWidth, QWidget *parent = nullptr);

    int selectedIndex() const { return m_selected; }
    // Shows `index` (0 or 1) without announcing it.
    void setSelectedIndex(int index);
    // The button of a segment ("segment_0", "segment_1").
    QPushButton *segment(int index) const;
    bool showsLabels() const { return m_showsLabels; }

Q_SIGNALS:
    // The value after a tap.
    void toggled(int selectedIndex);

private:
    void refresh();

    int m_selected = 0;
    std::array<Segment, 2> m_segments;
    bool m_showsLabels = true;
    std::array<QPushButton *, 2> m_buttons{};
};

} // namespace brevane
