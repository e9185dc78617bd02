#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace designer {

// Where the groups of a bar go when the bar is `width` pixels wide. Groups keep their order,
// their own size and the spacing between them; a group that would pass the right edge starts
// a new row, `rowHeight` lower, at the left of the first group (a group alone on its row stays
// even when it is wider than the bar). Returns each group's offset from where it was built;
// *rows receives the number of rows used (at least 1).
std::vector<QPoint> flowGroups(const std::vector<QRect>& groups, int width, int rowHeight,
                               int* rows);

} // namespace designer

// The controls of one tool or property bar, in groups that stay side by side (a label with
// its field, the style buttons), laid out in as many rows as the bar's width needs, so that a
// narrow window still reaches every control.
class BarFlow
{
public:
    // Records where the widgets stand now as their place in a bar wide enough for one row.
    void addGroup(std::initializer_list<QWidget*> widgets);
    // Moves the widgets for a bar `width` wide; returns the number of rows.
    int layOut(int width, int rowHeight);

private:
    struct Item
    {
        QPointer<QWidget> widget;
        QPoint built;
    };
    std::vector<std::vector<Item>> m_groups;
};
