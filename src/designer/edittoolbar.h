#pragma once

#include <QList>

class QToolButton;
class TFormPaper;

namespace designer {

// Makes the edit toolbar's placement tools and "選択" in form's tool panel, each calling its
// command on form, and gives them back in bar order for the window to lay out.
QList<QToolButton*> buildEditToolbar(TFormPaper& form);

// Joins the font and line/picture panels' buttons and boxes to form's property commands; form
// also sees the font-name button's events, to open its picker.
void connectPropertyPanels(TFormPaper& form);

} // namespace designer
