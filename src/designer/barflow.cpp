/*
 * Lays out a bar's widgets in rows by moving whole groups. addGroup records where each widget was
 * built; layOut takes one extent per group, has flowGroups work out an offset for each, and moves
 * the widgets by it. Offsets are applied to the recorded places, so layOut can run again at
 * another width without the shifts adding up.
 */
#include "designer/barflow.h"

#include <algorithm>

namespace designer {

std::vector<QPoint> flowGroups(const std::vector<QRect>& groups, int width, int rowHeight,
                               int* rows)
{
    std::vector<QPoint> offsets;
    offsets.reserve(groups.size());
    int row = 0;
    int right = 0; // where the last placed group ends, exclusive
    for (size_t i = 0; i < groups.size(); ++i) {
        const QRect& g = groups[i];
        int x = g.left();
        if (i > 0) {
            // QRect::right() is the last pixel inside, hence the + 1. Overlapping groups count as
            // having no gap.
            const int gap = std::max(0, g.left() - (groups[i - 1].right() + 1));
            x = right + gap;
            // With groups at 0 to 99 and 110 to 159 and a width of 150, the second would end at
            // 160, so it goes to row 1 with offset (-110, rowHeight).
            if (x + g.width() > width) {
                ++row;
                x = groups[0].left();
            }
        }
        offsets.emplace_back(x - g.left(), row * rowHeight);
        right = x + g.width();
    }
    if (rows)
        *rows = row + 1;
    return offsets;
}

} // namespace designer

void BarFlow::addGroup(std::initializer_list<QWidget*> widgets)
{
    std::vector<Item> group;
    for (QWidget* w : widgets)
        group.push_back(Item{w, w->pos()});
    m_groups.push_back(std::move(group));
}

int BarFlow::layOut(int width, int rowHeight)
{
    // A group's extent is taken with the widgets' present sizes, so a field that was narrowed
    // to fit takes less room.
    std::vector<QRect> extents;
    for (const std::vector<Item>& group : m_groups) {
        QRect extent;
        for (const Item& item : group)
            if (item.widget)
                extent |= QRect(item.built, item.widget->size());
        extents.push_back(extent);
    }
    int rows = 1;
    const std::vector<QPoint> offsets = designer::flowGroups(extents, width, rowHeight, &rows);
    for (size_t i = 0; i < m_groups.size(); ++i)
        for (const Item& item : m_groups[i])
            if (item.widget)
                item.widget->move(item.built + offsets[i]);
    return rows;
}
