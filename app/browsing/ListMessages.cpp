/*
 * Maps a list message to its look: a kind, a title, a symbol name and a description, in that
 * order. Both functions look their texts up under the translation context "NoteListMessage", so a
 * string moved to another context would lose its translation.
 */
#include "app/browsing/ListMessages.h"

#include <QCoreApplication>

namespace pennwick {

ListMessageLook ListMessages::look(NoteListMessage message)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("NoteListMessage", text); };
    using Kind = ListMessageLook::Kind;
    switch (message) {
    case NoteListMessage::loading:
        return {Kind::progress, tr("Reading the folder…"), {}, {}};
    case NoteListMessage::unreadable:
        return {Kind::unavailable, tr("This folder can’t be read"), QStringLiteral("exclamationmark.triangle"),
                tr("Check its permissions in the file manager. The other folders keep working as usual.")};
    case NoteListMessage::empty:
        return {Kind::unavailable, tr("No notes here yet"), QStringLiteral("doc.text"),
                tr("Start one with New Note. Every Markdown file in this folder shows up here.")};
    case NoteListMessage::emptyTrash:
        return {Kind::unavailable, tr("The Trash is empty"), QStringLiteral("trash"),
                tr("Notes you move to the Trash wait here, inside the project, until you put them back or empty "
                   "it.")};
    case NoteListMessage::searching:
        return {Kind::nothing, {}, {}, {}};
    // The title stays empty because it depends on the search text, which is not passed in here;
    // noResultsTitle builds it.
    case NoteListMessage::noResults:
        return {Kind::noResults, {}, QStringLiteral("magnifyingglass"), {}};
    }
    // Reached only by a value that none of the cases names.
    return {};
}

QString ListMessages::noResultsTitle(const QString& searchText)
{
    if (searchText.isEmpty())
        return QCoreApplication::translate("NoteListMessage", "No Results");
    return QCoreApplication::translate("NoteListMessage", "No Results for “%1”").arg(searchText);
}

}  // namespace pennwick
