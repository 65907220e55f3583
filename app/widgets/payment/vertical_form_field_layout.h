#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace brevane {

// A labelled value: the icon and the title on one row, the value below it indented, then a
// divider (or the same height of empty space). Display only.
class VerticalFormFieldLayout : public QWidget
{
public:
    VerticalFormFieldLayout(const QString &title, const QString &value, const QPixmap &icon,
                            const QString &textColor, bool isShowDivider,
                            QWidget *parent = nullptr);
};

} // namespace brevane
