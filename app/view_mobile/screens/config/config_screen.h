#pragma once

#include "app/bloc/bloc.h"
#include "app/core/value_option.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace brevane {
class MobileConfigBloc;
}

namespace brevane::mobile {

class CustomSwitch;
class DropdownWiget;

// The configuration form: the mobile POS id of e-payments, then the printer group (printer
// type, printer address, receipt copies, templates, split bill, a second receipt language and
// promotion printing). It starts from AppData; nothing is written before save(), which writes
// the preferences in one go and sets AppData to the same values.
class ConfigBody : public QWidget
{
    Q_OBJECT
public:
    ConfigBody(MobileConfigBloc &config, QWidget *parent = nullptr);

    QLineEdit *mobilePosIdField() const { return m_mobilePosId; }
    QLineEdit *printerInfoField() const { return m_printerInfo; }
    QLineEdit *copiesField() const { return m_copies; }
    QLineEdit *templateIdField() const { return m_templateId; }
    CustomSwitch *useTemplateSwitch() const { return m_useTemplate; }
    CustomSwitch *splitBillSwitch() const { return m_splitBill; }
    CustomSwitch *subLanguageSwitch() const { return m_subLanguage; }
    CustomSwitch *printPromotionSwitch() const { return m_printPromotion; }
    DropdownWiget *printerTypeDropdown() const { return m_printerTypeBox; }
    DropdownWiget *languageDropdown() const { return m_languageBox; }
    QWidget *languageRow() const { return m_languageRow; }
    QWidget *templateIdRow() const { return m_templateIdRow; }
    QPushButton *saveButton() const { return m_save; }
    const QList<ValueOption> &options() const { return m_options; }
    const std::optional<QString> &chosenLanguage() const { return m_languageApply; }

    // fetchConfig: the inputs, switches and choices from AppData.
    void fetchConfig();
    // "action.save": writes, tells, and closes the screen.
    void save();

private:
    void onConfigState();
    void refresh();
    void saveConfig(const QString &mobilePosId, const QString &printerType,
                    const QString &printerInformation, const QString &copies, bool splitBill,
                    bool subLanguage, const std::optional<QString> &languageApply,
                    const QString &promotionTemplateId, bool printPromotion, bool useTemplate);

    MobileConfigBloc &m_config;
    QList<ValueOption> m_options;
    QList<ValueOption> m_optionLanguage;
    std::optional<QString> m_printerType;
    std::optional<QString> m_languageApply;
    QLineEdit *m_mobilePosId;
    QLineEdit *m_printerInfo;
    QLineEdit *m_copies;
    QLineEdit *m_templateId;
    CustomSwitch *m_useTemplate;
    CustomSwitch *m_splitBill;
    CustomSwitch *m_subLanguage;
    CustomSwitch *m_printPromotion;
    DropdownWiget *m_printerTypeBox;
    DropdownWiget *m_languageBox;
    QWidget *m_languageRow;
    QWidget *m_templateIdRow;
    QPushButton *m_save;
};

// The handheld's configuration screen, opened from the side drawer: its own holder of the
// server's languages, asked at once, and the configuration form. Back leaves without saving.
class ConfigScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ConfigScreen(QWidget *parent = nullptr);
    ~ConfigScreen() override;

    ConfigBody *body() const { return m_body; }
    QToolButton *backButton() const { return m_back; }
    MobileConfigBloc &mobileConfigBloc() const { return *m_config; }

    void back();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    BlocPtr<MobileConfigBloc> m_config;
    ConfigBody *m_body;
    QToolButton *m_back;
};

} // namespace brevane::mobile
