#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The file manager's order of names: letter case and width ignored, digits compared
// by value ("Note 2" before "Note 10"). Names it calls equal ("Diary", "diary") fall
// back to plain text order, so every order built on it is deterministic.
namespace pennwick::text {

// `locale` is an ICU locale name such as "en_US"; empty means the system's. Under the
// C or POSIX locale, where Qt's collator drops numeric ordering, "en_US" stands in.
int localizedStandardCompare(QStringView a, QStringView b, const QString& locale = {});

inline bool localizedStandardLess(QStringView a, QStringView b, const QString& locale = {})
{
    return localizedStandardCompare(a, b, locale) < 0;
}

// The collation key of `s`: two keys compare bytewise as localizedStandardCompare
// compares their texts, up to the plain-order fallback for texts it calls equal. Worth
// making once for each of many texts sorted together.
QByteArray localizedSortKey(QStringView s, const QString& locale = {});

// The locale name used for an empty `locale` argument.
QString systemCollationLocale();

}  // namespace pennwick::text
