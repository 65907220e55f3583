#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/cash/cash_in_out.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace brevane {

class CashInOutBloc;
class PosBloc;
class AuthenticationBloc;

// The open POS form: the store, today's date, weekday and time, the accounting date to open
// (picked from five years either side of this one) and the counted opening cash (counted on the
// cash count screen, whose lines this form owns). Open sends the open command once; after the
// server has opened the POS it refreshes the record, prints the opening slip and returns to a
// fresh top screen.
class ShopInfomation : public QWidget
{
    Q_OBJECT
public:
    explicit ShopInfomation(QWidget *parent = nullptr);
    ~ShopInfomation() override;

    double openCash() const { return m_openCash; }
    QDateTime acDate() const { return m_acDate; }
    CashInOutBloc *cashInOut() const { return m_cashInOut.get(); }
    QPushButton *openButton() const { return m_open; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The accounting date the form starts with: the POS's open date, else now.
    static QDateTime initialAcDate(const QString &openDate, const QDateTime &now);
    // The first and last dates the picker offers in `year`.
    static std::pair<QDate, QDate> pickerRange(int year);
    // Width of the accounting-date picker, in design pixels.
    static constexpr int kPickerWidth = 420;

    void updateAcDate(const QDateTime &date);
    void updateOpenCash(double cash);
    // The date picker, and the cash count screen whose total replaces the opening cash.
    void pickAcDate();
    void countOpenCash();
    // Sends the open command (at most once at a time).
    void open();

private:
    void rebuildRows();
    void onPosState();

    QPointer<PosBloc> m_pos;
    QPointer<AuthenticationBloc> m_authentication;
    BlocPtr<CashInOutBloc> m_cashInOut;
    double m_openCash = 0.0;
    QDateTime m_acDate;
    QList<CashInOut> m_openedLines;
    bool m_openSent = false;
    bool m_openSucceeded = false;
    bool m_printRequested = false;
    QWidget *m_rows = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace brevane
