/*
 * Collects a PIN from the numpad and keeps the typed text, the number of dots and the bloc's
 * password in step. Once the form is built, setPassword is the one place that changes the text, so
 * the three move together. A submit goes to the bloc, whose status then runs the busy bar, blocks
 * the keys while submitting and empties the PIN when the sign-in ends.
 */
#include "app/view_desktop/screens/login/login_form_widget.h"

#include "app/application/login/login_bloc.h"
#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QProgressBar>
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
        // Without digits only the empty box is drawn; the gap count below would be -1.
        if (m_count <= 0)
            return;
        const double diameter = WindowHelper::adaptiveSizePro(14);
        const double gap = WindowHelper::adaptiveSizePro(14);
        // A row of n dots has n - 1 gaps. With dots and gaps of 14 pixels, 4 dots take 4 * 14 + 3
        // * 14 = 98 pixels, so in a box 400 wide the first starts at (400 - 98) / 2 = 151.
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

LoginFormWidget::LoginFormWidget(QWidget *parent) : QWidget(parent), m_bloc(makeBloc<LoginBloc>())
{
    setObjectName(QStringLiteral("login_form"));
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(16));
    m_dots = new PasswordDots(this);
    column->addWidget(m_dots);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("login_busy"));
    m_busy->setRange(0, 0); // an endless bar: the server is being asked
    m_busy->setTextVisible(false);
    m_busy->setFixedHeight(WindowHelper::adaptiveSize(6));
    // Its place is kept while it is hidden, so the keys do not move when it comes.
    QSizePolicy keepPlace = m_busy->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_busy->setSizePolicy(keepPlace);
    m_busy->hide();
    column->addWidget(m_busy);
    m_numpad = new NumpadWidget([this](NumpadInput input) { keyPressed(input); }, 100, 32, this);
    column->addWidget(m_numpad);
    setFocusProxy(m_numpad);
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &LoginFormWidget::onFormChanged);
}

bool LoginFormWidget::isWaiting() const
{
    return m_busy->isVisible();
}

// Emptying the PIN adds an event to the bloc, which can lead back here through another state
// change. The test for an empty PIN ends that round trip.
void LoginFormWidget::onFormChanged()
{
    const FormStatus status = m_bloc->state().status;
    m_busy->setVisible(status == FormStatus::submitting);
    // What the dots show is what GO sends next: a PIN that has been tried is gone.
    if ((status == FormStatus::failed || status == FormStatus::succeeded) && !m_password.isEmpty())
        setPassword(QString());
}

void LoginFormWidget::setPassword(const QString &password)
{
    m_password = password;
    m_dots->setCount(int(m_password.size()));
    m_bloc->add(LoginPasswordChanged{m_password});
}

// Defined here because the header only declares LoginBloc, and destroying m_bloc may need the full
// type.
LoginFormWidget::~LoginFormWidget() = default;

void LoginFormWidget::keyPressed(NumpadInput input)
{
    // While the server answers, the PIN that was sent stays as it is.
    if (m_bloc->state().status == FormStatus::submitting)
        return;
    if (const int *digit = get_if<int>(&input)) {
        // With six digits typed, a seventh changes nothing and sends no event.
        if (m_password.size() >= kMaxDigits)
            return;
        setPassword(m_password + QString::number(*digit));
    } else if (get<NumpadCommand>(input) == NumpadCommand::Back) {
        if (m_password.isEmpty())
            return;
        setPassword(m_password.chopped(1));
    } else if (!m_password.isEmpty()) {
        // Every command other than Back ends up here, so a new NumpadCommand would submit the PIN
        // unless it gets a branch of its own.
        m_bloc->add(LoginSubmitted{QString()});
    }
}

} // namespace brevane
