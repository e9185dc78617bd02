#pragma once

#include "designer/pageimage.h"

#include <QFrame>

// The page panel: a white panel on the viewport holding the page image at its own size.
class TMyPanel : public QFrame
{
    Q_OBJECT
public:
    // Creates Image as the panel's child, sized to the panel as it is now.
    explicit TMyPanel(QWidget* owner);

    PageImage* Image = nullptr;
};
