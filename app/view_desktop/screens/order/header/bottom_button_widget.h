#pragma once

#include <QAbstractButton>
#include <QString>

namespace brevane {

class TableBloc;

// One area key of the table chooser: the area's name on a 180 by 60 key. The key of the area the
// chooser shows has a blue gradient face, the others a white one. A tap shows that area's tables.
class BottomButtonWidget : public QAbstractButton
{
    Q_OBJECT
public:
    BottomButtonWidget(QString areaName, QString areaKey, TableBloc &tables,
                       QWidget *parent = nullptr);

    QString areaName() const { return m_areaName; }
    QString areaKey() const { return m_areaKey; }
    // Whether the key is the one of the area the chooser shows.
    bool isCurrent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_areaName;
    QString m_areaKey;
    TableBloc &m_tables;
};

} // namespace brevane
