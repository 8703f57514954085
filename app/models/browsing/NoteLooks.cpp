/*
 * Turns note data into what the interface displays: colours, translated words, a one-line excerpt
 * and localized dates. Colours, labels and previews are direct mappings from their arguments,
 * while dates go through ICU, with Qt strings converted on the way in and out. A note's date first
 * gets its form from the modification time and the current instant; the form picks an ICU
 * skeleton, which is then resolved to the locale's own pattern. ICU formatters are kept between
 * calls in a cache that belongs to each thread.
 */
#include "app/models/browsing/NoteLooks.h"

#include <QCoreApplication>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace pennwick {

std::optional<QColor> NoteColorLooks::color(NoteColor color)
{
    // The desktop's standard colours, the ones the file manager's tags are known by.
    switch (color) {
    case NoteColor::none: return std::nullopt;
    case NoteColor::gray: return QColor(0x8E, 0x8E, 0x93);
    case NoteColor::green: return QColor(0x28, 0xCD, 0x41);
    case NoteColor::purple: return QColor(0xAF, 0x52, 0xDE);
    case NoteColor::blue: return QColor(0x00, 0x7A, 0xFF);
    case NoteColor::yellow: return QColor(0xFF, 0xCC, 0x00);
    case NoteColor::red: return QColor(0xFF, 0x3B, 0x30);
    case NoteColor::orange: return QColor(0xFF, 0x95, 0x00);
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new colour is not handled.
    return std::nullopt;
}

std::optional<QColor> NoteColorLooks::tint(TintPlace place, TintAppearance appearance, NoteColor color)
{
    const auto plain = NoteColorLooks::color(color);
    const auto opacity = TintPlaces::opacity(place, appearance, color);
    // Both parts are needed: a note without colour gets no tint, whatever opacity its place has.
    if (!plain || !opacity)
        return std::nullopt;
    QColor tinted = *plain;
    tinted.setAlphaF(float(*opacity));
    return tinted;
}

QString NoteColorLooks::label(NoteColor color)
{
    switch (color) {
    // The context and the English text together are the key translations are found by, so changing
    // either one loses the existing translations.
    case NoteColor::none: return QCoreApplication::translate("NoteColor", "No color");
    case NoteColor::gray: return QCoreApplication::translate("NoteColor", "Gray");
    case NoteColor::green: return QCoreApplication::translate("NoteColor", "Green");
    case NoteColor::purple: return QCoreApplication::translate("NoteColor", "Purple");
    case NoteColor::blue: return QCoreApplication::translate("NoteColor", "Blue");
    case NoteColor::yellow: return QCoreApplication::translate("NoteColor", "Yellow");
    case NoteColor::red: return QCoreApplication::translate("NoteColor", "Red");
    case NoteColor::orange: return QCoreApplication::translate("NoteColor", "Orange");
    }
    return {};
}

QString NoteTexts::previewText(const NoteEntry& entry)
{
    switch (entry.preview.kind()) {
    case NotePreview::Kind::cloudOnly:
        // Only in the sync folder: the file is there, its text not yet.
        return QCoreApplication::translate("NotePreview", "In sync folder");
    case NotePreview::Kind::unreadable:
        return QCoreApplication::translate("NotePreview", "Can’t be read");
    case NotePreview::Kind::text:
        break;
    }
    QString text = entry.preview.excerpt();
    // Each line break becomes one space and runs are not collapsed: a blank line between two words
    // leaves two spaces.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    // The length is passed along, so a null character inside the text does not cut it short.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    // ICU's buffer need not end in a null, hence the explicit length; QString copies the
    // characters, so the result outlives `s`.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The locale's own pattern for the fields of a skeleton, formatted in the zone.
QString formatSkeleton(Instant date, const char* skeleton, const QLocale& locale, const QTimeZone& zone)
{
    // Building a pattern generator or a formatter costs far more than a row; every row
    // of a list asks for one, so each is made once per locale, skeleton and zone.
    thread_local std::map<std::tuple<QString, std::string, QByteArray>, std::unique_ptr<icu::SimpleDateFormat>> formats;
    const auto key = std::make_tuple(locale.name(), std::string(skeleton), zone.id());
    auto found = formats.find(key);
    if (found == formats.end()) {
        // ICU calls do nothing when handed a failed status, so it must start out as success.
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icuLocale(locale.name().toUtf8().constData());
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        // A failure gives an empty string and caches nothing, so the next call tries again.
        if (U_FAILURE(status))
            return {};
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_FAILURE(status))
            return {};
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
        if (U_FAILURE(status))
            return {};
        // The formatter takes ownership of the zone and deletes it.
        format->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(zone.id()))));
        found = formats.emplace(key, std::move(format)).first;
    }
    icu::UnicodeString out;
    // ICU counts milliseconds as a double: 1,500,000 nanoseconds become 1.5.
    found->second->format(UDate(double(date.nanoseconds) / 1e6), out);
    return fromIcu(out);
}

}  // namespace

QString NoteTexts::formatDate(Instant date, NoteDate form, const QLocale& locale, const QTimeZone& zone)
{
    switch (form) {
    // The "j" stands for the hour as the locale prefers it, on a 12- or 24-hour clock.
    case NoteDate::time: return formatSkeleton(date, "jm", locale, zone);
    case NoteDate::weekday: return formatSkeleton(date, "EEEE", locale, zone);
    case NoteDate::date: return formatSkeleton(date, "yMMd", locale, zone);
    }
    return {};
}

QString NoteTexts::dateText(const NoteEntry& entry, Instant now, const QLocale& locale, const QTimeZone& zone)
{
    // `now` only chooses the form; the same zone serves the choice and the text, so both agree on
    // where a day begins.
    return formatDate(entry.modified, NoteDates::forInstant(entry.modified, now, zone), locale, zone);
}

QString NoteTexts::dateText(const NoteEntry& entry, Instant now)
{
    return dateText(entry, now, QLocale(), QTimeZone::systemTimeZone());
}

}  // namespace pennwick
