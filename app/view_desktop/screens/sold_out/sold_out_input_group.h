#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class SoldOutBloc;
class TextElement;

// A check-type choice of the entry editor: its check icon beside its label; the whole choice
// takes the tap.
class SoldOutCheckTypeChoice : public QWidget
{
    Q_OBJECT
public:
    SoldOutCheckTypeChoice(QString label, std::function<void()> onTap, QWidget *parent = nullptr);
    // The icon under images/ shown now.
    void setIcon(const QString &icon);
    QString icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    QString m_icon;
    std::function<void()> m_onTap;
};

// The entry being edited: its menu name and remaining quantity, and the choice of "everyday" or
// "today".
class SoldOutInputGroup : public QWidget
{
    Q_OBJECT
public:
    explicit SoldOutInputGroup(SoldOutBloc *soldOutBloc, QWidget *parent = nullptr);

    QString menuNameText() const;
    QString quantityText() const;
    SoldOutCheckTypeChoice *everyday() const { return m_everyday; }
    SoldOutCheckTypeChoice *today() const { return m_today; }

private:
    void refresh();

    QPointer<SoldOutBloc> m_bloc;
    TextElement *m_name = nullptr;
    TextElement *m_quantity = nullptr;
    SoldOutCheckTypeChoice *m_everyday = nullptr;
    SoldOutCheckTypeChoice *m_today = nullptr;
};

} // namespace brevane
