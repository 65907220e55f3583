#pragma once

#include "app/view_desktop/screens/advanced_setting/setting_panel.h"

#include "app/core/value_option.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace brevane {

class AdvancedSettingBloc;

// The right panel of the advanced settings ("title.payment"): receipt templates, the currency
// symbol and its position, the printer's connection and address, receipt copies, the mobile POS
// id, the receipts' date-time format, promotion printing, check-bill mode and the service-charge
// line. Every control sends its change to the settings holder; refresh() shows the working
// copies again.
class AnotherSettingGroupWidget : public QWidget
{
    Q_OBJECT
public:
    struct Controllers
    {
        QLineEdit *printerInfor;
        QLineEdit *numberCopiesOfReceipt;
        QLineEdit *promotionTemplateId;
        QLineEdit *mobilePosId;
    };

    // The receipts' date-time patterns offered.
    static const QList<ValueOption> &dateFormatOptions();

    AnotherSettingGroupWidget(AdvancedSettingBloc *settings, Controllers controllers,
                              QWidget *parent = nullptr);

    // The discovered printers, each as an option whose label and value are its name.
    void setPrinterOptions(QList<ValueOption> printerOptions);
    const QList<ValueOption> &printerOptions() const { return m_printerOptions; }

    // Draws every row from the working copies.
    void refresh();
    // The row of a label key ("title.printerType"); the printer information has two rows, the
    // drop-down ("title.printerInfo#dropdown") and the text field ("title.printerInfo").
    QWidget *row(const QString &labelKey) const { return m_rows.value(labelKey); }

private:
    void addRow(const QString &labelKey, QWidget *row);
    void drawRows();

    AdvancedSettingBloc *m_settings;
    Controllers m_controllers;
    QList<ValueOption> m_printerOptions;
    QHash<QString, QWidget *> m_rows;
    ReentrantDraw m_draw;
};

} // namespace brevane
