#pragma once

#include "app/application/table/table_state.h"
#include "app/bloc/bloc.h"

#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace brevane {

class AuthenticationBloc;
class DrawerGroupWidget;
class TextElement;
class FooterGroupWidget;
class HeaderGroupWidget;
class TableActionButtonBloc;
class TableBloc;
class TablesScreenRefresh;
class TablesWidget;

// The desktop floor ("/table"): the tables of one area at a time in their status colours, the
// refresh countdown, and the taps that open, clean, merge and keep tables. It owns the floor
// holder and the action-button holder for its lifetime.
class TablesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TablesScreen(QWidget *parent = nullptr);
    ~TablesScreen() override;

    TableBloc &floor() const { return *m_floor; }
    TableActionButtonBloc &actions() const { return *m_actions; }
    TablesWidget *content() const { return m_content; }
    TablesScreenRefresh *countdown() const { return m_refresh; }
    HeaderGroupWidget *header() const { return m_header; }
    FooterGroupWidget *footer() const { return m_footer; }
    DrawerGroupWidget *drawer() const { return m_drawer; }
    QCheckBox *modeSwitch() const { return m_modeSwitch; }
    // The line that says the floor is not refreshed while nobody is signed in.
    TextElement *signedOutNotice() const { return m_signedOutNotice; }
    QString currentAreaKey() const { return m_currentAreaKey; }
    void setCurrentAreaKey(const QString &key) { m_currentAreaKey = key; }
    bool isOutletMode() const { return m_outletMode; }
    void setOutletMode(bool outletMode);

    // A tap on a table's cell.
    void onTableTapped(const TableRef &table);
    // The clean dialog of a table that has been checked.
    QDialog *cleaningNotifyDialog(const TableRef &table);

    // The port the second display listens on (tests point it elsewhere).

private:
    void onFloorState();
    void onActionState();
    void sendEmptyOrderToSecondDisplay();
    void openOrderScreen(const TableList &tables, bool fromTap);
    void refreshCurrentArea();
    bool isActionPending() const;
    bool isSignedIn() const;
    void onCountdownRefresh();
    void onRefreshPressed();
    void onAuthentication();

    BlocPtr<TableActionButtonBloc> m_actions;
    BlocPtr<TableBloc> m_floor;
    QString m_currentAreaKey;
    bool m_outletMode;
    HeaderGroupWidget *m_header;
    QCheckBox *m_modeSwitch;
    TablesWidget *m_content;
    FooterGroupWidget *m_footer = nullptr;
    DrawerGroupWidget *m_drawer = nullptr;
    TablesScreenRefresh *m_refresh;
    TextElement *m_signedOutNotice = nullptr;
    QPointer<AuthenticationBloc> m_authentication;
    bool m_signedIn = true;
    // A refresh came due while nobody was signed in: it goes once somebody signs in.
    bool m_refreshOnSignIn = false;
    QPointer<QDialog> m_signInDialog;
};

} // namespace brevane
