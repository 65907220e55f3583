#include "tests/integration/handheld_day/waiters_day.h"

#include <QEvent>
#include <QPointer>
#include <QResizeEvent>

#include <functional>

namespace brevane::test {

namespace {

// Every size the handheld window is given after it is first shown, while it is watched.
class WindowSizes : public QObject
{
public:
    void watch(QWidget *window)
    {
        if (m_window == window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        if (window)
            window->installEventFilter(this);
    }
    // The sizes other than `kept` seen since the last call, as "WxH" (comma-separated).
    std::string othersThan(QSize kept)
    {
        QStringList others;
        for (const QSize size : std::as_const(m_seen)) {
            if (size != kept)
                others << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        }
        m_seen.clear();
        return others.join(QLatin1Char(',')).toStdString();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            m_seen << static_cast<QResizeEvent *>(event)->size();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QList<QSize> m_seen;
};

} // namespace

// The whole day, one step after the other, on one handheld and one store server. The handheld's
// window keeps its 390x844 through every step: no screen may ask for more than the phone has.
TEST_F(WaitersDay, FromSetUpToTheLastTable)
{
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"1. set up and sign in", [this] { setUpAndSignIn(); }},
        {"2. open a table for three", [this] { openTableForThree(); }},
        {"3. add and send", [this] { addAndSend(); }},
        {"4. follow the kitchen", [this] { followTheKitchen(); }},
        {"5. release and lower", [this] { releaseAndLower(); }},
        {"6. check and pay", [this] { checkAndPay(); }},
        {"7. find the paid order", [this] { findThePaidOrder(); }},
        {"8. seat a reservation", [this] { seatAReservation(); }},
        {"9. unlink the customer", [this] { unlinkTheCustomer(); }},
        {"10. check the day", [this] { checkTheDay(); }},
    };
    const QSize phone(390, 844);
    WindowSizes sizes;
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(step());
        ASSERT_TRUE(frame);
        pumpEvents(20);
        EXPECT_EQ(frame->width(), phone.width()) << "after step " << name;
        EXPECT_EQ(frame->height(), phone.height()) << "after step " << name;
        EXPECT_EQ(sizes.othersThan(phone), "") << "during step " << name;
        sizes.watch(frame.get());
    }
}

} // namespace brevane::test
