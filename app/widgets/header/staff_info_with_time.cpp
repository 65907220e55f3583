/*
 * Shows the signed-in staff member's name on a button, above a caption or a running clock. The
 * name comes from the authentication bloc, whose state changes call refresh(), and refresh() also
 * fits the name to the width at hand. resizeEvent() calls it again when the room is short or has
 * come back, judging by m_preferredWidth, the width the name would like whatever it was given. A
 * tap leads to the dialog for switching staff.
 */
#include "app/widgets/header/staff_info_with_time.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/core/common_color.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/header/real_date_time.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QVBoxLayout>

#include <algorithm>

namespace brevane {

// m_bloc is chosen from m_options, not from the moved-from argument, so m_options has to be
// declared ahead of it in the class.
StaffInfoWithTime::StaffInfoWithTime(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)),
      m_bloc(m_options.authenticationBloc ? m_options.authenticationBloc
                                          : AuthorizationDialogs::appAuthenticationBloc())
{
    setObjectName(QStringLiteral("staff_info_with_time"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_staffButton = new KeyButton(
        QStringLiteral("----"), QString(),
        QSize(WindowHelper::adaptiveSize(90), WindowHelper::adaptiveSize(30)),
        [this] { pressed(); }, this);
    m_staffButton->setObjectName(QStringLiteral("staff_button"));
    KeyButton::Look look;
    look.border = QColor::fromRgba(CommonColor::greyBorder);
    look.radius = WindowHelper::adaptiveSizePro(4);
    look.hover = QColor::fromRgba(CommonColor::greyLight);
    look.font = NotoSansText::font(WindowHelper::adaptiveSizePro(m_options.nameFontSize), 400);
    look.textColor = QColor::fromRgba(CommonColor::textColor);
    m_staffButton->setLook(look);
    column->addWidget(m_staffButton, 0, Qt::AlignHCenter);
    column->addSpacing(WindowHelper::adaptiveSize(m_options.topPadding));

    if (!m_options.caption.isEmpty()) {
        auto *caption = NotoSansText::createNormalText(
            m_options.caption, WindowHelper::adaptiveSizePro(m_options.timeFontSize),
            {.letterSpacing = 1, .textAlign = Qt::AlignHCenter});
        caption->setParent(this);
        caption->setObjectName(QStringLiteral("staff_caption"));
        caption->setMinimumHeight(caption->linePixelHeight());
        column->addWidget(caption);
    } else {
        // The two flags hide the date and choose the 24-hour form.
        m_clock = new RealDateTime(m_options.timeFontSize, true, true, Qt::AlignHCenter, this);
        column->addWidget(m_clock);
    }

    if (m_bloc)
        connect(m_bloc, &BlocBase::stateChanged, this, &StaffInfoWithTime::refresh);
    refresh();
}

// The text as shown, so it may be the dashes or a name cut short by an ellipsis.
QString StaffInfoWithTime::staffText() const
{
    return m_staffButton->text();
}

void StaffInfoWithTime::refresh()
{
    QString name = QStringLiteral("----");
    // Without a bloc, or with nobody signed in, the dashes stay.
    if (m_bloc && m_bloc->state().status == AuthenticationStatus::authenticated &&
        m_bloc->state().user)
        name = m_bloc->state().user->name;
    // A long name must still read: the button grows up to its widest (or the width the row
    // gives this box, when that is less), then the type gets smaller down to its least size, and
    // only a name longer than that ends in an ellipsis.
    const int padding = WindowHelper::adaptiveSize(12);
    const int height = WindowHelper::adaptiveSize(30);
    const int narrowest = WindowHelper::adaptiveSize(kNarrowestNameWidth);
    const qreal fullSize = WindowHelper::adaptiveSizePro(m_options.nameFontSize);
    KeyButton::Look look = m_staffButton->look();
    // Measures the name at full size, then steps the type down by 1 until it fits or reaches the
    // floor. With a full size of 14 and a least scale of 0.7 the steps would be 13, 12, 11, 10 and
    // 9.8. The lower bound of the clamp is cut to widest, since std::clamp needs its bounds in
    // order.
    const auto fit = [&](int widest, QFont &font) {
        font = NotoSansText::font(fullSize, 400);
        int width = QFontMetrics(font).horizontalAdvance(name) + padding;
        for (qreal size = fullSize; width > widest && size > fullSize * kLeastNameScale;) {
            size = std::max(fullSize * kLeastNameScale, size - 1);
            font = NotoSansText::font(size, 400);
            width = QFontMetrics(font).horizontalAdvance(name) + padding;
        }
        return std::clamp(width, std::min(narrowest, widest), widest);
    };
    QFont font;
    const int widest = WindowHelper::adaptiveSize(kWidestNameWidth);
    // Worked out from the widest allowed, not from the current width, so sizeHint() goes on asking
    // for full room after a squeeze.
    m_preferredWidth = fit(widest, font);
    int width = m_preferredWidth;
    // Laid out narrower than the button wants: fit the name into what there is.
    if (testAttribute(Qt::WA_Resized) && this->width() > 0 && this->width() < width)
        width = fit(this->width(), font);
    look.font = font;
    m_staffButton->setLook(look);
    m_staffButton->setKeySize(QSize(width, height));
    const QFontMetrics metrics(font);
    // The fitted width holds the name plus the whole padding, so taking off half of it leaves
    // slack, and a name that fits is not elided through rounding.
    m_staffButton->setText(metrics.elidedText(name, Qt::ElideRight, width - padding / 2));
    m_staffButton->setToolTip(name);
    m_staffButton->update();
    updateGeometry();
}

QSize StaffInfoWithTime::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    return {std::max(hint.width(), m_preferredWidth), hint.height()};
}

void StaffInfoWithTime::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The second test catches a box that has grown again while the button is still small from an
    // earlier squeeze.
    if (width() < m_preferredWidth || m_staffButton->width() < m_preferredWidth)
        refresh();
}

void StaffInfoWithTime::pressed()
{
    // The callback runs first and does not replace the dialog, which is requested either way.
    if (m_options.onTap)
        m_options.onTap();
    AuthorizationDialogs::showSwitchStaffDialog(m_bloc, this, m_options.onSwitchStaffSuccess,
                                                m_options.onSwitchStaffFailed);
}

} // namespace brevane
