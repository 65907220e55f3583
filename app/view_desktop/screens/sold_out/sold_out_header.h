#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace brevane {

class SoldOutBloc;
class TextElement;

// The top of the restock column: how many entries the list has, and the back and settings icons,
// both of which leave the screen.
class SoldOutHeader : public QWidget
{
    Q_OBJECT
public:
    SoldOutHeader(SoldOutBloc *soldOutBloc, std::function<void()> onLeave,
                  QWidget *parent = nullptr);

    QString countText() const;
    QAbstractButton *backButton() const { return m_back; }
    QAbstractButton *settingButton() const { return m_setting; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<SoldOutBloc> m_bloc;
    TextElement *m_count = nullptr;
    QAbstractButton *m_back = nullptr;
    QAbstractButton *m_setting = nullptr;
};

} // namespace brevane
