/*
 * Chooses the translated words and the symbols shown where a list has no notes to show, and builds
 * the notices of files left out. A message is mapped to a fixed look, while texts that depend on
 * names, counts or the search text are put together from templates. Names are quoted first and
 * then joined into one sentence.
 */
#include "app/models/browsing/ListMessages.h"

#include "core/text/Text.h"

#include <QCoreApplication>
#include <QStringList>

namespace pennwick {

ListMessageLook ListMessages::look(NoteListMessage message)
{
    // The context is spelled out in each call, so these texts and those built by the functions
    // below are looked up under the same "NoteListMessage".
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
    case NoteListMessage::noResults:
        // The title stays empty because the search text isn't known here; noResultsTitle makes it.
        return {Kind::noResults, {}, QStringLiteral("magnifyingglass"), {}};
    }
    // Reached only by a value outside the enumerators; the default look is an empty area.
    return {};
}

namespace {

QString tr(const char* text, int n = -1)
{
    // With n at -1 Qt leaves %n alone; a count of 0 or more fills it in and picks the plural form.
    return QCoreApplication::translate("NoteListMessage", text, nullptr, n);
}

// Each name in quotes, any control that could turn its letters around written out.
QStringList quotedNames(const QStringList& names)
{
    // The quotation marks are part of the translated text, so a language can bring its own.
    QStringList quoted;
    for (const QString& name : names)
        quoted << tr("“%1”").arg(text::shownName(name));
    return quoted;
}

}  // namespace

QString ListMessages::leftOutNotice(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    const QStringList quoted = quotedNames(names);
    if (names.size() == 1)
        return tr("A second %1 isn’t shown: its name differs from one above only in how its accents are encoded. "
                  "Rename it in the file manager to see it.")
            .arg(quoted.front());
    // The count goes in during translation and the names after it, so a "%n" within a file name
    // stays as written. The names a and b give "2 files aren’t shown: “a”, “b”."
    return tr("%n files aren’t shown: %1. Each name differs from one above only in how its accents are encoded. "
              "Rename them in the file manager to see them.",
              int(names.size()))
        .arg(quoted.join(tr(", ")));
}

QString ListMessages::leftOutFilesNotice(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    const QStringList quoted = quotedNames(paths);
    if (paths.size() == 1)
        return tr("%1 isn’t shown: another file in its folder has the same name in another Unicode form. "
                  "Rename it in the file manager to show it.")
            .arg(quoted.front());
    // The joined names go in with a single arg call, so a "%1" inside a path is not taken for a
    // placeholder.
    return tr("%n files aren’t shown: %1. Another file in each one’s folder has the same name in another Unicode "
              "form. Rename them in the file manager to show them.",
              int(paths.size()))
        .arg(quoted.join(tr(", ")));
}

QString ListMessages::noResultsTitle(const QString& searchText)
{
    if (searchText.isEmpty())
        return QCoreApplication::translate("NoteListMessage", "No Results");
    return QCoreApplication::translate("NoteListMessage", "No Results for “%1”").arg(searchText);
}

}  // namespace pennwick
