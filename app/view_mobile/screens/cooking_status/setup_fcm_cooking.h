#pragma once

#include "app/bloc/bloc.h"
#include "app/core/shared_enums.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace brevane {
class TableWithoutAreaBloc;
}

namespace brevane::mobile {

// A tile of the set-up grids: its name in a box with the common border, or, when marked, a blue
// border and a blue check mark at the top right.
class SetupTile : public QAbstractButton
{
    Q_OBJECT
public:
    SetupTile(const QString &text, qreal aspect, QWidget *parent = nullptr);

    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_aspect;
    bool m_marked = false;
};

// One choice of the status grid.
struct StatusEntry
{
    QString name; // translation key
    StatusCooking status;
};

// The kitchen-notification set-up of this handheld: the statuses it follows and the tables whose
// messages it receives. A tap applies at once: a table is subscribed on the push service and
// recorded in the device's "cooking_subcribes" document (or the reverse), a status recorded in
// its "cooking_statuses" document; the mark changes only when every call of the tap succeeded.
// When the record of a table cannot be written the subscription is undone, so the service and
// the record agree, and a message says the change was not saved. "action.ok" closes the page once
// a status and a table are chosen; there is no back arrow.
class SetupFCMCooking : public QWidget
{
    Q_OBJECT
public:
    explicit SetupFCMCooking(QWidget *parent = nullptr);
    ~SetupFCMCooking() override;

    static QList<StatusEntry> statusEntries();

    const QStringList &topics() const { return m_topics; }
    const QList<StatusCooking> &statuses() const { return m_statuses; }
    // The topic of a table: the store number, "__" and the table code.
    QString topicOf(const QString &tableCode) const;

    SetupTile *statusTile(StatusCooking status) const;
    SetupTile *tableTile(const QString &tableCode) const;
    QList<SetupTile *> tableTiles() const { return m_tableTiles; }
    QPushButton *okButton() const { return m_ok; }
    QString message() const;
    // The device's documents have been read (or could not be).
    bool isReady() const { return m_ready; }
    // Taps whose calls are still running.
    int pendingTaps() const { return int(m_pending.size()); }

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> getTokenFCM(QPointer<SetupFCMCooking> self);
    static QCoro::Task<> getTopics(QPointer<SetupFCMCooking> self);
    static QCoro::Task<> subcribe(QPointer<SetupFCMCooking> self, QString topic);
    static QCoro::Task<> unsubcribe(QPointer<SetupFCMCooking> self, QString topic);
    static QCoro::Task<> addStatusFilters(QPointer<SetupFCMCooking> self, StatusCooking status);
    static QCoro::Task<> removeStatusFilters(QPointer<SetupFCMCooking> self, StatusCooking status);

    void tapTable(const QString &topic);
    void tapStatus(StatusCooking status);
    void finishTap(const QString &key);
    void buildTables();
    SetupTile *buildItem(const QString &name, const QString &tableCode);
    void refresh();
    void showMessage(const QString &key);

    QString m_storeNo;
    QString m_token;
    QStringList m_topics;
    QList<StatusCooking> m_statuses;
    bool m_ready = false;
    QSet<QString> m_pending;             // taps running, by topic or status name
    QHash<QString, int> m_queued;        // taps made while their tile's tap ran

    BlocPtr<TableWithoutAreaBloc> m_tables;
    QLabel *m_message;
    QList<SetupTile *> m_statusTiles;
    QStackedWidget *m_tableStack;
    QWidget *m_tableGrid;
    QGridLayout *m_tableLayout;
    QList<SetupTile *> m_tableTiles;
    QPushButton *m_ok;
};

} // namespace brevane::mobile
