#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace brevane {

class AuthorizeWrapper;

// One tile of a means of payment or reduction on the desktop payment and check-bill screens:
// the upper label over the lower label, "x" and the chosen quantity under them when there is
// one. Taps go through the payment role. A tile without an action is grey and does nothing.
// Callers name it "promotion_widget_" followed by the promotion type, "_" and its code.
class PromotionWidget : public QWidget
{
    Q_OBJECT
public:
    PromotionWidget(std::function<void()> onTap, QString upperLabel, QString lowerLabel,
                    std::function<bool()> isSelected, std::optional<double> quantity,
                    QString buttonColor, QString textColor, QWidget *parent = nullptr);

    // The fill of the tile now: disabled without an action, salomie while selected, else the
    // button colour (white when none).
    QColor background() const;
    QColor textColor() const;
    // "x" and the quantity, or "" without one.
    QString quantityText() const;
    AuthorizeWrapper *wrapper() const { return m_wrapper; }

private:
    std::function<void()> m_onTap;
    QString m_upper;
    QString m_lower;
    std::function<bool()> m_isSelected;
    std::optional<double> m_quantity;
    QString m_buttonColor;
    QString m_textColor;
    AuthorizeWrapper *m_wrapper;
};

} // namespace brevane
