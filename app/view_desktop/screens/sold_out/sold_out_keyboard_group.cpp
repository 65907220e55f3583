/*
 * Lays out a keypad that feeds KeyboardBloc and a large button that tells SoldOutBloc to submit.
 * The keys consult both blocs: the sold-out one decides whether a press counts, the keyboard one
 * receives it. The set button uses the sold-out bloc alone and sits behind a role requirement. The
 * widget subscribes to no state, since each condition is tested at the moment of the tap.
 */
#include "app/view_desktop/screens/sold_out/sold_out_keyboard_group.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/sold_out/sold_out_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/sold_out/sold_out_screen.h"
#include "app/widgets/asset_image.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/keypad/calculator_button_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brevane {

namespace {

// The set button: the sold-out picture above "action.set".
class SoldOutSetFace : public QWidget
{
public:
    // The fixed height matches the size hint below, and the expanding width lets the face take
    // whatever room the keypad leaves.
    SoldOutSetFace()
    {
        setObjectName(QStringLiteral("soldOutSetButton"));
        setFixedHeight(WindowHelper::adaptiveSize(190));
        setMinimumWidth(WindowHelper::adaptiveSize(100));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        return {WindowHelper::adaptiveSize(120), WindowHelper::adaptiveSize(190)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Pulled in by a pixel on each side so that the antialiased border is not clipped at the
        // widget's edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(QColor(CommonColor::greyBorder), 1));
        painter.setBrush(QColor(CommonColor::lightBlue));
        painter.drawRoundedRect(box, 6, 6);
        const qreal side = WindowHelper::adaptiveSizePro(64);
        // Places 85% of the picture above the middle to leave room for the caption. At a scale of
        // 1 the box centre is 95, so the picture runs from 40.6 to 104.6 and the caption box from
        // 110.6 to 142.6.
        const QRectF picture(box.center().x() - side / 2, box.center().y() - side * 0.85, side,
                             side);
        painter.drawPixmap(picture.toRect(), AssetImage::load(QStringLiteral("sold-out.png")));
        painter.setPen(QColor(CommonColor::textColor));
        painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(20), 700));
        painter.drawText(QRectF(box.left(), picture.bottom() + 6, box.width(),
                                WindowHelper::adaptiveSizePro(32)),
                         Qt::AlignCenter, brevane::tr(QStringLiteral("action.set")));
    }
};

} // namespace

SoldOutKeyboardGroup::SoldOutKeyboardGroup(SoldOutBloc *soldOutBloc, KeyboardBloc *keyboardBloc,
                                           QWidget *parent)
    : QWidget(parent), m_soldOut(soldOutBloc), m_keyboard(keyboardBloc)
{
    setObjectName(QStringLiteral("soldOutKeyboardGroup"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(WindowHelper::adaptiveSize(6), 0, WindowHelper::adaptiveSize(6),
                            WindowHelper::adaptiveSize(6));
    row->setSpacing(WindowHelper::adaptiveSize(4));
    QPointer<SoldOutBloc> soldOut = m_soldOut;
    QPointer<KeyboardBloc> keyboard = m_keyboard;
    // Every key first asks whether there is an entry to edit.
    auto guarded = [soldOut, keyboard](KeyboardEvent event) {
        return [soldOut, keyboard, event] {
            // Evaluated on each press and not when the key is made, so the keys follow the editing
            // state without being enabled or disabled. A press that fails the test is dropped.
            if (soldOut && keyboard && SoldOutScreen::isEditable(*soldOut))
                keyboard->add(event);
        };
    };
    auto *digits = new QGridLayout;
    digits->setSpacing(0);
    // Listed as seen on screen, top row first: row 0, column 2 is 9. The value doubles as the
    // label, the number sent and the end of the object name.
    const int order[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int digit = order[r][c];
            auto *key = new CalculatorButtonWidget(
                QString::number(digit), 65, 65,
                guarded(PressNumber{true, KeyboardValue(qint64(digit))}), this);
            // The prefix, spelled exactly like this, is what key() searches for; changing one
            // without the other makes the lookup return null.
            key->setObjectName(QStringLiteral("caculatorButton_%1").arg(digit));
            digits->addWidget(key, r, c);
        }
    }
    row->addLayout(digits);
    auto *side = new QVBoxLayout;
    side->setSpacing(0);
    // Has no text, hence the name "blank" under which key() finds it.
    auto *backspace = new CalculatorButtonWidget(QString(), 65, 65, guarded(BackSpace{true}), this);
    backspace->setObjectName(QStringLiteral("caculatorButton_blank"));
    side->addWidget(backspace);
    // With a height of 130 under a backspace of 65, this column comes to 195, level with the three
    // digit rows of 65 beside it.
    auto *zero = new CalculatorButtonWidget(
        QStringLiteral("0"), 130, 65, guarded(PressNumber{true, KeyboardValue(qint64(0))}), this);
    zero->setObjectName(QStringLiteral("caculatorButton_0"));
    side->addWidget(zero);
    row->addLayout(side);

    // Unlike the keys, this tap does not ask for an editable entry, so the list can be set while
    // none is being edited.
    m_set = new AuthorizeWrapper(new SoldOutSetFace, ScreenRoleRequiredName::setSoldOut,
                                 AuthorizeWrapper::Options::tap([soldOut] {
                                     // A second tap while the list is on its way sends nothing.
                                     if (soldOut && soldOut->runningHandlers() == 0)
                                         soldOut->add(SetSoldOutRequest{});
                                 }),
                                 this);
    m_set->setObjectName(QStringLiteral("soldOutSet"));
    m_set->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The digit and side columns have no stretch, so the spare width goes to the set button.
    row->addWidget(m_set, 2);
}

QAbstractButton *SoldOutKeyboardGroup::key(const QString &name) const
{
    // Searches by object name, so "7" finds caculatorButton_7, and a name no key has gives null.
    return findChild<QAbstractButton *>(QStringLiteral("caculatorButton_") + name);
}

} // namespace brevane
