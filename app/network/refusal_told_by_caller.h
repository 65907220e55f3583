#pragma once

#include <QString>

namespace brevane {

// While one lives, a refusal (status 400) of a request to `path` with the code `detail` is thrown
// as usual but not put on the error stream: the caller tells it itself, where the user typed.
// Scopes nest; they belong to the thread of the event loop that sends the requests.
class RefusalToldByCaller
{
public:
    RefusalToldByCaller(QString path, QString detail);
    ~RefusalToldByCaller();
    RefusalToldByCaller(const RefusalToldByCaller &) = delete;
    RefusalToldByCaller &operator=(const RefusalToldByCaller &) = delete;

    // Whether a live scope covers this refusal.
    static bool covers(const QString &path, const QString &detail);

private:
    QString m_path;
    QString m_detail;
};

} // namespace brevane
