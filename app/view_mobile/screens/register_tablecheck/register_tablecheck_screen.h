#pragma once

#include "app/application/shop_tablecheck/shop_tablecheck_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/reservation/tc_shop.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QDialog;
class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace brevane::mobile {

class AppBar;

namespace register_tablecheck {

// One shop of the reservation service: its English name ("No name" without names) and its slug;
// a tap asks whether to register it.
class ShopCard : public QAbstractButton
{
    Q_OBJECT
public:
    ShopCard(TCShop shop, QWidget *parent = nullptr);
    const TCShop &shop() const { return m_shop; }
    QString nameText() const;
    QString slugText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int heightFor(int width) const;

    TCShop m_shop;
};

} // namespace register_tablecheck

// Ties the store to one shop of the reservation service: the gateway and the registered shop of
// the store, and the shops the store server can see; confirming a shop registers the service's
// webhook for it, and the registered shop then shows as the current one.
class RegisterTablecheckScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RegisterTablecheckScreen(QWidget *parent = nullptr);
    ~RegisterTablecheckScreen() override;

    ShopTablecheckBloc &shopBloc() const { return *m_bloc; }
    AppBar *appBar() const { return m_bar; }
    QLabel *gatewayText() const { return m_gateway; }
    QLabel *slugText() const { return m_slug; }
    QProgressBar *progress() const { return m_progress; }
    const QList<register_tablecheck::ShopCard *> &cards() const { return m_cards; }

    // The confirmation for `shop`: its OK registers it, a tap outside does nothing.
    QDialog *showDialogRegister(const TCShop &shop);

private:
    void onState();

    BlocPtr<ShopTablecheckBloc> m_bloc;
    AppBar *m_bar;
    QLabel *m_gateway;
    QLabel *m_slug;
    QProgressBar *m_progress;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<register_tablecheck::ShopCard *> m_cards;
};

} // namespace brevane::mobile
