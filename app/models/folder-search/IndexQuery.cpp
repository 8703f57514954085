/*
 * Builds the text of a content-index query. Each word is escaped and put in a clause, and the kind
 * of match decides how the clauses are joined. A probe ignores the words and asks for the note
 * extensions instead.
 */
#include "app/models/folder-search/IndexQuery.h"

#include "core/project-model/NoteFile.h"

#include <QStringList>

#include <algorithm>

namespace pennwick {

QString IndexQuery::escaped(QStringView word)
{
    QString out;
    out.reserve(word.size());
    for (const QChar c : word) {
        if (c == u'\\' || c == u'"' || c == u'*' || c == u'?')
            out += u'\\';
        out += c;
    }
    return out;
}

// The word is escaped before the closing asterisk is added; the other way round, that asterisk
// would be escaped too and no longer act as a wildcard.
QString IndexQuery::termClause(QStringView word)
{
    // The asterisk stands only at the end: the word matches words that begin with it.
    const QString value = u'"' + escaped(word) + QStringLiteral("*\"cdw");
    return QStringLiteral("(kMDItemTextContent == ") + value + QStringLiteral(" || kMDItemFSName == ") + value +
           u')';
}

std::optional<QString> IndexQuery::predicate(const std::vector<QString>& words, IndexMatch match)
{
    QStringList clauses;
    if (match == IndexMatch::noteFiles) {
        QStringList extensions(NoteFile::noteExtensions().begin(), NoteFile::noteExtensions().end());
        // Sorting keeps the query text the same whatever order the extensions are held in.
        std::sort(extensions.begin(), extensions.end());
        for (const QString& extension : extensions)
            clauses << QStringLiteral("kMDItemFSName == \"*.") + extension + QStringLiteral("\"c");
    } else {
        for (const QString& word : words)
            clauses << termClause(word);
    }
    if (clauses.isEmpty())
        return std::nullopt;
    return clauses.join(match == IndexMatch::allWords ? QStringLiteral(" && ") : QStringLiteral(" || "));
}

}  // namespace pennwick
