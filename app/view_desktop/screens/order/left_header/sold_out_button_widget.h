#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class AuthenticationBloc;
class AuthorizeWrapper;
class LeftHeaderButton;
class OrderActionButtonBloc;

// The sold-out mode switch of the order screen (and of its option dialog). Off, it shows
// "sold-out.png" on white and switching on needs the item-delete level; on, it shows
// "cancel-2.png" on blue-grey and switching off asks nobody. While the mode is on, a product or
// option-item tap toggles that item's sold-out mark instead of ordering it.
class SoldOutButtonWidget : public QWidget
{
    Q_OBJECT
public:
    // `authentication`: the signed-in staff the guard reads (none: the application's).
    explicit SoldOutButtonWidget(OrderActionButtonBloc &mode,
                                 AuthenticationBloc *authentication = nullptr,
                                 QWidget *parent = nullptr);

    // The guarded button (mode off) and the plain one (mode on); one of them shows.
    AuthorizeWrapper *switchOn() const { return m_on; }
    LeftHeaderButton *switchOff() const { return m_off; }
    // The control a tap goes to in the current mode.
    QWidget *tapTarget() const;

private:
    void follow();

    QPointer<OrderActionButtonBloc> m_mode;
    AuthorizeWrapper *m_on;
    LeftHeaderButton *m_off;
};

} // namespace brevane
