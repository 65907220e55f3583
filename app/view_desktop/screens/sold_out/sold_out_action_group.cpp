/*
 * Builds a row of controls that turns taps into SoldOutBloc events and mirrors the state of two
 * blocs. Keypad changes come in through refreshValue, which rewrites the number; sold-out changes
 * come in through refreshApply, which swaps the apply key when its picture has to differ. No list
 * entry is edited here: a tap adds an event, and the display follows when a bloc reports a new
 * state. Both blocs are held weakly, so either may be null or be destroyed before the row.
 */
#include "app/view_desktop/screens/sold_out/sold_out_action_group.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/sold_out/sold_out_bloc.h"
#include "app/core/common_color.h"
#include "app/view_desktop/screens/sold_out/sold_out_screen.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/keypad/math_action_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QHBoxLayout>

namespace brevane {

SoldOutActionGroup::SoldOutActionGroup(SoldOutBloc *soldOutBloc, KeyboardBloc *keyboardBloc,
                                       QWidget *parent)
    : QWidget(parent), m_soldOut(soldOutBloc), m_keyboard(keyboardBloc)
{
    setObjectName(QStringLiteral("soldOutActionGroup"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(WindowHelper::adaptiveSize(6), 0, WindowHelper::adaptiveSize(6), 0);
    row->setSpacing(WindowHelper::adaptiveSize(4));
    QPointer<SoldOutBloc> bloc = m_soldOut;
    // Makes a separate handler for each event: the event is copied into the inner closure, and the
    // weak pointer turns the tap into a no-op once the bloc is gone.
    auto send = [bloc](SoldOutEvent event) {
        return [bloc, event] {
            if (bloc)
                bloc->add(event);
        };
    };
    // The order here is the left-to-right order on screen, since the loop appends the buttons one
    // by one.
    const struct
    {
        const char *image;
        const char *name;
        SoldOutEvent event;
    } actions[] = {
        {"cancel.png", "delete_order_item_button", DeleteItemRequest{}},
        {"toggle-2.png", "toggle_order_item_button", ToggleItemRequest{}},
        {"minus.png", "minus_order_item_button", DecreQuantityRequest{}},
        {"plus.png", "plus_order_item_button", IncreQuantityRequest{}},
    };
    for (const auto &action : actions) {
        auto *button =
            new MathActionButton(QString::fromLatin1(action.image), send(action.event), this);
        button->setObjectName(QString::fromLatin1(action.name));
        row->addWidget(button);
    }

    auto *valueBox = new QFrame(this);
    valueBox->setFrameShape(QFrame::Box);
    valueBox->setFixedSize(WindowHelper::adaptiveSize(85), WindowHelper::adaptiveSize(50));
    auto *valueLayout = new QHBoxLayout(valueBox);
    valueLayout->setContentsMargins(0, 0, WindowHelper::adaptiveSize(8), 0);
    m_value = NotoSansText::createBoldText(QString(), WindowHelper::adaptiveSizePro(22),
                                           BoldTextOptions{.textAlign = Qt::AlignRight});
    m_value->setObjectName(QStringLiteral("soldOutValue"));
    valueLayout->addWidget(m_value, 0, Qt::AlignVCenter);
    row->addWidget(valueBox);

    // This first key is short-lived: m_applyImage is still empty, so the refreshApply call at the
    // end of the constructor replaces it whichever picture is due. It must exist by then, because
    // the replacement takes over its size, name and look.
    m_apply = new KeyButton(QString(), QStringLiteral(":/images/uncheck.png"),
                            QSize(WindowHelper::adaptiveSize(50), WindowHelper::adaptiveSize(50)),
                            {}, this);
    m_apply->setObjectName(QStringLiteral("soldOutApply"));
    QPointer<KeyboardBloc> keyboard = m_keyboard;
    static_cast<KeyButton *>(m_apply)->setOnPressed([bloc, keyboard] {
        // Every tap applies the keypad's value; with nothing to edit the holder changes no entry.
        if (bloc)
            bloc->add(ApplySoldOutRequest{keyboard ? keyboardWholeNumber(keyboard->value()) : 0});
    });
    row->addWidget(m_apply);
    row->addStretch(1);

    if (m_keyboard)
        connect(m_keyboard.data(), &BlocBase::stateChanged, this,
                &SoldOutActionGroup::refreshValue);
    if (m_soldOut)
        connect(m_soldOut.data(), &BlocBase::stateChanged, this, &SoldOutActionGroup::refreshApply);
    // The signals report later changes only, so the starting state is drawn here, after m_value
    // and m_apply have been set.
    refreshValue();
    refreshApply();
}

QString SoldOutActionGroup::valueText() const
{
    return m_value->text();
}

void SoldOutActionGroup::refreshValue()
{
    // Without a keypad bloc the box is blank, although the apply key would then send 0.
    m_value->setText(m_keyboard ? QString::number(keyboardWholeNumber(m_keyboard->value()))
                                : QString());
}

void SoldOutActionGroup::refreshApply()
{
    const QString image = m_soldOut && SoldOutScreen::isEditable(*m_soldOut)
                              ? QStringLiteral("check.png")
                              : QStringLiteral("uncheck.png");
    // Most state changes leave the picture alone; returning here keeps the same key instead of
    // replacing it on each one.
    if (image == m_applyImage)
        return;
    m_applyImage = image;
    // The box is made again with its new picture; the key keeps its place and action.
    auto *key = static_cast<KeyButton *>(m_apply);
    KeyButton::Look look = key->look();
    auto *replacement =
        new KeyButton(QString(), QStringLiteral(":/images/") + image, key->sizeHint(), {}, this);
    replacement->setObjectName(key->objectName());
    replacement->setLook(look);
    QPointer<SoldOutBloc> bloc = m_soldOut;
    QPointer<KeyboardBloc> keyboard = m_keyboard;
    replacement->setOnPressed([bloc, keyboard] {
        if (bloc)
            bloc->add(ApplySoldOutRequest{keyboard ? keyboardWholeNumber(keyboard->value()) : 0});
    });
    layout()->replaceWidget(key, replacement);
    // Deletion waits for the event loop, so a call that comes from inside the key's own press does
    // not destroy it while its handler runs. Hiding it keeps the old key from showing over the new
    // one until then.
    key->hide();
    key->deleteLater();
    // From here applyButton() returns the new key; a pointer taken from it earlier does not follow
    // the swap.
    m_apply = replacement;
}

} // namespace brevane
