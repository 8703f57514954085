// Draws every fixed symbol from its strokes and writes the outlines into a C++ source
// that the program reads them from, so that no launch unites and cuts paths again.
//
//   pennwick_store_symbols OUTPUT.cpp

#include "kit/ui/symbols/StoredSymbols.h"
#include "kit/ui/symbols/SymbolDrawings.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFile>
#include <QIODevice>

#include <cstdio>
#include <vector>

using namespace pennwick;

namespace {

// Turns a coordinate into a C++ literal that reads back as the same double, which a rounded
// decimal might not. The longest finite result, such as -0x1.fffffffffffffp+1023, fits the buffer
// with room to spare.
QByteArray number(double value)
{
    // Hexadecimal: every bit of the double, as the drawing made it.
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Compares bit-for-bit equal coordinates rather than close ones, since QPainterPath's own ==
// tolerates small differences. The counts are compared first, so the loop can index both paths.
bool sameElements(const QPainterPath& a, const QPainterPath& b)
{
    if (a.fillRule() != b.fillRule() || a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element x = a.elementAt(i);
        const QPainterPath::Element y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

}  // namespace

// Builds the whole source text in memory and writes it at the end, so a symbol that fails its
// check leaves the output file untouched. Returns 2 for wrong arguments, 1 for a failed check or
// write, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    QByteArray out = "// Written by pennwick_store_symbols when the program is built.\n\n"
                     "#include \"kit/ui/symbols/StoredSymbols.h\"\n\n"
                     "namespace pennwick {\n\nnamespace {\n\n";
    // The table grows beside the arrays in the same loop but is appended after them, because its
    // rows refer to arrays that must already be declared.
    QByteArray table = "struct Stored {\n    QStringView name;\n    const StoredElement* elements;\n    int count;\n"
                       "    Qt::FillRule fillRule;\n};\n\nconst Stored kStored[] = {\n";
    const QStringList names = symbolNames();
    for (qsizetype n = 0; n < names.size(); ++n) {
        const QPainterPath drawn = drawnSymbolPath(names[n]);
        std::vector<StoredElement> elements;
        // Copies the path element by element, curve control points included, since Qt keeps those
        // as elements of their own.
        for (int i = 0; i < drawn.elementCount(); ++i) {
            const QPainterPath::Element e = drawn.elementAt(i);
            elements.push_back({e.x, e.y, e.type});
        }
        // What the program will make of the stored elements must be the drawing itself.
        if (!sameElements(storedPath(elements.data(), int(elements.size()), drawn.fillRule()), drawn)) {
            std::fprintf(stderr, "the stored outline of %s would differ from its drawing\n",
                         names[n].toUtf8().constData());
            return 1;
        }
        // Arrays are named by position, kElements0, kElements1 and so on, because symbol names
        // hold dots, which a C++ identifier cannot.
        const QByteArray array = "kElements" + QByteArray::number(n);
        out += "const StoredElement " + array + "[] = {\n";
        for (const StoredElement& e : elements)
            out += "    {" + number(e.x) + ", " + number(e.y) + ", QPainterPath::ElementType(" +
                   QByteArray::number(int(e.type)) + ")},\n";
        out += "};\n\n";
        // Ties the symbol's name to its array, with the element count and the fill rule as a
        // number cast back to the enum; storedPath needs all three to rebuild the path.
        table += "    {u\"" + names[n].toUtf8() + "\", " + array + ", " + QByteArray::number(elements.size()) +
                 ", Qt::FillRule(" + QByteArray::number(int(drawn.fillRule())) + ")},\n";
    }
    // The generated lookup walks the table from the start and returns an empty optional for a name
    // that has no row, so callers can tell a missing symbol from an empty path.
    out += table + "};\n\n}  // namespace\n\n"
                   "std::optional<QPainterPath> storedSymbolPath(QStringView name)\n{\n"
                   "    for (const Stored& stored : kStored)\n"
                   "        if (stored.name == name)\n"
                   "            return storedPath(stored.elements, stored.count, stored.fillRule);\n"
                   "    return std::nullopt;\n}\n\n}  // namespace pennwick\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    // A short write counts as a failure too, as the number of bytes taken must equal the size of
    // the text.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
