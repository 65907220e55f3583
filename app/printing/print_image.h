#pragma once

#include <QImage>
#include <QWidget>

namespace brevane {

// A picture on a printed document: at its own size, scaled down (proportions kept, never
// enlarged) when the width it is given is smaller.
class PrintImage : public QWidget
{
public:
    explicit PrintImage(const QImage &image, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

} // namespace brevane
