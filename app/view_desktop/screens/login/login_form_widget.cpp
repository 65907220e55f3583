#include "app/view_desktop/screens/login/login_form_widget.h"

#include "app/application/login/login_bloc.h"
#include "app/core/common_color.h"
#include "app/repositories/authentication_repository.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QVBoxLayout>

namespace brevane {

// One filled dot per typed digit, in a bordered box.
class LoginFormWidget::PasswordDots : public QWidget
{
public:
    explicit PasswordDots(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("password_dots"));
        setFixedHeight(WindowHelper::adaptiveSize(50));
    }
    void setCount(int count)
    {
        m_count = count;
        update();
    }
    int count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(QColor::fromRgba(CommonColor::greyBorder), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (m_count <= 0)
            return;
        const double diameter = WindowHelper::adaptiveSizePro(14);
        const double gap = WindowHelper::adaptiveSizePro(14);
        const double total = m_count * diameter + (m_count - 1) * gap;
        double x = (width() - total) / 2;
        const double y = (height() - diameter) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(CommonColor::textColor));
        for (int i = 0; i < m_count; ++i, x += diameter + gap)
            painter.drawEllipse(QRectF(x, y, diameter, diameter));
    }

private:
    int m_count = 0;
};

LoginFormWidget::LoginFormWidget(AuthenticationRepository &repository, QWidget *parent)
    : QWidget(parent), m_bloc(makeBloc<LoginBloc>(repository))
{
    setObjectName(QStringLiteral("login_form"));
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(16));
    m_dots = new PasswordDots(this);
    column->addWidget(m_dots);
    m_numpad = new NumpadWidget([this](NumpadInput input) { keyPressed(input); }, 100, 32, this);
    column->addWidget(m_numpad);
    setFocusProxy(m_numpad);
}

LoginFormWidget::~LoginFormWidget() = default;

void LoginFormWidget::keyPressed(NumpadInput input)
{
    if (const int *digit = std::get_if<int>(&input)) {
        if (m_password.size() >= kMaxDigits)
            return;
        m_password += QString::number(*digit);
    } else if (std::get<NumpadCommand>(input) == NumpadCommand::Back) {
        if (m_password.isEmpty())
            return;
        m_password.chop(1);
    } else {
        if (!m_password.isEmpty())
            m_bloc->add(LoginSubmitted{QString()});
        return;
    }
    m_dots->setCount(int(m_password.size()));
    m_bloc->add(LoginPasswordChanged{m_password});
}

} // namespace brevane
