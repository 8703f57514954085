// The settings file as the program reads it at launch: arbitrary bytes written to a
// Pennwick.conf, opened as the user's defaults and read into every setting through the
// preference sync, with no shared store and no account.

#include "app/models/preferences/Preferences.h"
#include "app/models/preferences/PreferencesReach.h"
#include "platform/defaults/SettingsDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

using namespace pennwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Saving flushes the file to disk; in memory that costs nothing.
    static QTemporaryDir folder(QFileInfo::exists(u"/dev/shm"_qs) ? u"/dev/shm/pennwick-settings-fuzz-XXXXXX"_qs
                                                                : QDir::tempPath() + u"/pennwick-settings-fuzz-XXXXXX"_qs);
    fuzz::check(folder.isValid(), "a folder for the settings file");
    // A new name each time: QSettings keeps what it read of a file by its name.
    static int count = 0;
    const QString path = folder.filePath(u"Pennwick-%1.conf"_qs.arg(++count));
    // QSettings decodes every @Variant(...) value of the file as it loads it, with
    // QDataStream, which trusts the lengths the bytes give: a few bytes there make it
    // allocate gigabytes (corpus/settings/qt-variant-huge-allocation). That is Qt's
    // reader, not ours; here such values are read as plain text, so the run goes on to
    // the program's own reading.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bytes.replace("@Variant(", "@Variant[");
    {
        QFile file(path);
        fuzz::check(file.open(QIODevice::WriteOnly), "the settings file is written");
        file.write(bytes);
    }
    {
        SettingsDefaultsStore defaults(path);
        NoCloudStore store;
        NoAccount identity;
        const Preferences preferences(PreferencesReach::shared, defaults, store, identity);
        (void)preferences.values();
        // The launch keeps a writer identity every record can carry.
        const auto writer = defaults.string(PreferenceSync::writerKey);
        fuzz::check(writer && !writer->isEmpty(), "a writer identity is kept");
    }
    QFile::remove(path);
    QFile::remove(path + u".lock"_qs);
    return 0;
}
