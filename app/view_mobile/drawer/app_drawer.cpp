/*
 * Builds the side menu in one go from the locale list and the sign-in state, and turns its taps
 * into signals for the host or events for the two holders. A scrim, a sibling of the drawer in the
 * same parent, is shown and hidden by the drawer's own show and hide events and resized through an
 * event filter on the parent. The drawer does not hide itself: it emits closeRequested() and the
 * host acts on it. Registration presses go to the counter, whose new state returns to
 * countUpdated().
 */
#include "app/view_mobile/drawer/app_drawer.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/count_manage/count_manage_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace brevane {

namespace {

// The translation key is also the object name, so a button can be found under the same name in any
// language.
QPushButton *drawerButton(const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(brevane::tr(key), parent);
    button->setObjectName(key);
    button->setFixedWidth(120);
    button->setFont(NotoSansText::font(12, 500));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(34);
    return button;
}

// Dims the host screen under an open drawer; a press on it asks the drawer to close.
class DrawerScrim : public QWidget
{
public:
    DrawerScrim(std::function<void()> onPress, QWidget *parent)
        : QWidget(parent), m_onPress(std::move(onPress))
    {
        setObjectName(QStringLiteral("drawer_scrim"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(CommonColor::shade(138)));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // An ignored press would travel on to the parent, which is the host screen; accepting it
        // ends it here.
        event->accept();
        if (m_onPress)
            m_onPress();
    }

private:
    std::function<void()> m_onPress;
};

} // namespace

double AppDrawer::drawerWidth(double screenWidth)
{
    // Takes 55 percent of the screen but at least 250: a screen 360 wide would give 198 and gets
    // 250, one 800 wide gets 440.
    return std::max(screenWidth * 0.55, 250.0);
}

AppDrawer::AppDrawer(QList<AppLocale> languages, AuthenticationBloc *authenticationBloc,
                     CountManageBloc *counter, QWidget *parent)
    : QWidget(parent), m_localeList(std::move(languages)), m_auth(authenticationBloc),
      m_counter(counter)
{
    setObjectName(QStringLiteral("app_drawer"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
    setFixedWidth(int(drawerWidth(WindowHelper::parsePercentToWidth(parent, 100))));
    if (parent) {
        // The scrim is a child of the parent, since as a child of the drawer it would be clipped
        // to the drawer's area. The drawer therefore has to delete it itself, and the press
        // handler checks that the drawer still exists.
        m_scrim = new DrawerScrim(
            [self = QPointer<AppDrawer>(this)] {
                if (self)
                    Q_EMIT self->closeRequested();
            },
            parent);
        m_scrim->setGeometry(parent->rect());
        m_scrim->hide();
        parent->installEventFilter(this);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 0);
    column->setSpacing(8);

    auto *title = NotoSansText::createBoldText(brevane::tr(QStringLiteral("language")), 16);
    title->setParent(this);
    column->addWidget(title);
    m_languages = new QComboBox(this);
    m_languages->setObjectName(QStringLiteral("language_box"));
    m_languages->setFixedWidth(200);
    m_languages->setIconSize(QSize(24, 16));
    for (const AppLocale &language : m_localeList) {
        const QIcon flag(QStringLiteral(":/images/flags/") + language.flagImageName);
        m_languages->addItem(flag, language.displayName, language.languageCode);
    }
    const int current = m_languages->findData(Translator::instance().language());
    // findData() gives -1 when the current language is not in the list, and the box then shows no
    // entry as chosen.
    m_languages->setCurrentIndex(current);
    // activated comes only from the user's choice, so setting the index above does not run
    // chooseLanguage(). It also comes when the current entry is picked again.
    connect(m_languages, &QComboBox::activated, this,
            [this](int index) { chooseLanguage(m_languages->itemData(index).toString()); });
    column->addWidget(m_languages);
    column->addStretch(1);

    auto *registration = drawerButton(QStringLiteral("title.registerTablecheck"), this);
    // The button only counts; countUpdated() decides when the presses are enough. Without a
    // counter a press does nothing.
    connect(registration, &QPushButton::clicked, this, [this] {
        if (m_counter)
            m_counter->add(ECountManageIncreate{});
    });
    column->addWidget(registration);
    auto *configuration = drawerButton(QStringLiteral("title.configuration"), this);
    connect(configuration, &QPushButton::clicked, this, &AppDrawer::configurationRequested);
    column->addWidget(configuration);

    m_logOutBlock = new QWidget(this);
    auto *logOutColumn = new QVBoxLayout(m_logOutBlock);
    logOutColumn->setContentsMargins(0, 0, 0, 5);
    auto *divider = new QFrame(m_logOutBlock);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("drawer_divider"));
    logOutColumn->addWidget(divider);
    auto *logOut = new QPushButton(brevane::tr(QStringLiteral("action.logOut")), m_logOutBlock);
    logOut->setObjectName(QStringLiteral("action.logOut"));
    logOut->setFlat(true);
    logOut->setFont(NotoSansText::font(14, 500));
    logOut->setProperty("look", QStringLiteral("drawerLogOut"));
    connect(logOut, &QPushButton::clicked, this, [this] {
        // The holder may be gone by now, which the QPointer shows as null. The drawer asks to be
        // closed either way.
        if (m_auth)
            m_auth->add(AuthenticationLogoutRequested{false});
        Q_EMIT closeRequested();
    });
    logOutColumn->addWidget(logOut);
    column->addWidget(m_logOutBlock);
    // Each opening builds the drawer from the sign-in state of that moment.
    m_logOutBlock->setVisible(m_auth &&
                              m_auth->state().status == AuthenticationStatus::authenticated);

    if (m_counter)
        connect(m_counter, &BlocBase::stateChanged, this, &AppDrawer::countUpdated);
}

AppDrawer::~AppDrawer()
{
    // If the parent has already deleted the scrim, the QPointer is null and the delete does
    // nothing.
    delete m_scrim;
}

void AppDrawer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_scrim) {
        m_scrim->show();
        // The scrim was created after the drawer and so starts above it in the stacking order,
        // where it would take the drawer's own taps. This puts it directly beneath.
        m_scrim->stackUnder(this);
    }
}

void AppDrawer::hideEvent(QHideEvent *event)
{
    if (m_scrim)
        m_scrim->hide();
    QWidget::hideEvent(event);
}

bool AppDrawer::eventFilter(QObject *watched, QEvent *event)
{
    // Only the scrim follows the new size; the drawer's fixed width is not worked out again here.
    // The event is passed on, so the parent still handles its own resize.
    if (m_scrim && watched == parentWidget() && event->type() == QEvent::Resize)
        m_scrim->setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void AppDrawer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(CommonColor::grey400));
    // Draws the right edge; width() - 1 is the last column of pixels inside the widget.
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

bool AppDrawer::showsLogOut() const
{
    // Asks for the block's own hidden flag, so the answer is right even before the drawer is on
    // screen.
    return !m_logOutBlock->isHidden();
}

// A code missing from the list leads to the fallback language. Picking the language already in use
// sets nothing, but the drawer asks to be closed in that case too.
void AppDrawer::chooseLanguage(const QString &code)
{
    if (code != Translator::instance().language()) {
        QString chosen = QString::fromLatin1(Translator::kFallbackLanguage);
        const auto found = std::find_if(m_localeList.begin(), m_localeList.end(),
                                        [&](const AppLocale &l) { return l.languageCode == code; });
        if (found != m_localeList.end())
            chosen = found->languageCode;
        Translator::instance().setLanguage(chosen);
    }
    Q_EMIT closeRequested();
}

void AppDrawer::countUpdated()
{
    const auto *updated = get_if<CountManageUpdated>(&m_counter->state());
    // A count of 5 does nothing yet, 6 requests the route, and each further update above 5
    // requests it again. Other counter states give a null pointer and are passed over.
    if (updated && updated->count > 5)
        Q_EMIT routeRequested(QString::fromLatin1(kRegisterTablecheckRoute));
}

} // namespace brevane
