/*
 * Pins the text that errors leave in log lines: the type, the domain, the code and, where one is
 * known, a name for the code. Each case is printed through QDebug into a string and compared as a
 * whole, so an extra word fails the test too. Messages must stay out, since they can hold the path
 * of a user's note.
 */
#include "core/file-error/FileError.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/WriteFailure.h"

#include <gtest/gtest.h>

#include <QDebug>

namespace pennwick {
namespace {

// Turns off the spaces QDebug puts between items, so that the result is the printed value alone.
// The temporary stream ends with its statement, before the text is returned.
template <typename T>
QString printed(const T& value)
{
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

TEST(ErrorPrinting, ErrorsNameTheirTypeAndCaseAndNeverTheirMessage)
{
    struct Case {
        QString printed;
        const char* expected;
    };
    // Two cases carry a note's path as their message, and the expected text shows none of it. For
    // posix errors the words come from the code, so 22 prints "Invalid argument" and not the
    // message "no". The number 3 stays bare because its domain is unknown, whatever 3 means
    // elsewhere.
    const Case cases[] = {
        {printed(FileError::make(FileError::fileWriteOutOfSpace, QStringLiteral("Notes/Secret plans.md"))),
         "PlatformError(app.corvalo.pennwick.file-error, 640: fileWriteOutOfSpace)"},
        {printed(FileError::make(FileError::fileReadNoSuchFile)),
         "PlatformError(app.corvalo.pennwick.file-error, 260: fileReadNoSuchFile)"},
        {printed(PlatformError{FileError::posixDomain(), 22, QStringLiteral("no")}),
         "PlatformError(posix, 22: Invalid argument)"},
        {printed(PlatformError{FileError::posixDomain(), 13, {}}), "PlatformError(posix, 13: Permission denied)"},
        // A code nothing names, and a domain of which nothing is known here: the number.
        {printed(FileError::make(FileError::Code(999))), "PlatformError(app.corvalo.pennwick.file-error, 999)"},
        {printed(PlatformError{FileError::posixDomain(), 100000, {}}), "PlatformError(posix, 100000)"},
        {printed(PlatformError{QStringLiteral("elsewhere"), 3, QStringLiteral("Notes/Secret plans.md")}),
         "PlatformError(elsewhere, 3)"},
        {printed(WriteFailure::nameTaken), "WriteFailure::nameTaken"},
        {printed(WriteFailure::linksLeft), "WriteFailure::linksLeft"},
        {printed(LibraryFailure::accessLost), "LibraryFailure::accessLost"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, QString::fromUtf8(c.expected));
}

}  // namespace
}  // namespace pennwick
