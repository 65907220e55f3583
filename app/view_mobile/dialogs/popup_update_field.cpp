/*
 * Lets staff pick tables by area. ChooseTableContent sends fetch events to its own TableBloc, and
 * what comes back passes through onState(), which shows a message, the progress bar or the tile
 * grid. The initial state requests all tables, the state with the area keys requests the first
 * area, and later fetches come from taps on the area buttons. The choice is kept in m_chosen,
 * apart from the tiles, which are rebuilt on each success state and marked from it.
 * showDialogSelectTable() puts the content into a dialog and hands the choice over when the dialog
 * finishes.
 */
#include "app/view_mobile/dialogs/popup_update_field.h"

#include "app/application/table/table_bloc.h"
#include "app/application/table/table_choice.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/screens/outlet/table_x.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

constexpr int kColumns = 3;
constexpr int kTileHeight = 80;

// The selected look, or the plain look, of the handheld styles.
QString areaButtonSheet(bool selected)
{
    const BoxOutline outline = selected ? boxDecorationSelectCommon() : boxDecorationCommon();
    return QStringLiteral("QPushButton { background: white; color: black; border: %1px solid %2;"
                          " border-radius: %3px; }")
        .arg(outline.borderWidth)
        .arg(outline.borderColor.name())
        .arg(outline.radius);
}

} // namespace

ChooseTableContent::ChooseTableContent(HttpErrorBloc &httpErrors,
                                       std::optional<qint64> orderSequence, QWidget *parent)
    : QWidget(parent), m_tables(makeBloc<TableBloc>(httpErrors)), m_orderSequence(orderSequence)
{
    setObjectName(QStringLiteral("chooseTableContent"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto *areaScroll = new QScrollArea(this);
    areaScroll->setObjectName(QStringLiteral("chooseTableAreas"));
    areaScroll->setFrameShape(QFrame::NoFrame);
    areaScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    areaScroll->setWidgetResizable(true);
    areaScroll->setFixedWidth(76);
    auto *areas = new QWidget;
    m_areaColumn = new QVBoxLayout(areas);
    m_areaColumn->setContentsMargins(0, 0, 0, 0);
    m_areaColumn->setSpacing(4);
    // This stretch stays the last item of the column. showTables() inserts the area buttons before
    // it, which holds them at the top.
    m_areaColumn->addStretch(1);
    areaScroll->setWidget(areas);
    row->addWidget(areaScroll);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(CommonColor::grey400).name()));
    row->addWidget(divider);

    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chooseTableGrid"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    right->addWidget(m_scroll, 1);
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(QStringLiteral("chooseTableMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    right->addWidget(m_message, 1);
    m_busy = new QProgressBar(this);
    // An equal minimum and maximum make the bar run without an end.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(100);
    right->addWidget(m_busy, 1, Qt::AlignCenter);
    row->addLayout(right, 1);

    // Connected before the first onState(), so that no state change set off by the fetch it
    // requests is missed.
    connect(m_tables.get(), &BlocBase::stateChanged, this, &ChooseTableContent::onState);
    // The holder already has a state that no signal will announce any more, so it is handled by
    // hand. When that is TableInitial, this call starts the loading.
    onState();
}

ChooseTableContent::~ChooseTableContent()
{
    // Members are destroyed in reverse order, so m_tables goes after m_chosen, m_tiles and
    // m_shown. Cutting the connection first keeps a late signal from running onState() on lists
    // that are already gone.
    disconnect(m_tables.get(), nullptr, this, nullptr);
}

QString ChooseTableContent::gridMessage() const
{
    // isHidden() tells whether the label itself was hidden, not whether it is on screen, so the
    // text can be read before the dialog is presented.
    return m_message->isHidden() ? QString() : m_message->text();
}

// The message, the progress bar and the grid share one place, and each branch leaves one of them
// shown and the other two hidden. A new branch has to keep to that.
void ChooseTableContent::onState()
{
    const TableState &state = m_tables->state();
    if (holds_alternative<TableInitial>(state)) {
        showMessage(brevane::tr(QStringLiteral("welcome")), 20);
        m_tables->add(FetchingAllTableRequested{});
    } else if (holds_alternative<TableLoading>(state)) {
        m_busy->show();
        m_message->hide();
        m_scroll->hide();
    } else if (holds_alternative<TableLoadingFailure>(state)) {
        showMessage(brevane::tr(QStringLiteral("clientError.tableLoadFailed")), 24);
    } else if (const auto *success = get_if<TableLoadingSuccess>(&state)) {
        showTables(*success);
    } else if (const auto *loaded = get_if<TableInitialBottomButton>(&state)) {
        showMessage(brevane::tr(QStringLiteral("welcome")), 20);
        // The first area's tables come without a tap.
        const QString first = !m_tables->areas().isEmpty()  ? m_tables->areas().first().tagNumber
                              : !loaded->areaKeys.isEmpty() ? loaded->areaKeys.first()
                                                            : QString();
        // Tests the lists and not the key, so an area whose tag number is empty is still fetched.
        // With no areas() but the keys A and B, A is requested; with both lists empty nothing is
        // requested and the welcome text stays.
        if (!m_tables->areas().isEmpty() || !loaded->areaKeys.isEmpty())
            m_tables->add(FetchingTableByAreaRequested{first});
    } else {
        showMessage(brevane::tr(QStringLiteral("welcome")), 20);
    }
}

void ChooseTableContent::showMessage(const QString &text, int size)
{
    // Set on each call, because the one label shows texts of different sizes, 20 for the welcome
    // and 24 for the failure.
    m_message->setFont(NotoSansText::font(size));
    m_message->setText(text);
    m_message->show();
    m_busy->hide();
    m_scroll->hide();
}

void ChooseTableContent::showTables(const TableLoadingSuccess &success)
{
    // The area buttons: a button's own tap leads here, so the old ones go once it has returned.
    for (QPushButton *button : std::as_const(m_areaButtons)) {
        // deleteLater() frees the button only once control is back in the event loop. Hidden, it
        // takes no room in the column beside the new buttons until then.
        button->hide();
        button->deleteLater();
    }
    m_areaButtons.clear();
    QWidget *column = m_areaColumn->parentWidget();
    for (const TableArea &area : m_tables->areas()) {
        auto *button = new QPushButton(area.tagName, column);
        button->setObjectName(QStringLiteral("chooseArea_") + area.tagNumber);
        button->setMinimumHeight(44);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(areaButtonSheet(area.tagNumber == success.areaKey));
        button->setProperty("current", area.tagNumber == success.areaKey);
        // The handler needs its own copy of the key, since the loop's area is out of reach when
        // the tap comes.
        const QString key = area.tagNumber;
        connect(button, &QPushButton::clicked, this, [this, key] {
            // A tap on the area already shown empties the choice and fetches again as well.
            m_chosen.clear();
            m_tables->add(FetchingTableByAreaRequested{key});
        });
        // Inserts before the stretch: on the first fill count() is 1, so the first button goes to
        // index 0 and the second to index 1.
        m_areaColumn->insertWidget(m_areaColumn->count() - 1, button);
        m_areaButtons << button;
    }

    // The first function decides which tables get a tile, the second connects each tile that was
    // made.
    TableGrid grid = buildTableGrid(
        success.tables, {kColumns, kTileHeight, 2, 6, QStringLiteral("chooseTable_")},
        [this](const Table &table) { return table_choice::isChoosable(table, m_orderSequence); },
        [this](TableX *tile, const TableRef &table) {
            // The table reference is copied into the handler, so a tap acts on the table its tile
            // was built for. The tap changes only m_chosen; markChosen() then brings the tiles in
            // line with it.
            connect(tile, &TableX::tapped, this, [this, table] {
                table_choice::toggle(m_chosen, table);
                markChosen();
            });
        });
    grid.widget->setObjectName(QStringLiteral("chooseTableTiles"));
    // m_tiles and m_shown run in parallel: the tile at index i shows the table at index i. Both
    // have to be replaced before markChosen() runs, which reads them by the same index.
    m_tiles = grid.tiles;
    m_shown = grid.shown;
    replaceScrollContent(m_scroll, grid.widget);
    // New tiles know nothing of earlier taps. When a success state arrives without an area tap,
    // m_chosen still holds the choice and this call marks it again.
    markChosen();
    m_scroll->show();
    m_message->hide();
    m_busy->hide();
}

void ChooseTableContent::markChosen()
{
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(table_choice::isChosen(m_chosen, *m_shown[i]));
}

QDialog *PopupUpdateField::showDialogSelectTable(QWidget *context, HttpErrorBloc &httpErrorBloc,
                                                 const QString &title,
                                                 std::optional<qint64> orderSequence,
                                                 TablesChosen onClosed)
{
    auto *dialog = new OverlayDialog(context ? context->window() : nullptr, true);
    dialog->setObjectName(QStringLiteral("selectTableDialog"));
    dialog->setCardBorder(QColor(), 0, 6);
    QWidget *window = dialog->coveredWindow();
    // Without a window to cover, the size of the display is the measure.
    const QSize view = window ? window->size() : WindowHelper::displaySize();
    QVBoxLayout *card = dialog->cardLayout();
    card->setContentsMargins(10, 12, 10, 12);
    card->setSpacing(8);
    auto *heading = NotoSansText::createBoldText(title, 20);
    heading->setObjectName(QStringLiteral("selectTableTitle"));
    card->addWidget(heading);

    auto *content = new ChooseTableContent(httpErrorBloc, orderSequence, dialog->card());
    // One 2 * 10 is the card's left and right margin set above, the other leaves 10 more on each
    // side. In a window of 360 by 640 the content becomes 320 by 384.
    content->setFixedSize(view.width() - 2 * 10 - 2 * 10, int(view.height() * 0.6));
    card->addWidget(content);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel =
        commonButton(brevane::tr(QStringLiteral("action.cancel")), dialog->card());
    cancel->setObjectName(QStringLiteral("action.cancel"));
    cancel->setMinimumSize(90, 43);
    QPushButton *ok = commonButton(brevane::tr(QStringLiteral("action.ok")), dialog->card());
    ok->setObjectName(QStringLiteral("action.ok"));
    ok->setMinimumSize(90, 43);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    card->addLayout(buttons);

    // The answer is taken when a button closes the dialog; a tap outside leaves none.
    auto answer = std::make_shared<std::optional<QList<Table>>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Copies the tables out while the content still exists. With no tile picked the answer is an
    // empty list, which the receiver can tell from the empty optional of a cancel.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, content, answer] {
        QList<Table> tables;
        for (const TableRef &table : content->chosen())
            tables << *table;
        *answer = tables;
        // The answer has to be stored before this call, because accept() leads to finished, whose
        // handler reads it.
        dialog->accept();
    });
    // Both ways of closing meet here, so onClosed has a single place of call. The answer is shared
    // between the two handlers because it must outlive this function, which returns while the
    // dialog is open.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, onClosed](int) {
        if (onClosed)
            onClosed(*answer);
    });
    dialog->present();
    return dialog;
}

} // namespace brevane::mobile
