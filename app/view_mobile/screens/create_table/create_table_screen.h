#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order_key.h"
#include "app/domain/table/table.h"
#include "app/widgets/navigation/navigator.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace brevane {
class CustomerBloc;
class OrderUpdateBloc;
class RegionBloc;
class TableOrderBloc;
} // namespace brevane

namespace brevane::mobile {

// The guest-information screen: the guests' region and their number, then "action.ok". With
// tables it opens them as one new order and is replaced by that order's detail screen; with the
// update flag it changes the guests and region of the order of `orderKey` and closes once the
// server took them; otherwise it closes with {"guest": the number as typed, "regionCode": the
// chosen region}.
class CreateTableScreen : public QWidget
{
    Q_OBJECT
public:
    CreateTableScreen(QList<Table> tables, qint64 guest, QString regionCode, bool isUpdate,
                      std::optional<OrderKey> orderKey, QWidget *parent = nullptr);
    ~CreateTableScreen() override;

    // Runs when the order detail screen that replaced this one closes (the floor refreshes then).
    void setOnOrderClosed(Navigator::ResultCallback onClosed)
    {
        m_onOrderClosed = std::move(onClosed);
    }

    QLineEdit *numberField() const { return m_number; }
    // The field's message ("" when the value is valid or not yet checked).
    QString numberError() const;
    QPushButton *okButton() const { return m_ok; }
    const QList<QRadioButton *> &regionRows() const { return m_regionRows; }
    const QString &regionCode() const { return m_regionCode; }
    RegionBloc &regionBloc() const { return *m_regions; }
    OrderUpdateBloc &orderUpdateBloc() const { return *m_update; }
    TableOrderBloc &tableOrderBloc() const { return *m_tableOrder; }

    // "action.ok".
    void confirm();

private:
    bool validate();
    void onRegionState();
    void onTableOrderState();
    void onUpdateState();

    QList<Table> m_tables;
    bool m_isUpdate;
    std::optional<OrderKey> m_orderKey;
    QString m_regionCode;
    Navigator::ResultCallback m_onOrderClosed;
    BlocPtr<RegionBloc> m_regions;
    BlocPtr<OrderUpdateBloc> m_update;
    BlocPtr<CustomerBloc> m_customers;
    BlocPtr<TableOrderBloc> m_tableOrder;
    QWidget *m_regionBox;
    QVBoxLayout *m_regionLayout;
    QList<QRadioButton *> m_regionRows;
    QLineEdit *m_number;
    QLabel *m_numberError;
    QPushButton *m_ok;
    bool m_regionsRequested = false;
};

} // namespace brevane::mobile
