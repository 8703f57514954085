#pragma once

#include <QString>
#include <QStringList>

namespace pennwick {

enum class NoteNaming { nextFree, existing };

// A new note's file: a fresh free name, or a note of that title that already exists.
class NoteCreation {
public:
    enum class Kind { create, existing };
    static NoteCreation create(QString filename) { return NoteCreation(Kind::create, std::move(filename)); }
    static NoteCreation existing(QString filename) { return NoteCreation(Kind::existing, std::move(filename)); }

    Kind kind() const { return kind_; }
    const QString& filename() const { return filename_; }
    friend bool operator==(const NoteCreation& a, const NoteCreation& b);

private:
    NoteCreation(Kind k, QString f) : kind_(k), filename_(std::move(f)) {}
    Kind kind_;
    QString filename_;
};

// Free names in a folder, where names that differ only in letter case are the same:
// name, name 2, name 3 ... with the number before the extension.
namespace NoteName {
QString freeName(const QString& base, const QString& extension, const QStringList& existing);
QString freeFolderName(const QString& name, const QStringList& existing);
QString freeNoteName(const QString& title, const QStringList& existing);
QString freeFilename(const QString& filename, const QStringList& existing);
NoteCreation filename(const QString& title, NoteNaming naming, const QStringList& existing);
}  // namespace NoteName

}  // namespace pennwick
