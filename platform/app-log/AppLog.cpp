/*
 * Hands each log line to the installed sink, if there is one, and then to Qt's logging under the
 * line's category. It also fills placeholder patterns with values already turned into text. One
 * mutex covers both swapping the sink and recording a line.
 */
#include "platform/app-log/AppLog.h"

#include <mutex>

namespace pennwick::AppLog {

namespace {

Q_LOGGING_CATEGORY(appCategory, "app.corvalo.pennwick.app")
Q_LOGGING_CATEGORY(updatesCategory, "app.corvalo.pennwick.updates")

// Held while a line is handed to the sink, so a sink is never removed in the middle.
std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

// Not owned, and touched only under sinkMutex(); whoever installs a sink keeps it alive until it
// is replaced.
Sink* installedSink = nullptr;

}  // namespace

const QLoggingCategory& category(Category c)
{
    return c == Category::updates ? updatesCategory() : appCategory();
}

QString categoryName(Category c)
{
    return c == Category::updates ? QStringLiteral("updates") : QStringLiteral("app");
}

void write(Category c, Level level, const QString& message)
{
    {
        // The mutex is not recursive, so a sink's record must not call write or setSink. It is
        // released before Qt's logging runs.
        std::lock_guard lock(sinkMutex());
        if (installedSink)
            installedSink->record(Record{c, level, message});
    }
    const QLoggingCategory& cat = category(c);
    switch (level) {
    case Level::debug:
        qCDebug(cat).noquote() << message;
        break;
    // Qt has no notice level, so it goes out as info; the sink still gets the exact level.
    case Level::info:
    case Level::notice:
        qCInfo(cat).noquote() << message;
        break;
    case Level::error:
    case Level::fault:
        qCCritical(cat).noquote() << message;
        break;
    }
}

QString format(QStringView pattern, std::initializer_list<Value> values)
{
    QString out;
    out.reserve(pattern.size() + 16);
    auto next = values.begin();
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            ++i;
            continue;
        }
        if (pattern[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // For "%{public}ld" at i = 0 the brace closes at 8, and j goes to 9, past the l to 10 and
        // past the d to 11, so one value replaces 11 characters.
        qsizetype j = i + 1;
        if (pattern[j] == u'{') {
            const qsizetype close = pattern.indexOf(u'}', j);
            if (close < 0) {
                out += pattern.mid(i);
                break;
            }
            j = close + 1;
        }
        // Length modifiers, then one conversion letter.
        while (j < pattern.size() && (pattern[j] == u'l' || pattern[j] == u'h' || pattern[j] == u'z' || pattern[j] == u'q'))
            ++j;
        if (j >= pattern.size() || (!pattern[j].isLetter() && pattern[j] != u'@')) {
            out += pattern.mid(i, j - i);
            i = j;
            continue;
        }
        ++j;
        if (next != values.end())
            out += (next++)->text;
        else
            out += pattern.mid(i, j - i);
        i = j;
    }
    return out;
}

Sink* setSink(Sink* sink)
{
    std::lock_guard lock(sinkMutex());
    // Once this returns, no record call on the old sink is still running.
    return std::exchange(installedSink, sink);
}

}  // namespace pennwick::AppLog
