#pragma once

#include <QString>

#include <stdexcept>

namespace brevane {

// An error whose message is already translated for display; callers catch it by its type and
// show `message` as it is.
class CustomException : public std::runtime_error
{
public:
    explicit CustomException(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace brevane
