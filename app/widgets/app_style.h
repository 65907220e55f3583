#pragma once

#include <QPalette>
#include <QString>

class QApplication;
class QScrollBar;

namespace brevane {

// The look every window shares: one palette and one style sheet, both built from CommonColor.
// The application, the test programs and the picture programs apply them right after they create
// the Qt application, so what a test draws is what the terminal shows.
//
// The palette is the application's. Each control that asks for one of the style sheet's rules, by
// an object name a rule selects or by a "look" property, is given the rules that select it when it
// is first polished: a sheet on the whole application would make Qt stop handing a parent's
// palette down to its children (a white pane's rows would turn window grey).
namespace AppStyle {

// The roles of every widget that paints with its palette: black text on light grey windows and
// white fields, the same on every platform and in a dark desktop theme.
QPalette palette();

// The rules of the controls that are styled by object name (setObjectName) rather than by a
// style sheet of their own. A control whose rule needs a size known only at run time keeps a
// sheet of its own, with its colours from CommonColor.
QString styleSheet();

// The rules of the style sheet that `widget` takes: those selecting its object name or its "look"
// value, and those selecting by an ancestor, which may style its children. Qt parses a control's
// sheet for each control that carries it, so each carries only these few rules.
QString styleSheetFor(const QWidget &widget);

// Whether `widget` takes the style sheet: it has a "look" property or an object name that a rule
// selects ("QFrame#thinLine").
bool takesStyleSheet(const QWidget &widget);

// Sets the palette on `application` and has every control that takes the style sheet get it.
void apply(QApplication &application);

// The vertical scroll bar of a list or pane on a light ground: a dark handle on a light track,
// so the handle is what reads as the part that moves (the style's own light handle on a grey
// track read the other way round).
void styleScrollBar(QScrollBar &bar);

} // namespace AppStyle

} // namespace brevane
