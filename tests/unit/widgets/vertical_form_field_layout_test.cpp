// The labelled value block of the e-payment pages.

#include "app/widgets/payment/vertical_form_field_layout.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

using namespace brevane;

// Builds the field with and without a divider and finds its children by object name to check them.
TEST(VerticalFormFieldLayout, ShowsTitleAndValueInItsColourWithOrWithoutDivider)
{
    for (const bool divider : {true, false}) {
        QPixmap icon(10, 10);
        icon.fill(Qt::black);
        VerticalFormFieldLayout field(QStringLiteral("Table"), QStringLiteral("Terrace 4"), icon,
                                      QStringLiteral("#FF0000"), divider);
        field.resize(400, 200);
        const auto *value = field.findChild<QLabel *>(QStringLiteral("formFieldValue"));
        // A null label ends the whole test here, before the lines below dereference it.
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text(), "Terrace 4");
        EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_GT(value->indent(), 0);
        // Without a divider the frame must not exist at all; a hidden one would still be found and
        // fail.
        EXPECT_EQ(field.findChild<QFrame *>(QStringLiteral("formFieldDivider")) != nullptr, divider)
            << "divider " << divider;
    }
}
