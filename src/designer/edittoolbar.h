#pragma once

#include <QList>

class QToolButton;
class TFormPaper;

namespace designer {

// The height of a bar of one row of controls.
inline constexpr int BarHeight = 28;

// Makes form's two bars: the top bar with the mode panel, the print bar and, in its place, the
// edit toolbar; the second bar with the text and the line/picture property panels, joined to
// form's commands. Gives back the edit toolbar's buttons in bar order for the window to lay out.
QList<QToolButton*> buildBars(TFormPaper& form);

// Makes the edit toolbar's placement tools and "選択" in form's tool panel, each calling its
// command on form, and gives them back in bar order for the window to lay out.
QList<QToolButton*> buildEditToolbar(TFormPaper& form);

// Joins the font and line/picture panels' buttons and boxes to form's property commands; form
// also sees the font-name button's events, to open its picker.
void connectPropertyPanels(TFormPaper& form);

} // namespace designer
