#pragma once

#include <QWidget>

namespace brevane {

class ShopInfomation;

// The open POS screen ("/open-pos"): its title above the open form.
class OpenPosScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OpenPosScreen(QWidget *parent = nullptr);

    ShopInfomation *form() const { return m_form; }

private:
    ShopInfomation *m_form;
};

} // namespace brevane
