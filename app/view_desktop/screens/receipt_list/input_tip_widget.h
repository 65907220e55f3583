#pragma once

#include "app/domain/pos.h"
#include "app/domain/receipt/receipt.h"

#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;

namespace brevane {

class ReceiptBloc;

// The tip entry of a paid receipt: a card tip beside the card and other payments and a cash tip,
// each entered as the tip or as the new total. Only the two tips are handed on (UpdateTipRequest);
// the holder derives the cash received and the change from them.
class InputTipWidget : public QWidget
{
    Q_OBJECT
public:
    enum class Field { CreditTip, CashTip, CreditTotal, CashTotal };

    InputTipWidget(Receipt receipt, ReceiptBloc &bloc, Pos pos, QWidget *parent = nullptr);

    // Opens the dialog over `context`; a tap outside closes it.
    static QDialog *open(const Receipt &receipt, ReceiptBloc &bloc, const Pos &pos,
                         QWidget *context);

    double cashTip() const { return m_cashTip; }
    double cashTotal() const { return m_cashTotal; }
    double cashAmount() const { return m_cashAmount; }
    double creditTip() const { return m_creditTip; }
    double creditTotal() const { return m_creditTotal; }
    double creditAmount() const { return m_creditAmount; }

    // Takes an entered amount for a field; a total below its amount opens the error dialog
    // and changes nothing (answers false).
    bool applyEntry(Field field, qint64 value);
    // The amount entry of a field, starting from the whole part of the amount it shows.
    QDialog *openDialogInput(Field field);
    QDialog *openErrorDialog(const QString &field, const QString &below);

Q_SIGNALS:
    void finished();

private:
    void refresh();
    QString formatAmount(double value) const;
    double shownAmount(Field field) const;
    static QString labelKey(Field field);

    Receipt m_receipt;
    QPointer<ReceiptBloc> m_bloc;
    Pos m_pos;
    double m_cashTip;
    double m_cashTotal;
    double m_cashAmount;
    double m_creditTip;
    double m_creditTotal;
    double m_creditAmount;
    QLabel *m_values[6] = {};
};

} // namespace brevane
