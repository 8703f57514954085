// Draws every fixed symbol from its strokes and writes the outlines into a C++ source
// that the program reads them from, so that no launch unites and cuts paths again.
//
//   pennwick_store_symbols OUTPUT.cpp

#include "kit/ui/symbols/StoredSymbols.h"
#include "kit/ui/symbols/SymbolDrawings.h"
#include "kit/ui/symbols/Symbols.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <cstdio>

using namespace pennwick;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    QByteArray out = "// Written by pennwick_store_symbols when the program is built.\n\n"
                     "#include \"kit/ui/symbols/StoredSymbols.h\"\n\n"
                     "#include <QDataStream>\n\n"
                     "namespace pennwick {\n\nnamespace {\n\n"
                     "struct Stored {\n    QStringView name;\n    const char* bytes;\n    int size;\n};\n\n"
                     "const Stored kStored[] = {\n";
    for (const QString& name : symbolNames()) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(kStoredSymbolsStreamVersion);
        stream << drawnSymbolPath(name);
        out += "    {u\"" + name.toUtf8() + "\", \"";
        for (const char c : bytes)
            out += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        out += "\", " + QByteArray::number(bytes.size()) + "},\n";
    }
    out += "};\n\n}  // namespace\n\n"
           "std::optional<QPainterPath> storedSymbolPath(QStringView name)\n{\n"
           "    for (const Stored& stored : kStored) {\n"
           "        if (stored.name != name)\n            continue;\n"
           "        QDataStream stream(QByteArray::fromRawData(stored.bytes, stored.size));\n"
           "        stream.setVersion(kStoredSymbolsStreamVersion);\n"
           "        QPainterPath path;\n        stream >> path;\n        return path;\n    }\n"
           "    return std::nullopt;\n}\n\n}  // namespace pennwick\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
