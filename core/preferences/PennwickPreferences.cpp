#include "core/preferences/PennwickPreferences.h"

#include <QSet>

namespace pennwick {

PennwickPreferences PennwickPreferences::from(const StoredPreferenceRecords& r)
{
    PennwickPreferences p;
    if (r.openingLayout)
        p.openingLayout = r.openingLayout->notesLayout();
    if (r.folderTextSize)
        p.folders = r.folderTextSize->textSize();
    if (r.noteListTextSize)
        p.notes = r.noteListTextSize->textSize();
    if (r.boardTextSize)
        p.board = r.boardTextSize->textSize();
    if (r.noteTextSize)
        p.note = r.noteTextSize->textSize();
    if (r.excerptLines)
        p.excerptLines = r.excerptLines->excerptLines();
    if (r.dailyFolder)
        p.dailyFolder = r.dailyFolder->folderPath();
    if (r.editingFont)
        p.editingFont = r.editingFont->noteFont().value_or(p.editingFont);
    if (r.readingFont)
        p.readingFont = r.readingFont->noteFont().value_or(p.readingFont);
    if (r.newNoteStart)
        p.newNoteStart = r.newNoteStart->noteStart();
    if (r.noteSort)
        p.noteSort = r.noteSort->noteSort();
    return p;
}

TextSize PennwickPreferences::size(TextArea area) const
{
    switch (area) {
    case TextArea::folders:
        return folders;
    case TextArea::notes:
        return notes;
    case TextArea::board:
        return board;
    case TextArea::note:
        return note;
    }
    return note;
}

void PennwickPreferences::setSize(TextSize size, TextArea area)
{
    switch (area) {
    case TextArea::folders:
        folders = size;
        return;
    case TextArea::notes:
        notes = size;
        return;
    case TextArea::board:
        board = size;
        return;
    case TextArea::note:
        note = size;
        return;
    }
}

QString PreferenceKeys::name(PreferenceKey key)
{
    static const std::array<QString, 11> names{
        QStringLiteral("openingLayout"), QStringLiteral("folderTextSize"), QStringLiteral("noteListTextSize"),
        QStringLiteral("boardTextSize"), QStringLiteral("noteTextSize"),   QStringLiteral("excerptLines"),
        QStringLiteral("dailyFolder"),   QStringLiteral("editingFont"),    QStringLiteral("readingFont"),
        QStringLiteral("newNoteStart"),  QStringLiteral("noteSort"),
    };
    return QStringLiteral("pennWick.") + names[static_cast<std::size_t>(key)];
}

PreferenceKey PreferenceKeys::textSizeKey(TextArea area) { return static_cast<PreferenceKey>(static_cast<int>(area) + 1); }

PreferenceKey PreferenceKeys::fontKey(NoteMode mode)
{
    return mode == NoteMode::read ? PreferenceKey::readingFont : PreferenceKey::editingFont;
}

const QSet<QString>& PreferenceKeys::syncedKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> all;
        for (const auto key : allCases)
            all.insert(name(key));
        return all;
    }();
    return keys;
}

}  // namespace pennwick
