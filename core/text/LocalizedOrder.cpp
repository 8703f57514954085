#include "core/text/LocalizedOrder.h"

#include "core/text/Text.h"

#include <QLocale>

#include <unicode/ucol.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace pennwick::text {
namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

UCollator* makeCollator(const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        c = ucol_open("", &status);
    }
    // Secondary strength: case and width differences ignored, accents kept.
    ucol_setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return c;
}

// Collators are opened once per locale and then only read, which ICU allows from
// several threads at once.
const UCollator* collatorFor(const QString& locale)
{
    static std::mutex mutex;
    static std::map<std::string, CollatorPtr> collators;
    const std::string key = locale.toStdString();
    std::lock_guard lock(mutex);
    auto it = collators.find(key);
    if (it == collators.end())
        it = collators.emplace(key, CollatorPtr(makeCollator(key))).first;
    return it->second.get();
}

}  // namespace

QString systemCollationLocale()
{
    const QString name = QLocale::system().name();
    if (name.isEmpty() || name == u"C" || name.startsWith(u"C.") || name == u"POSIX")
        return QStringLiteral("en_US");
    return name;
}

namespace {

const UCollator* collatorOrSystem(const QString& locale)
{
    // The system's collator is looked up once; the common call takes no lock.
    static const UCollator* const system = collatorFor(systemCollationLocale());
    return locale.isEmpty() ? system : collatorFor(locale);
}

}  // namespace

QByteArray localizedSortKey(QStringView s, const QString& locale)
{
    const UCollator* c = collatorOrSystem(locale);
    const auto* text = reinterpret_cast<const UChar*>(s.utf16());
    const auto length = static_cast<int32_t>(s.size());
    QByteArray key(64, Qt::Uninitialized);
    int32_t needed = ucol_getSortKey(c, text, length, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    if (needed > key.size()) {
        key.resize(needed);
        needed = ucol_getSortKey(c, text, length, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    }
    // The key ends with its terminating zero, which the comparison needs no more than
    // the bytes after it.
    key.truncate(std::max(needed - 1, 0));
    return key;
}

int localizedStandardCompare(QStringView a, QStringView b, const QString& locale)
{
    const UCollator* c = collatorOrSystem(locale);
    const UCollationResult r =
        ucol_strcoll(c, reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                     reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()));
    if (r == UCOL_LESS)
        return -1;
    if (r == UCOL_GREATER)
        return 1;
    return compare(a, b);
}

}  // namespace pennwick::text
