#pragma once

// One drawing function per symbol name; SymbolTable.cpp maps the names onto them.

#include "kit/ui/symbols/SymbolCanvas.h"

namespace pennwick {

// The symbol's outline drawn now from its strokes and fills; empty for an unknown name.
// symbolPath gives the same outline, for a fixed name as stored when it was built.
QPainterPath drawnSymbolPath(QStringView name);

}  // namespace pennwick

namespace pennwick::symbols {

// Status and marks
void circle(SymbolCanvas&);
void checkmark(SymbolCanvas&);
void checkmarkCircle(SymbolCanvas&);
void checkmarkCircleFill(SymbolCanvas&);
void infoCircle(SymbolCanvas&);
void questionmarkCircle(SymbolCanvas&);
void exclamationmarkCircle(SymbolCanvas&);
void exclamationmarkTriangle(SymbolCanvas&);
void clock(SymbolCanvas&);
void arrowDownCircle(SymbolCanvas&);
void numberCircle(SymbolCanvas&, int number);
void networkSlash(SymbolCanvas&);
void handRaised(SymbolCanvas&);
void power(SymbolCanvas&);

// Things
void docText(SymbolCanvas&);
void docQuestionmark(SymbolCanvas&);
void docOnDoc(SymbolCanvas&);
void folder(SymbolCanvas&);
void folderBadgeQuestionmark(SymbolCanvas&);
void trash(SymbolCanvas&);
void trayFull(SymbolCanvas&);
void photo(SymbolCanvas&);
void icloud(SymbolCanvas&);
void icloudAndArrowDown(SymbolCanvas&);
void lock(SymbolCanvas&);
void book(SymbolCanvas&);
void calendar(SymbolCanvas&);

// Tools and commands
void gearshape(SymbolCanvas&);
void pencil(SymbolCanvas&);
void squareAndPencil(SymbolCanvas&);
void arrowUpForwardApp(SymbolCanvas&);
void arrowUpArrowDown(SymbolCanvas&);
void listBullet(SymbolCanvas&);
void squareGrid2x2(SymbolCanvas&);
void characterCursorIbeam(SymbolCanvas&);

// Shared pieces
QPainterPath questionMarkGlyph(QPointF centre, qreal scale);
QPainterPath pageOutline(const QRectF& page, qreal fold);

} // namespace pennwick::symbols
