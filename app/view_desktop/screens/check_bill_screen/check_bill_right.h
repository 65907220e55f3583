#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;
class QVBoxLayout;

namespace brevane {

class AuthenticationBloc;
class AuthorizeWrapper;
class CheckBillBloc;
class TextElement;

// The right column of the check-bill screen, top to bottom: the order's header (table, guests,
// staff and opening time, back), the reductions with their empty entries opening the matching
// category, the payments applied, the bill detail and the reprint, tip and pay buttons. It
// changes nothing itself: every action is an event to the holder, except back and the tip
// dialog. A part is made again only when what it shows changed with a state of the holder.
class CheckBillRight : public QWidget
{
    Q_OBJECT
public:
    CheckBillRight(CheckBillBloc *bloc, std::function<void()> onBack,
                   AuthenticationBloc *authenticationBloc = nullptr, QWidget *parent = nullptr);

    AuthorizeWrapper *payButton() const { return m_pay; }
    AuthorizeWrapper *reprintButton() const { return m_reprint; }
    AuthorizeWrapper *tipButton() const { return m_tip; }
    QWidget *backButton() const { return m_back; }
    // The amount text of a bill-detail row by its key ("subTotal", "vat_0", "total", "tip",
    // "due", "change"); "" when there is no such row.
    QString detailAmount(const QString &key) const;

    // The tip dialog: a keypad starting at the tip, else the change, else 0; its apply sends
    // the value as the cash tip.
    QDialog *openDialogInput();

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    // Tells the action buttons the colour they are shown on.
    void setButtonGrounds();
    // Tells `text` that it is shown on the window's colour; returns it.
    TextElement *onWindow(TextElement *text);
    // What the header, reductions, payments and bill detail show, one text each: a part whose
    // text is the same shows the same.
    QStringList partLooks() const;
    QWidget *buildPart(int index);
    QWidget *buildHeader();
    QWidget *buildSummary();
    QWidget *buildApplied();
    QWidget *buildDetail();
    // Shows the holder's amounts in the bill detail `detail` (made by buildDetail()).
    void fillDetail(QWidget *detail);

    QPointer<CheckBillBloc> m_bloc;
    std::function<void()> m_onBack;
    QPointer<AuthenticationBloc> m_authenticationBloc;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_parts;
    QStringList m_partLooks;
    // The colour the texts on the window were told they are shown on.
    QColor m_windowGround;
    QWidget *m_back = nullptr;
    AuthorizeWrapper *m_reprint = nullptr;
    AuthorizeWrapper *m_tip = nullptr;
    AuthorizeWrapper *m_pay = nullptr;
};

} // namespace brevane
