#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace brevane {

class TextElement;
class Ticker;

// A live clock: the weekday and date ("Monday, Dec 14") over the time, "H:mm" or "h:mm a". It
// re-reads the time every second from the application's clock, so it never lags a minute.
class RealDateTime : public QWidget
{
    Q_OBJECT
public:
    // `fontSize` is a design size (22 when none); `crossAxisAlignment` places the two lines
    // (centred when none).
    explicit RealDateTime(std::optional<double> fontSize = std::nullopt, bool hideDate = false,
                          bool is24HourFormat = false,
                          std::optional<Qt::Alignment> crossAxisAlignment = std::nullopt,
                          QWidget *parent = nullptr);
    ~RealDateTime() override;

    QString dateString() const { return m_dateString; }
    QString timeString() const { return m_timeString; }

    static constexpr int kTickMs = 1000;

private:
    void getDateAndTime();

    bool m_hideDate;
    bool m_is24HourFormat;
    QString m_dateString;
    QString m_timeString;
    TextElement *m_date = nullptr;
    TextElement *m_time = nullptr;
    std::unique_ptr<Ticker> m_ticker;
};

} // namespace brevane
