/*
 * Paints the tag by hand in a widget class private to this code; callers get it from
 * createNewTagWidget() as a plain QWidget.
 */
#include "app/view_mobile/common/new_tag.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"

#include <QPainter>
#include <QWidget>

namespace brevane::mobile {

namespace {

// The right margin is part of the widget, which is 25 + 5 = 30 wide and 16 high, so a row needs no
// spacing of its own after the tag.
class NewTag : public QWidget
{
public:
    static constexpr int kWidth = 25;
    static constexpr int kMarginRight = 5;

    explicit NewTag(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("newTag"));
        setFixedSize(kWidth + kMarginRight, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline runs from 0.5 to 24.5, so its pen of width 1 covers exactly 0 to 25 and the
        // last 5 pixels stay unpainted.
        const QRectF tag(0.5, 0.5, kWidth - 1, height() - 1);
        painter.setPen(QPen(QColor(CommonColor::salomie), 1));
        painter.setBrush(QColor(CommonColor::salomie));
        painter.drawRoundedRect(tag, 3, 3);
        painter.setPen(QColor(CommonColor::black));
        painter.setFont(NotoSansText::font(9, 600));
        painter.drawText(tag, Qt::AlignCenter, QStringLiteral("NEW"));
    }
};

} // namespace

QWidget *createNewTagWidget(QWidget *parent)
{
    return new NewTag(parent);
}

} // namespace brevane::mobile
