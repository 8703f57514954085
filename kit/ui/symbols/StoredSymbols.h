#pragma once

// The fixed symbols' outlines, drawn once when the program is built and stored in it
// exactly, element by element.

#include <QPainterPath>
#include <QStringView>

#include <optional>

namespace pennwick {

// The stored outline of a fixed symbol; none for a numbered circle or an unknown name.
std::optional<QPainterPath> storedSymbolPath(QStringView name);

// One element of a stored outline, as the drawn path held it.
struct StoredElement {
    double x;
    double y;
    QPainterPath::ElementType type;
};

// The path of stored elements, made with the path's own moves, lines and curves: reading
// each number through a data stream took most of a symbol's first drawing.
QPainterPath storedPath(const StoredElement* elements, int count, Qt::FillRule fillRule);

} // namespace pennwick
