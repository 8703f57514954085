#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace pennwick {

struct FolderPath;
struct NotePath;

// Relative Markdown links between the files of a project, written and read the one way
// the editor, the reading view and the link rewriting share.
namespace NoteLink {

// The URL path characters of RFC 3986 as the platform's path set has them (";" left out,
// as it is there), with "%", "?" and "#" added: what a destination may keep unencoded.
bool isUrlAllowed(char32_t c);
// The path characters without "/", "(" and ")": what one link component may keep.
bool isComponentAllowed(char32_t c);

// Backslashes before "\", "[" and "]" so the title reads as plain link text.
QString escapedTitle(QStringView title);

// From the folder `from` to the file `filename` in `folder`: ".." for each of `from`'s
// components after those both share, then the rest of `folder`, then the file name.
QStringList relativeComponents(const FolderPath& folder, const QString& filename, const FolderPath& from);
// ASCII outside the component set and non-ASCII white space, control and format
// characters become "%XX" per UTF-8 byte; other letters of any script stay readable.
QString encodedComponent(QStringView component);
// The encoded components joined by "/".
QString relativePath(const FolderPath& folder, const QString& filename, const FolderPath& from);

// The URL of a Markdown link destination: the part in angle brackets, or up to the first
// white space; encoded where a URL cannot hold the characters; none when empty or when
// the result is no URI reference.
std::optional<QUrl> url(QStringView destination);

// Whether `encoded` (only ASCII, as `url` makes it) is a URI reference by RFC 3986.
bool isUriReference(QStringView encoded);

// The note a relative URL names from a note in `from`: resolved as image addresses are;
// none unless the file name is a visible note name ("md" or "markdown", any case).
std::optional<NotePath> notePath(const QUrl& url, const FolderPath& from);

}  // namespace NoteLink

}  // namespace pennwick
