/*
 * Builds the shared palette and style sheet and hands each widget just the rules it needs. apply()
 * sets the palette and installs an event filter; when a widget is first polished, the filter asks
 * whether the widget takes the sheet and sets the matching rules on it. Those rules come from
 * splitting the full sheet text once into rule sets, indexed by the object names and looks in
 * their selectors. The sheet, its split form and the per-widget results are kept in function
 * statics, so the colours are fixed from the first use on.
 */
#include "app/widgets/app_style.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

namespace brevane {

namespace {

// A colour as a style sheet writes it.
QString css(QRgb colour)
{
    // name() writes "#rrggbb" and drops the alpha, so a half transparent 0x80112233 comes out as
    // the opaque "#112233".
    return QColor::fromRgba(colour).name();
}

// Declared ahead because AppStyle::styleSheet() calls it before its definition further down.
QString buildStyleSheet();

// One rule set of the style sheet ("selectors { declarations }") and what selects it: the object
// names (`#name`) and "look" values (`[look="value"]`) its selectors name, and whether one of them
// selects by an ancestor ("[look=\"reasonGridPage\"] *").
struct RuleSet
{
    // The whole rule set, selectors and closing brace included, so that texts can be joined into a
    // valid sheet again.
    QString text;
    QSet<QString> names;
    QSet<QString> looks;
    // Such a set goes to every control that takes a sheet, since the control itself may be the
    // ancestor or hold it.
    bool byAncestor = false;
};

const QList<RuleSet> &ruleSets()
{
    // Split on first use. This calls styleSheet(), which therefore must never call back into
    // ruleSets() while the static is being initialised.
    static const QList<RuleSet> sets = [] {
        static const QRegularExpression id(QStringLiteral("#(\\w+)"));
        static const QRegularExpression look(QStringLiteral("\\[look=\"(\\w+)\"\\]"));
        QList<RuleSet> found;
        const QString sheet = AppStyle::styleSheet();
        qsizetype from = 0;
        // Each '}' ends one rule set, so the sheet must hold no nested braces and no brace inside
        // a string. What follows the last '}' is only the final newline and is dropped.
        for (qsizetype end = sheet.indexOf(QLatin1Char('}')); end >= 0;
             from = end + 1, end = sheet.indexOf(QLatin1Char('}'), from)) {
            RuleSet set;
            set.text = sheet.mid(from, end + 1 - from).trimmed();
            // Colours in the declarations are written with '#': only the selectors are read.
            const QString selectors = set.text.left(set.text.indexOf(QLatin1Char('{')));
            // A set can name several objects: "QFrame#guest_display, QFrame#number_display" puts
            // both names in. A part such as "::chunk" is left out, because ':' ends the word.
            for (auto it = id.globalMatch(selectors); it.hasNext();)
                set.names.insert(it.next().captured(1));
            for (auto it = look.globalMatch(selectors); it.hasNext();)
                set.looks.insert(it.next().captured(1));
            // The trim matters: after the split at ',' the second selector starts with a space,
            // which would otherwise count as a descendant selector. Once trimmed, a space or '>'
            // inside the selector means that it names an ancestor, as in "QComboBox#language_box
            // QAbstractItemView".
            for (const QString &selector : selectors.split(QLatin1Char(','))) {
                const QString one = selector.trimmed();
                if (one.contains(QLatin1Char(' ')) || one.contains(QLatin1Char('>')))
                    set.byAncestor = true;
            }
            found.append(std::move(set));
        }
        return found;
    }();
    return sets;
}

// The object names the style sheet's rules select.
const QSet<QString> &styledNames()
{
    // Collected once, because takesStyleSheet() runs for each widget polished without a sheet of
    // its own.
    static const QSet<QString> names = [] {
        QSet<QString> found;
        for (const RuleSet &set : ruleSets())
            found.unite(set.names);
        return found;
    }();
    return names;
}

// Gives the style sheet to each control that takes it, as the control is first polished.
class StyleSheetHook : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees the events of other kinds of objects too;
        // isWidgetType() is what makes the cast below valid.
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // A sheet the widget already carries is kept. The object name and the "look" property
            // must be set before the first polish, since nothing here looks at them again when
            // they change later.
            if (widget->styleSheet().isEmpty() && AppStyle::takesStyleSheet(*widget))
                widget->setStyleSheet(AppStyle::styleSheetFor(*widget));
        }
        // The event is only observed; returning true would keep the widget from getting its own
        // Polish event.
        return false;
    }
};

} // namespace

// Derives the shades from the window colour, sets the roles for all colour groups first and then
// overrides single groups. That order is needed: setBrush() without a group writes all three, so a
// general role set later would wipe out its Disabled variant.
QPalette AppStyle::palette()
{
    const QColor text(CommonColor::black);
    const QColor base(CommonColor::white);
    const QColor window(CommonColor::window);
    // lighter(150) multiplies the brightness by 1.5 and darker(130) divides it by 1.3, so these
    // shades follow when CommonColor::window changes.
    const QColor light = window.lighter(150);
    const QColor mid = window.darker(130);
    const QColor dark = window.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(CommonColor::disabledText);
    const QColor highlight(CommonColor::highlight);
    QColor placeholder = text;
    // 128 of 255 makes the placeholder about half transparent, so it looks fainter than typed text
    // on whatever ground it is drawn.
    placeholder.setAlpha(128);

    // The arguments are window text, window, light, dark, mid, text and base. Six of the seven are
    // plain colours of the same type in a fixed order, and a swap such as dark for mid would
    // compile without a word.
    QPalette palette(text, window, light, dark, mid, text, base);
    palette.setBrush(QPalette::Midlight, mid.lighter(110));
    palette.setBrush(QPalette::Button, window);
    palette.setBrush(QPalette::Shadow, shadow);
    palette.setBrush(QPalette::HighlightedText, base);
    palette.setBrush(QPalette::PlaceholderText, placeholder);

    palette.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    // A disabled field takes the window colour instead of white, so it blends into its
    // surroundings.
    palette.setBrush(QPalette::Disabled, QPalette::Base, window);
    palette.setBrush(QPalette::Disabled, QPalette::Dark,
                     QColor(CommonColor::disabledDark).darker(110));
    palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));

    // Active and Inactive get the same highlight, so a selection keeps its colour when its window
    // loses the focus.
    palette.setBrush(QPalette::Active, QPalette::Highlight, highlight);
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, highlight);
    palette.setBrush(QPalette::Disabled, QPalette::Highlight,
                     QColor(CommonColor::disabledHighlight));
    return palette;
}

QString AppStyle::styleSheet()
{
    static const QString sheet = buildStyleSheet();
    return sheet;
}

// Joins the rule sets that concern this widget. A frame named "thinLine" gets three: its own, and
// the two with ancestor selectors, for the reason grid page and for the language box's list.
QString AppStyle::styleSheetFor(const QWidget &widget)
{
    const QString name = widget.objectName();
    const QString look = widget.property("look").toString();
    // Few names and looks take the sheet; each one's rules are gathered once.
    static QHash<QString, QString> sheets;
    // The newline keeps pairs apart that would join to the same text: name "a" with look "bc", and
    // name "ab" with look "c".
    const QString key = name + QLatin1Char('\n') + look;
    if (const auto found = sheets.constFind(key); found != sheets.constEnd())
        return found.value();
    QString sheet;
    bool own = false;
    // Sets are added in sheet order, so where two rules weigh the same, the later one wins just as
    // in the full sheet.
    for (const RuleSet &set : ruleSets()) {
        // A missing name or look is an empty string and matches no set, because the patterns that
        // collect them need at least one character.
        const bool selects = set.names.contains(name) || set.looks.contains(look);
        // Tracked apart from the text, which is never empty here: the ancestor sets are added even
        // when no rule selects the widget itself.
        own = own || selects;
        if (selects || set.byAncestor)
            sheet += set.text + QLatin1Char('\n');
    }
    // A look no rule names still gets a sheet, as before, so its children are styled the same.
    if (!own)
        sheet = styleSheet();
    sheets.insert(key, sheet);
    return sheet;
}

// Any "look" value counts, even one no rule names. For object names the widget's class is not
// compared; the class in the selector decides later, inside Qt, whether the rule applies.
bool AppStyle::takesStyleSheet(const QWidget &widget)
{
    return widget.property("look").isValid() || styledNames().contains(widget.objectName());
}

namespace {

// An entry may hold several rule sets, and ruleSets() cuts them apart again at the braces. A new
// rule is found by its "#name" or [look="value"] selector without being registered anywhere else,
// provided the name consists of word characters: a hyphen would cut it short.
QString buildStyleSheet()
{
    // Grouped by screen; every colour comes from CommonColor.
    const QString rules[] = {
        // Dialogs: the busy bar, the reason grid and its tiles, the line above a dialog's buttons.
        QStringLiteral(
            "QProgressBar#busySpinner { background: %1; border: none; border-radius: 4px; }"
            "QProgressBar#busySpinner::chunk { background: %2; border-radius: 4px; }")
            .arg(css(CommonColor::blue50), css(CommonColor::pictonBlue)),
        QStringLiteral(
            "QScrollArea#reasonGrid, [look=\"reasonGridPage\"], [look=\"reasonGridPage\"] * "
            "{ background: %1; }"
            "QFrame#reasonTile { border: 1px solid %2; border-radius: 4px; }")
            .arg(css(CommonColor::white), css(CommonColor::grey500)),
        QStringLiteral("QFrame#thinLine { background: %1; border: none; }")
            .arg(css(CommonColor::grey400)),
        QStringLiteral("QPushButton#backHomeButton { color: %1; font-size: 16px; border: none; }")
            .arg(css(CommonColor::linkBlue)),
        // Sign-in and top screen.
        QStringLiteral("QProgressBar#login_busy { background: %1; border: none; }"
                       "QProgressBar#login_busy::chunk { background: %2; }")
            .arg(css(CommonColor::lightBlue), css(CommonColor::pictonBlue)),
        QStringLiteral("QPushButton#versionLink { border: none; color: %1; padding: 4px 8px; }")
            .arg(css(CommonColor::textColor)),
        QStringLiteral("QFrame[look=\"staffDivider\"] { background: %1; }")
            .arg(css(CommonColor::greyDark)),
        QStringLiteral("QFrame[look=\"shopInformationRow\"] { border-bottom: 1px solid %1; }")
            .arg(css(CommonColor::greyLight)),
        // Keypads: the framed displays above the keys.
        QStringLiteral("QFrame#guest_display, QFrame#number_display "
                       "{ background: %1; border: 1px solid %2; }")
            .arg(css(CommonColor::white), css(CommonColor::pictonBlue)),
        // Guest dialog.
        QStringLiteral("QWidget#tableGuestContent { background: %1; }"
                       "QFrame[look=\"quietLine\"] { background: %2; }")
            .arg(css(CommonColor::white), css(CommonColor::grey300)),
        // Payment: grey bars under the lists, the voucher count, the cash box.
        QStringLiteral("QWidget[look=\"greyBar\"] { background: %1; }")
            .arg(css(CommonColor::greyLight)),
        QStringLiteral("QPushButton#itemDiscountClear { background: %1; color: %2; border: none; }")
            .arg(css(CommonColor::greyDark), css(CommonColor::white)),
        QStringLiteral("QLabel[look=\"voucherCount\"] { background: %1; color: %2; }")
            .arg(css(CommonColor::pictonBlue), css(CommonColor::white)),
        QStringLiteral("QFrame#cashTotalBox { background: %1; border: 1px solid %2; }")
            .arg(css(CommonColor::white), css(CommonColor::greyBorder)),
        // Receipt list: the item table's header and cells.
        QStringLiteral(
            "QLabel[look=\"receiptItemHeader\"] { background: %1; border: 1px solid %2; }"
            "QFrame#receiptItemCell { border: 1px solid %1; }")
            .arg(css(CommonColor::greyLight), css(CommonColor::disabled)),
        // Handheld: the sign-in page, its password dialog and the drawer.
        QStringLiteral("QPushButton[look=\"staffTile\"] { background: %1; border: 1px solid %2; "
                       "border-radius: 6px; color: %3; }"
                       "QPushButton[look=\"staffTile\"]:pressed { background: %4; }")
            .arg(css(CommonColor::white), css(CommonColor::grey400), css(CommonColor::textColor),
                 css(CommonColor::lightBlue)),
        QStringLiteral("QToolButton#drawer_button { color: %1; border: none; }")
            .arg(css(CommonColor::white)),
        QStringLiteral("QLineEdit#loginForm_passwordInput_textField "
                       "{ lineedit-password-character: 8226; font-size: 18px; padding: 6px; }"),
        // The highlighted language of the open list in dark text on light blue: the white of
        // the box would otherwise be the highlight's text on its own white.
        QStringLiteral("QComboBox#language_box { border: none; border-bottom: 2px solid %1; "
                       "padding: 4px 2px; background: %2; selection-background-color: %3; "
                       "selection-color: %4; }"
                       "QComboBox#language_box::drop-down { border: none; width: 20px; }"
                       "QComboBox#language_box QAbstractItemView { background: %2; color: %4; "
                       "selection-background-color: %3; selection-color: %4; }")
            .arg(css(CommonColor::blue500), css(CommonColor::white), css(CommonColor::lightBlue),
                 css(CommonColor::textColor)),
        QStringLiteral("QFrame#drawer_divider { color: %1; }").arg(css(CommonColor::grey400)),
        QStringLiteral("QPushButton[look=\"drawerLogOut\"] { text-align: left; padding: 8px 0; }"),
    };
    QString sheet;
    for (const QString &rule : rules)
        sheet += rule + QLatin1Char('\n');
    return sheet;
}

} // namespace

void AppStyle::apply(QApplication &application)
{
    application.setPalette(palette());
    // The application owns the hook. The QPointer turns null when the application is destroyed, so
    // a later application object gets a new hook, while a second call for the same one does not
    // install the filter twice.
    static QPointer<StyleSheetHook> hook;
    if (!hook) {
        hook = new StyleSheetHook(&application);
        // Widgets polished before this point have missed the event and get no sheet, so it has to
        // run before the first window is shown.
        application.installEventFilter(hook);
    }
}

void AppStyle::styleScrollBar(QScrollBar &bar)
{
    // The other sizes follow from the width: at 10 pixels the handle is at least 30 long and has a
    // corner radius of 5. The halving rounds down, so the radius never exceeds half the width.
    const int width = WindowHelper::adaptiveSize(10);
    // The first arg() call fills %1 and %2 together; each later one fills the lowest number left,
    // so their order must stay width, minimum length, radius. The sheet set here also makes the
    // polish hook leave the bar alone.
    bar.setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: %1; width: %3px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; min-height: %4px;"
                       " border-radius: %5px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                       " { background: none; }")
            .arg(css(CommonColor::greyLight), css(CommonColor::grey500))
            .arg(width)
            .arg(3 * width)
            .arg(width / 2));
}

} // namespace brevane
