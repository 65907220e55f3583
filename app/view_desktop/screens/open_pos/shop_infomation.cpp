/*
 * Builds the open POS form and carries an opening through to its end. The rows are rebuilt as a
 * whole from the POS record, the clock and the date and cash held here. Opening is a chain of
 * events on the POS bloc that App owns: open() sends the command, and onPosState() answers success
 * by fetching the record, the fetched record by requesting the print, and the finished image
 * transfer by going to the top screen. Three flags mark how far this form has got, so that states
 * it did not cause do not move it on.
 */
#include "app/view_desktop/screens/open_pos/shop_infomation.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/cash_in_out/cash_in_out_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/core/clock.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/open_pos_cash/open_pos_cash_screen.h"
#include "app/view_desktop/screens/top/top_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace brevane {

namespace {

// Falls back to 0 decimal digits when the record has no currency or the currency has no origin, so
// the cash row can be built before a record is there.
int shopInfoDecimalDigits(const Pos &pos)
{
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

// One row of the form: the label on the left, the value on the right and, when the value can be
// changed, an edit button.
QWidget *shopInformationRow(const QString &key, const QString &value, bool editable,
                            std::function<void()> onEdit)
{
    auto *row = new QFrame;
    // The key serves twice: it is the translation key of the label and the suffix of the object
    // names, so "openCash" gives row_openCash, value_openCash and edit_openCash.
    row->setObjectName(QStringLiteral("row_") + key);
    row->setProperty("look", QStringLiteral("shopInformationRow"));
    auto *layout = new QHBoxLayout(row);
    const int pad = WindowHelper::adaptiveSize(8);
    layout->setContentsMargins(pad, pad, pad, pad);
    const qreal size = WindowHelper::adaptiveSizePro(20);
    layout->addWidget(NotoSansText::createNormalText(brevane::tr(key), size), 2, Qt::AlignVCenter);
    TextElement *shown = NotoSansText::createBoldText(value, size, {.textAlign = Qt::AlignRight});
    shown->setObjectName(QStringLiteral("value_") + key);
    layout->addWidget(shown, 3, Qt::AlignVCenter);
    const int side = WindowHelper::adaptiveSize(48);
    // Rows with and without a button get the same minimum height, the button's side plus the
    // padding above and below: 48 + 2 * 8 = 64 at a scale of 1.
    row->setMinimumHeight(side + 2 * pad);
    if (editable) {
        auto *edit = new QToolButton;
        edit->setObjectName(QStringLiteral("edit_") + key);
        edit->setIcon(VectorIcon::icon(VectorIconKind::Edit, QColor(CommonColor::textColor)));
        edit->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
        edit->setFixedSize(side, side);
        edit->setCursor(Qt::PointingHandCursor);
        edit->setAutoRaise(true);
        // onEdit is called without a test for an empty function, so an editable row must be given
        // a callback.
        QObject::connect(edit, &QToolButton::clicked, edit, [onEdit] { onEdit(); });
        layout->addWidget(edit);
    } else {
        // Keeps the button's width free, so that a read-only value does not run on to the right
        // edge past the editable ones.
        layout->addSpacing(side);
    }
    return row;
}

QPushButton *shopInfoButton(const QString &key, const QString &label, QColor background,
                            QColor text)
{
    auto *button = new QPushButton(label);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(WindowHelper::adaptiveSize(180), WindowHelper::adaptiveSize(60));
    button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(18), 700));
    // QString::arg fills the lowest markers still left, so the three calls must keep this order:
    // colours for %1 to %3, the radius for %4, the disabled colours for %5 and %6.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: %4px; }"
                       "QPushButton:disabled { background: %5; color: %6; }")
            .arg(background.name(), text.name(), QColor::fromRgba(CommonColor::greyBorder).name())
            .arg(WindowHelper::adaptiveSize(8))
            .arg(QColor::fromRgba(CommonColor::disabled).name(),
                 QColor::fromRgba(CommonColor::greyBorder).name()));
    return button;
}

} // namespace

// The POS and authentication blocs are borrowed and held in QPointer, which reads as null once
// they are destroyed. The cash bloc is created here and lives as long as the form, so its lines
// outlast each visit to the count screen.
ShopInfomation::ShopInfomation(QWidget *parent)
    : QWidget(parent), m_pos(&App::instance().posBloc()),
      m_authentication(TopScreen::authentication()), m_cashInOut(makeBloc<CashInOutBloc>())
{
    setObjectName(QStringLiteral("shopInfomation"));
    m_acDate = initialAcDate(m_pos->pos().currentOpenDate, Clock::instance().now());
    // About 60 % of the window the form is shown in.
    const QWidget *frame = WindowHelper::window();
    // Without a window the display's width is used. The width is fixed once: 1000 px available
    // gives a form of 600 px.
    const int available = frame ? frame->width() : WindowHelper::displaySize(this).width();
    setFixedWidth(int(available * 0.6));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(24);
    column->setContentsMargins(pad, pad, pad, pad);
    // The rows get a container of their own, so rebuildRows() can empty its layout without
    // touching the buttons below.
    m_rows = new QWidget;
    new QVBoxLayout(m_rows);
    m_rows->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_rows);
    column->addSpacing(pad);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = shopInfoButton(QStringLiteral("cancelButton"),
                              brevane::tr(QStringLiteral("action.cancel")), Qt::white, Qt::black);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The navigator is looked up at the click, because the form need not be inside one yet
        // while it is being constructed.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    buttons->addWidget(m_cancel);
    m_open =
        shopInfoButton(QStringLiteral("openButton"), brevane::tr(QStringLiteral("action.open")),
                       QColor::fromRgba(CommonColor::cerulean), Qt::white);
    connect(m_open, &QPushButton::clicked, this, &ShopInfomation::open);
    buttons->addWidget(m_open);
    column->addLayout(buttons);

    connect(m_pos, &BlocBase::stateChanged, this, &ShopInfomation::onPosState);
    rebuildRows();
}

ShopInfomation::~ShopInfomation() = default;

// "20240305" gives the start of 5 March 2024. Text that is not such a date gives an invalid QDate,
// and then `now` is returned with its time of day.
QDateTime ShopInfomation::initialAcDate(const QString &openDate, const QDateTime &now)
{
    const QDate date = QDate::fromString(openDate, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? date.startOfDay() : now;
}

std::pair<QDate, QDate> ShopInfomation::pickerRange(int year)
{
    // For 2024 this is 1 January 2019 to 1 January 2029, so only the first day of the last year
    // can be picked.
    return {QDate(year - 5, 1, 1), QDate(year + 5, 1, 1)};
}

void ShopInfomation::updateAcDate(const QDateTime &date)
{
    // Only the dates are compared: picking the same day again keeps the stored time and saves a
    // rebuild.
    if (date.date() == m_acDate.date())
        return;
    m_acDate = date;
    rebuildRows();
}

void ShopInfomation::updateOpenCash(double cash)
{
    m_openCash = cash;
    rebuildRows();
}

void ShopInfomation::rebuildRows()
{
    QLayout *layout = m_rows->layout();
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately. deleteLater() keeps a row alive while a handler of its edit button may still be
    // running, and hide() takes it out of sight until then.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const Pos pos = m_pos ? m_pos->pos() : Pos{};
    // One reading of the clock feeds day, weekday and time, so they agree even around midnight.
    // They show the moment of the last rebuild.
    const QDateTime now = Clock::instance().now();
    QPointer<ShopInfomation> self(this);
    layout->addWidget(shopInformationRow(QStringLiteral("storeName"), pos.storeName, false, {}));
    layout->addWidget(shopInformationRow(QStringLiteral("day"), Pipe::dateFormat(now), false, {}));
    layout->addWidget(shopInformationRow(
        QStringLiteral("week"), Pipe::formatPattern(now, QStringLiteral("EEEE")), false, {}));
    layout->addWidget(shopInformationRow(
        QStringLiteral("time"), Pipe::formatPattern(now, QStringLiteral("H:mm")), false, {}));
    layout->addWidget(
        shopInformationRow(QStringLiteral("acDate"), Pipe::dateFormat(m_acDate), true, [self] {
            if (self)
                self->pickAcDate();
        }));
    layout->addWidget(shopInformationRow(
        QStringLiteral("openCash"), Pipe::currencyFormat(m_openCash, shopInfoDecimalDigits(pos)),
        true, [self] {
            if (self)
                self->countOpenCash();
        }));
}

void ShopInfomation::pickAcDate()
{
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("acDatePicker"));
    const auto [first, last] = pickerRange(Clock::instance().now().date().year());
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(m_acDate.date());
    calendar->setMinimumSize(WindowHelper::adaptiveSize(kPickerWidth),
                             WindowHelper::adaptiveSize(320));
    // The pick lives apart from the dialog, which is gone by the time OK is handled.
    auto picked = std::make_shared<QDate>(m_acDate.date());
    // This runs only when the selection changes. If the user changes nothing, `picked` keeps the
    // present date and updateAcDate() ignores it on OK.
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar,
                     [picked, calendar] { *picked = calendar->selectedDate(); });
    QPointer<ShopInfomation> self(this);
    // The calendar gets its own width: the dialog's default is narrower than its month and year
    // bar and its seven day columns.
    DialogService::ConfirmOptions options;
    options.dialogWidth = kPickerWidth;
    DialogService::showConfirmDialog(
        calendar, this,
        [self, picked] {
            if (self && picked->isValid())
                self->updateAcDate(picked->startOfDay());
        },
        std::move(options));
}

void ShopInfomation::countOpenCash()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<ShopInfomation> self(this);
    // The count screen works on this form's own bloc and hands back a total. A result without a
    // value, or one that is not a number, leaves the opening cash as it was instead of setting it
    // to 0.
    navigator->pushNamed(Routes::openPosCash, OpenPosCashScreen::argumentFor(m_cashInOut.get()),
                         [self](const QVariant &result) {
                             if (!self || !result.isValid())
                                 return;
                             bool ok = false;
                             const double cash = result.toDouble(&ok);
                             if (ok)
                                 self->updateOpenCash(cash);
                         });
}

void ShopInfomation::open()
{
    if (m_openSent || !m_pos)
        return;
    // Set before the command is sent, so a second click is ignored. Only a PosOpenFailure clears
    // it again.
    m_openSent = true;
    m_open->setEnabled(false);
    Pos pos = m_pos->pos().clone();
    pos.currentOpenDate = m_acDate.toString(QStringLiteral("yyyyMMdd"));
    pos.openCash = m_openCash;
    // The lines were made from the record of the last day; the count belongs to the day opened.
    QList<CashInOut> lines = m_cashInOut->lines();
    // `lines` is a local copy, so the new date goes into the command and not into the lines the
    // form keeps for another count.
    for (CashInOut &line : lines)
        line.date = pos.currentOpenDate;
    m_pos->add(OpenPos{pos, lines});
}

void ShopInfomation::onPosState()
{
    if (!m_pos)
        return;
    const PosState &state = m_pos->state();
    if (holds_alternative<PosOpenLoading>(state)) {
        m_open->setEnabled(false);
    } else if (const auto *opened = get_if<PosOpenSuccess>(&state)) {
        // Only the open this form sent leads on to the slip and the top screen.
        if (!m_openSent)
            return;
        // The flag and the lines must be stored before the fetch is requested, because the
        // PosFetchSuccess branch needs both to go on to the print.
        m_openSucceeded = true;
        m_openedLines = opened->lines;
        m_pos->add(GetPosInfo{});
    } else if (holds_alternative<PosOpenFailure>(state)) {
        // A failed open makes the form usable again, with the chosen date and cash unchanged for
        // another try.
        m_openSent = false;
        m_open->setEnabled(true);
    } else if (holds_alternative<PosFetchSuccess>(state)) {
        // Each fetched record refreshes the rows, but only one that follows this form's own open
        // goes on to the print, and m_printRequested keeps later ones from printing twice.
        rebuildRows();
        if (!m_openSucceeded || m_printRequested)
            return;
        const std::optional<User> user =
            m_authentication ? m_authentication->state().user : std::nullopt;
        // m_printRequested is still false here, so without a user a later fetch goes through these
        // checks again.
        if (!user)
            return;
        m_printRequested = true;
        m_pos->add(PrintOpenPosDataRequest{*user, m_openedLines});
    } else if (holds_alternative<TransferOpenPosImageSuccess>(state)) {
        if (!m_printRequested)
            return;
        // The predicate answers false for every route, so it names none at which the removal
        // should stop.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamedAndRemoveUntil(Routes::top,
                                               [](const RouteSettings &) { return false; });
    }
}

} // namespace brevane
