#pragma once

#include "designer/barflow.h"

#include <QObject>
#include <functional>

class QComboBox;
class QFrame;
class QString;
class QWidget;
class RosterColumnModel;
struct Model;

namespace designer {

// The browse bar of data display mode "リスト検索": a column box listing the roster's item names
// and a row box listing that column's values, the row chosen being the one the page shows. It
// owns its boxes and tells the window only what the window has to act on.
class RosterBrowser : public QObject
{
public:
    struct Window
    {
        std::function<void()> rowChanged; // another row is chosen: the page shows it
        std::function<void()> entered;    // a box took the keyboard focus
        std::function<void(int)> wheel;   // a wheel turn (angle delta) the boxes leave alone
    };

    RosterBrowser(const Model& model, QWidget* parent, Window window);

    // Fills the column box with the roster's item names.
    void SetComboBoxKensaku1();
    // Fills the row box with the chosen column's values.
    void SetComboBoxKensaku2();
    // Both boxes list what the roster holds now, from the first column and row.
    void refill();
    // After the roster's item names or its numbers of rows or columns changed: the boxes list
    // what the roster holds now, keeping the chosen column and row where they still exist.
    void rosterShapeChanged();

    // The roster row chosen: the row box's index + 1 (0 when none).
    int currentRow() const;
    // The column chosen in the column box (-1 when none).
    int currentColumn() const;
    // True when either box (or the row box's text field) has the keyboard focus.
    bool hasFocus() const;
    // Wraps the bar for a window `width` wide; returns the number of rows it takes.
    int layOut(int width, int rowStep);

    QFrame* PanelListData = nullptr;
    QComboBox* ComboBoxKensaku1 = nullptr;
    QComboBox* ComboBoxKensaku2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Another column chosen: the row box lists its values.
    void ComboBoxKensaku1Click();
    // Completes a typed beginning to the first value it begins and shows that row.
    void completeRowBox(const QString& typed);

    const Model& m_model;
    Window m_window;
    RosterColumnModel* m_rowValues = nullptr; // the row box's list, owned by the box
    BarFlow m_flow;
};

} // namespace designer
