#include "app/views/note-view/ScrollBarRoom.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace pennwick {

int narrowestViewportWidth(const QAbstractScrollArea& area)
{
    // A bar shown always is already left out of the maximum; one laid over the text by the
    // style never takes room.
    const QScrollBar* bar = area.verticalScrollBar();
    const bool takesRoom = area.verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
        && !area.style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar);
    return area.maximumViewportSize().width() - (takesRoom ? bar->sizeHint().width() : 0);
}

}  // namespace pennwick
