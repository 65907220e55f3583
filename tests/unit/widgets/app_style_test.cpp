#include "app/core/common_color.h"
#include "app/widgets/app_style.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// The test programs draw with the look the application starts with: its palette, and the style
// sheet on every control that names one of its rules, by object name or by its "look" property.
// The rest of a window keeps handing its palette down: a white pane's plain children stay white.
TEST(AppStyle, TestsDrawWithTheApplicationsPaletteAndStyleSheet)
{
    EXPECT_EQ(QApplication::palette(), AppStyle::palette());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(CommonColor::window));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    QWidget page;
    page.setFixedSize(40, 30);
    page.setAutoFillBackground(true);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QFrame(&page); // by object name
    line->setObjectName(QStringLiteral("thinLine"));
    line->setFixedHeight(4);
    column->addWidget(line);
    auto *count = new QLabel(&page); // by "look"
    count->setProperty("look", QStringLiteral("voucherCount"));
    count->setFixedHeight(10);
    column->addWidget(count);
    auto *plain = new QWidget(&page); // neither: it fills with the pane's palette
    plain->setAutoFillBackground(true);
    column->addWidget(plain, 1);
    const QImage image = page.grab().toImage();

    // Each control carries the rules that select it, not the whole sheet (Qt parses every
    // control's sheet on its own).
    EXPECT_TRUE(line->styleSheet().contains(QStringLiteral("QFrame#thinLine")));
    EXPECT_FALSE(line->styleSheet().contains(QStringLiteral("voucherCount")));
    EXPECT_TRUE(count->styleSheet().contains(QStringLiteral("[look=\"voucherCount\"]")));
    EXPECT_FALSE(count->styleSheet().contains(QStringLiteral("thinLine")));
    EXPECT_LT(count->styleSheet().size(), AppStyle::styleSheet().size() / 4);
    EXPECT_TRUE(plain->styleSheet().isEmpty());
    EXPECT_EQ(image.pixelColor(20, 1), QColor(CommonColor::grey400));
    EXPECT_EQ(image.pixelColor(20, 8), QColor(CommonColor::pictonBlue));
    EXPECT_EQ(image.pixelColor(20, 24), QColor(Qt::white));
}

// A rule that selects by an ancestor styles the plain children of the control that names it, and
// the controls that name other rules inside it keep those rules too.
TEST(AppStyle, RulesSelectingByAnAncestorStyleItsChildren)
{
    QWidget pane;
    pane.setFixedSize(40, 30);
    auto *page = new QWidget(&pane); // window grey unless the page's rule reaches its children
    page->setProperty("look", QStringLiteral("reasonGridPage"));
    page->setGeometry(pane.rect());
    auto *text = new QLabel(page);
    text->setGeometry(0, 0, 40, 20);
    auto *tile = new QFrame(page);
    tile->setObjectName(QStringLiteral("reasonTile"));
    tile->setGeometry(0, 20, 40, 10);
    const QImage image = pane.grab().toImage();

    EXPECT_TRUE(text->styleSheet().isEmpty());
    EXPECT_FALSE(page->styleSheet().contains(QStringLiteral("thinLine")));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(CommonColor::white));
    // The tile: white inside its grey border.
    EXPECT_EQ(image.pixelColor(20, 25), QColor(CommonColor::white));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(CommonColor::grey500));
}

} // namespace
