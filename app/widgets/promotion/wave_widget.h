#pragma once

#include "app/widgets/promotion/custom_config.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace brevane {

// An animated background of coloured waves behind an electronic-money card. Each wave rises and
// falls on its own clock, forwards and backwards for ever, until the element is removed.
class WaveWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kAmplitude = 12;

    // `size`: the size to paint; an empty size takes the size the element is given.
    WaveWidget(CustomConfig config, QSize size, QColor backgroundColor, QWidget *parent = nullptr);
    ~WaveWidget() override;

    int waveCount() const { return m_phases.size(); }
    // The phase of wave `index`, between 10 and 370.
    double phase(int index) const { return m_phases.value(index); }
    const CustomConfig &config() const { return m_config; }

    // The outline of one wave of height percentage `p` and amplitude `a` on a `w` by `h` canvas at
    // phase `v`; `k` is pi over the width the painter first saw.
    static QPainterPath wavePath(double w, double h, double p, double amplitude, double v,
                                 double k);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomConfig m_config;
    QSize m_size;
    QColor m_background;
    QList<double> m_phases;
    QList<QVariantAnimation *> m_animations;
    // Fixed from the width at the first paint.
    std::optional<double> m_k;
};

} // namespace brevane
