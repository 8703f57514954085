#pragma once

class QAbstractScrollArea;

namespace pennwick {

// The width of a scroll area's viewport once its vertical scroll bar shows, as the area lays
// itself out (the full width when the bar takes no room). Views fit pictures to it: fitted to
// the width of the moment, a picture tall enough to bring the bar would shrink with the
// narrower column, could then take the bar away again, and so on without end.
int narrowestViewportWidth(const QAbstractScrollArea& area);

}  // namespace pennwick
