#pragma once

// The fixed symbols' outlines, drawn once when the program is built and stored in it
// exactly, element by element.

#include <QPainterPath>
#include <QStringView>

#include <optional>

namespace pennwick {

// The stored outline of a fixed symbol; none for a numbered circle or an unknown name.
std::optional<QPainterPath> storedSymbolPath(QStringView name);

// How the outlines are stored: a QPainterPath written to a QDataStream of this version.
inline constexpr int kStoredSymbolsStreamVersion = 20;  // QDataStream::Qt_6_4

} // namespace pennwick
