#pragma once

#include "core/text/Instant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace pennwick {

// What one directory entry is, read without following a symbolic link.
struct EntryFacts {
    bool isDirectory = false;
    bool isRegularFile = false;
    bool isSymbolicLink = false;
    Instant modified;
    // When the file's status last changed: its bytes, and also its attributes, mode, owner
    // or links. Unlike the modification time, no program can set it back.
    Instant changed;
    // Our own record of when the note was made (a save replaces the file, and Linux
    // cannot set a birth time), else the file system's birth time; none when neither is
    // known, which readers take as the modification date.
    std::optional<Instant> created;
    std::int64_t size = 0;
    int label = 0;  // the label number; 0 for none and for anything but a regular file
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // How many names the file has: a file with names outside the project can change
    // through one of them without anything below the project showing it.
    std::uint32_t names = 1;
};

// A folder's names: those that are text, in listing order, hidden ones included, and
// those that are not valid UTF-8, shown with replacement characters. The second kind
// never reaches the lists but still counts as taken when a free name is chosen.
struct FolderNames {
    QStringList names;
    QStringList undecodable;
    QStringList taken() const { return names + undecodable; }
};

struct FolderEntry {
    QString name;
    EntryFacts facts;
    // The first bytes of a regular file when the listing asked for them; none when it did
    // not, or when they could not be read.
    std::optional<QByteArray> prefix;
};

// The same, its first bytes left where the caller asked them read to, and good until the
// caller reads there again.
struct ListedEntry {
    QString name;
    EntryFacts facts;
    std::optional<QByteArrayView> prefix;
};

// A file's bytes and its facts, both from the one open descriptor.
struct FileContents {
    QByteArray bytes;
    EntryFacts facts;
};

}  // namespace pennwick
