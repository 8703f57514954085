#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace pennwick {

// The family code is set in. Fontconfig does not record every monospaced family as one
// (Noto Sans Mono, the desktop's "monospace" where the Noto fonts are installed, has no
// spacing property), so a family is judged by its letters: "i" as wide as "W".
namespace CodeFont {

// The first of the candidates that draws monospaced, the system's fixed font first;
// chosen once. Needs a GUI application.
QString family();
// The family in a font ready for code, at the default size.
QFont font();

// The families tried, in order.
QStringList candidates();
// The first candidate whose letters all advance alike; the first candidate when none does.
QString firstMonospaced(const QStringList& families);
bool drawsMonospaced(const QString& family);

}  // namespace CodeFont

}  // namespace pennwick
