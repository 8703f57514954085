/*
 * Runs the settings model against real and simulated stores and checks values, signals and the
 * stored bytes. The helpers change every setting through the public setters, count signals and
 * wrap payloads as stored records. The first tests stay on one computer: restart, signals,
 * malformed records, stored format and the local reach. The later ones move changes between
 * accounts and computers, where `settle` or `waitUntil` must run the event loop before anything
 * queued can be seen.
 */
#include "app/models/preferences/Preferences.h"
#include "app/models/preferences/PreferencesOnThisComputer.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/defaults/SettingsDefaultsStore.h"
#include "platform/keyvalue/FolderAccountIdentity.h"
#include "platform/keyvalue/FolderKeyValueStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "platform/keyvalue-testing/SimulatedCloud.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace pennwick;
using pennwick::testing::settle;

namespace {

// Every setting away from its default.
PennwickPreferences changedEverywhere()
{
    PennwickPreferences p;
    p.openingLayout = NotesLayout::board;
    p.folders = TextSize::small;
    p.notes = TextSize::large;
    p.board = TextSize::extraLarge;
    p.note = TextSize::large;
    p.excerptLines = ExcerptLines::none;
    p.dailyFolder = FolderPath({"Journal", "Daily"});
    p.editingFont = NoteFont::serif;
    p.readingFont = NoteFont::rounded;
    p.newNoteStart = NoteStart::text;
    p.noteSort = {NoteSort::Key::name, NoteSort::Direction::ascending};
    return p;
}

void writeAll(Preferences& preferences, const PennwickPreferences& p)
{
    // The order of these calls is the order in which EachSettingKeepsItsStoredKeyRecordAndSignal
    // expects the signals, with the text sizes following `TextAreas::allCases`.
    preferences.setOpeningLayout(p.openingLayout);
    for (const auto area : TextAreas::allCases)
        preferences.setTextSize(p.size(area), area);
    preferences.setExcerptLines(p.excerptLines);
    // Dereferenced without a check, so `p` must hold a daily folder, as the value from
    // `changedEverywhere` does.
    preferences.setDailyFolder(*p.dailyFolder);
    preferences.setFont(p.editingFont, NoteMode::edit);
    preferences.setFont(p.readingFont, NoteMode::read);
    preferences.setNewNoteStart(p.newNoteStart);
    preferences.setNoteSort(p.noteSort);
}

// Counts from its construction on; earlier changes are not seen. The connections hold this
// object's address and have no context object, so it must not be copied or moved, and no setting
// may change once it is gone.
struct SignalCounts {
    explicit SignalCounts(Preferences& p)
    {
        QObject::connect(&p, &Preferences::valuesChanged, [this] { ++values; });
        QObject::connect(&p, &Preferences::noteTextSizeChanged, [this] { ++noteTextSize; });
        QObject::connect(&p, &Preferences::noteSortChanged, [this] { ++noteSort; });
        QObject::connect(&p, &Preferences::folderTextSizeChanged, [this] { ++folderTextSize; });
    }
    int values = 0;
    int noteTextSize = 0;
    int noteSort = 0;
    int folderTextSize = 0;
};

QByteArray recordOf(const QByteArray& payload, std::uint64_t revision = 1)
{
    // The record around the payload is well formed whatever the payload holds, so a test can spoil
    // the payload alone.
    return *PreferenceRecord(revision, "writer", payload).encoded();
}


class PreferencesTest : public ::testing::Test {
protected:
    // Queued connections and `deleteLater` depend on Qt's event loop, which needs an application
    // object.
    void SetUp() override { pennwick::testing::application(); }
};

TEST_F(PreferencesTest, AllSettingsAreStoredAndReadBackAfterARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Pennwick.conf");
    const auto expected = changedEverywhere();
    {
        // This block is one run of the program: its model and store are destroyed at the end, and
        // the second model below shares nothing with them but the file's path.
        SettingsDefaultsStore defaults(file);
        NoCloudStore store;
        NoAccount identity;
        // The reach is shared although there is neither a cloud nor an account, so this also shows
        // that the settings are kept locally without them.
        Preferences preferences(PreferencesReach::shared, defaults, store, identity);
        EXPECT_EQ(preferences.values(), PennwickPreferences::defaults());
        writeAll(preferences, expected);
        EXPECT_EQ(preferences.values(), expected);
        for (const auto key : PreferenceKeys::allCases) {
            // The stored key is this prefix followed by the setting's name, for example
            // "syncedPreference.v1.pennWick.openingLayout".
            const auto bytes = defaults.data("syncedPreference.v1." + PreferenceKeys::name(key));
            // Ends the test when the entry is absent, because the next line dereferences it.
            ASSERT_TRUE(bytes) << PreferenceKeys::name(key).toStdString();
            EXPECT_TRUE(PreferenceRecord::decode(*bytes)->isValid());
        }
    }
    SettingsDefaultsStore defaults(file);
    NoCloudStore store;
    NoAccount identity;
    Preferences again(PreferencesReach::shared, defaults, store, identity);
    EXPECT_EQ(again.values(), expected);
}

TEST_F(PreferencesTest, SignalsOnlyForWhatChanged)
{
    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    Preferences preferences(PreferencesReach::shared, defaults, store, identity);
    SignalCounts counts(preferences);

    // Medium is the note's default, so the reload yields an equal value and `setValues` returns
    // before its first signal.
    preferences.setTextSize(TextSize::medium, TextArea::note);  // already so
    EXPECT_EQ(counts.values, 0);
    EXPECT_EQ(counts.noteTextSize, 0);

    // Now one field differs, medium to large: its own signal comes once, `valuesChanged` once, and
    // the other settings stay silent.
    preferences.setTextSize(TextSize::large, TextArea::note);
    EXPECT_EQ(counts.values, 1);
    EXPECT_EQ(counts.noteTextSize, 1);
    EXPECT_EQ(counts.folderTextSize, 0);
    EXPECT_EQ(counts.noteSort, 0);
    EXPECT_EQ(preferences.values().note, TextSize::large);
}

TEST_F(PreferencesTest, EachMalformedRecordFallsBackOnItsOwnField)
{
    MemoryDefaultsStore defaults;
    // Puts bytes straight into the defaults before the model exists, so its first reload meets
    // them.
    const auto put = [&](PreferenceKey key, const QByteArray& stored) {
        defaults.setData("syncedPreference.v1." + PreferenceKeys::name(key), stored);
    };
    put(PreferenceKey::openingLayout, recordOf(R"({"version":1,"layout":"board"})"));
    // The record and its version are sound; only the size is a word that is not known.
    put(PreferenceKey::folderTextSize, recordOf(R"({"version":1,"size":"huge"})"));
    put(PreferenceKey::noteListTextSize, recordOf(R"({"version":1,"size":"large"})"));
    // These bytes do not decode as a record at all, while the folder size above has a sound record
    // around a bad payload. The writes at the end depend on that difference.
    put(PreferenceKey::boardTextSize, "not a record");
    // "large" is a known size, as the note list's record shows; version 2 alone makes this one
    // fall back.
    put(PreferenceKey::noteTextSize, recordOf(R"({"version":2,"size":"large"})"));
    put(PreferenceKey::excerptLines, recordOf(R"({"version":1,"lines":7})"));
    // The first component is fine, yet the whole path is given up, not just the component that
    // climbs out.
    put(PreferenceKey::dailyFolder, recordOf(R"({"version":1,"components":["Journal","../.."]})"));
    put(PreferenceKey::editingFont, recordOf(R"({"version":1,"font":"serif"})"));
    // "serif" is accepted for the editing font just above; here the version is absent.
    put(PreferenceKey::readingFont, recordOf(R"({"font":"serif"})"));
    put(PreferenceKey::newNoteStart, *PreferenceRecord(1, "w", std::nullopt).encoded());  // a removal
    // The key is a known one, but the unknown direction makes the whole sort fall back.
    put(PreferenceKey::noteSort, recordOf(R"({"version":1,"key":"name","direction":"up"})"));

    NoCloudStore store;
    NoAccount identity;
    Preferences preferences(PreferencesReach::shared, defaults, store, identity);
    // Starts as the defaults. The three sound records are then set, and the other eight settings
    // must stay at their fallback.
    PennwickPreferences expected;
    expected.openingLayout = NotesLayout::board;
    expected.notes = TextSize::large;
    expected.editingFont = NoteFont::serif;
    EXPECT_EQ(preferences.values(), expected);

    // Reading rewrote nothing.
    EXPECT_EQ(defaults.data("syncedPreference.v1.pennWick.boardTextSize"), QByteArray("not a record"));
    // A setting stored unreadably cannot be written over; the others can.
    preferences.setTextSize(TextSize::small, TextArea::board);
    // The record stored for the folders decodes and only its payload is unknown, so a write can
    // replace it.
    preferences.setTextSize(TextSize::small, TextArea::folders);
    EXPECT_EQ(preferences.values().board, TextSize::medium);
    EXPECT_EQ(preferences.values().folders, TextSize::small);
}

TEST_F(PreferencesTest, EachSettingKeepsItsStoredKeyRecordAndSignal)
{
    MemoryDefaultsStore defaults;
    NoCloudStore store;
    NoAccount identity;
    Preferences preferences(PreferencesReach::thisComputerOnly, defaults, store, identity);
    QStringList signalled;
    // Each name is the setting's stored name without its "pennWick." prefix, paired with the
    // signal that must tell of it.
    const std::pair<const char*, void (Preferences::*)()> changes[] = {
        {"openingLayout", &Preferences::openingLayoutChanged},
        {"folderTextSize", &Preferences::folderTextSizeChanged},
        {"noteListTextSize", &Preferences::noteListTextSizeChanged},
        {"boardTextSize", &Preferences::boardTextSizeChanged},
        {"noteTextSize", &Preferences::noteTextSizeChanged},
        {"excerptLines", &Preferences::excerptLinesChanged},
        {"dailyFolder", &Preferences::dailyFolderChanged},
        {"editingFont", &Preferences::editingFontChanged},
        {"readingFont", &Preferences::readingFontChanged},
        {"newNoteStart", &Preferences::newNoteStartChanged},
        {"noteSort", &Preferences::noteSortChanged},
    };
    for (const auto& [name, signal] : changes)
        QObject::connect(&preferences, signal, [&signalled, name] { signalled.append(name); });
    // `looks()` is made from the held values, which are replaced before any signal goes out, so
    // inside the slot the two already agree.
    QObject::connect(&preferences, &Preferences::looksChanged, [&] {
        signalled.append(QStringLiteral("looks"));
        EXPECT_EQ(preferences.looks(), NoteTextLooks(preferences.values()));
    });
    writeAll(preferences, changedEverywhere());

    // The settings files of earlier versions hold exactly these records under these keys.
    const std::pair<const char*, const char*> stored[] = {
        {"openingLayout", R"({"layout":"board","version":1})"},
        {"folderTextSize", R"({"size":"small","version":1})"},
        {"noteListTextSize", R"({"size":"large","version":1})"},
        {"boardTextSize", R"({"size":"extraLarge","version":1})"},
        {"noteTextSize", R"({"size":"large","version":1})"},
        {"excerptLines", R"({"lines":0,"version":1})"},
        {"dailyFolder", R"({"components":["Journal","Daily"],"version":1})"},
        {"editingFont", R"({"font":"serif","version":1})"},
        {"readingFont", R"({"font":"rounded","version":1})"},
        {"newNoteStart", R"({"start":"text","version":1})"},
        {"noteSort", R"({"direction":"ascending","key":"name","version":1})"},
    };
    QStringList keys;
    for (const auto& [name, payload] : stored) {
        const QString key = "syncedPreference.v1.pennWick." + QString::fromUtf8(name);
        keys.append(key);
        const auto bytes = defaults.data(key);
        ASSERT_TRUE(bytes) << name;
        const auto record = PreferenceRecord::decode(*bytes);
        ASSERT_TRUE(record && record->payload()) << name;
        // Compared byte for byte, so the order of the names inside the JSON counts too, such as
        // "layout" before "version".
        EXPECT_EQ(*record->payload(), QByteArray(payload)) << name;
    }
    // Both lists are sorted because only their contents matter. Comparing them whole shows that
    // nothing beyond these eleven entries was written.
    keys.sort();
    QStringList written = defaults.keys();
    written.sort();
    EXPECT_EQ(written, keys);
    // The order of the writes, one signal each, and the looks' one after each setting the
    // note's text shows in.
    EXPECT_EQ(signalled, (QStringList {"openingLayout", "folderTextSize", "noteListTextSize", "looks", "boardTextSize",
                                       "looks", "noteTextSize", "looks", "excerptLines", "looks", "dailyFolder",
                                       "editingFont", "looks", "readingFont", "looks", "newNoteStart", "noteSort"}));
}

TEST_F(PreferencesTest, ThisComputerOnlyNeverTouchesTheSharedStoreOrTheAccount)
{
    SimulatedCloud cloud;
    auto& device = cloud.addDevice("account");
    MemoryDefaultsStore defaults;
    // The device and its identity are handed over although this reach should ignore them; any use
    // of them would show in the checks below.
    Preferences preferences(PreferencesReach::thisComputerOnly, defaults, device, device.identity());
    preferences.setOpeningLayout(NotesLayout::board);
    EXPECT_EQ(preferences.values().openingLayout, NotesLayout::board);
    const auto record = PreferenceRecord::decode(*defaults.data("syncedPreference.v1.pennWick.openingLayout"));
    EXPECT_EQ(record->writer(), "this-mac");
    EXPECT_EQ(record->revision(), 1u);

    // Gives a stray upload its chance to arrive, without which the absence checked next would
    // prove little.
    cloud.deliver();
    settle();
    EXPECT_EQ(device.data("syncedPreference.v1.pennWick.openingLayout"), std::nullopt);
    EXPECT_EQ(cloud.serverData("account", "syncedPreference.v1.pennWick.openingLayout"), std::nullopt);
    EXPECT_EQ(device.synchronizeCount, 0);
    EXPECT_EQ(defaults.keys(), QStringList{"syncedPreference.v1.pennWick.openingLayout"});

    // The empty store on its own: a value just set is not there when asked for.
    PreferencesOnThisComputer nothing;
    nothing.set("x", "k");
    EXPECT_EQ(nothing.data("k"), std::nullopt);
    EXPECT_EQ(nothing.issue(), std::nullopt);
}

TEST_F(PreferencesTest, AnIdentityChangeMakesOneNewSyncAndReadsItOnce)
{
    SimulatedCloud cloud;
    auto& other = cloud.addDevice("y");
    MemoryDefaultsStore otherDefaults;
    Preferences there(PreferencesReach::shared, otherDefaults, other, other.identity());
    // Gives account y a sort on the server, for the device that signs in to y later.
    there.setNoteSort({NoteSort::Key::name, NoteSort::Direction::ascending});
    cloud.deliver();

    auto& device = cloud.addDevice("x");
    MemoryDefaultsStore defaults;
    int syncs = 0;
    Preferences preferences(
        [&] {
            ++syncs;
            return makePreferenceSync(PreferencesReach::shared, defaults, device, device.identity());
        },
        device.identity());
    // Written before the counts exist, so this change to large is not among them.
    preferences.setTextSize(TextSize::large, TextArea::note);
    SignalCounts counts(preferences);
    // The constructor has already made one sync; from here the count covers only those the
    // sign-ins cause.
    syncs = 0;

    // The model hears of the change through a queued connection, so nothing is remade until
    // `settle` runs the loop.
    device.signIn("y");
    settle();
    EXPECT_EQ(syncs, 1);
    // Two settings change, the sort to y's and the note's size from large back to medium, but one
    // reload finds both, so `valuesChanged` comes once.
    EXPECT_EQ(counts.values, 1);
    EXPECT_EQ(counts.noteSort, 1);
    EXPECT_EQ(counts.noteTextSize, 1);  // x's size went with x
    EXPECT_EQ(preferences.values().noteSort, (NoteSort{NoteSort::Key::name, NoteSort::Direction::ascending}));
    EXPECT_EQ(preferences.values().note, TextSize::medium);

    // Two changes in a row make two syncs, one after the other.
    device.signIn(std::nullopt);
    // Each sign-in queues a call of its own and the two are not merged, so the count goes from 1
    // to 3.
    device.signIn("y");
    settle();
    EXPECT_EQ(syncs, 3);
    EXPECT_EQ(preferences.values().noteSort, (NoteSort{NoteSort::Key::name, NoteSort::Direction::ascending}));
}

TEST_F(PreferencesTest, AWriteAfterTheAccountChangedGoesToANewSync)
{
    SimulatedCloud cloud;
    auto& device = cloud.addDevice("x");
    MemoryDefaultsStore defaults;
    NoAccount quiet;  // the model hears of no identity change; only the sync finds it out
    int syncs = 0;
    Preferences preferences(
        [&] {
            ++syncs;
            return makePreferenceSync(PreferencesReach::shared, defaults, device, device.identity());
        },
        quiet);
    preferences.setFont(NoteFont::serif, NoteMode::read);

    device.signIn("y");
    settle();
    // The write below takes its special path only in this state, so the test stops here if the
    // sync has not noticed the change.
    ASSERT_EQ(preferences.sync().issue(), PreferenceCloudIssue::accountChanged);
    // Noticing the change does not replace the sync; that waits for the next write.
    EXPECT_EQ(syncs, 1);

    // `write` sees the issue, makes the second sync and only then stores the font, so the value
    // lands in y's records.
    preferences.setFont(NoteFont::rounded, NoteMode::edit);
    EXPECT_EQ(syncs, 2);
    EXPECT_EQ(preferences.sync().issue(), std::nullopt);
    EXPECT_EQ(preferences.values().editingFont, NoteFont::rounded);
    EXPECT_EQ(preferences.values().readingFont, NoteFont::system);  // x's records went with x
    cloud.deliver();
    // Only the font written after the change reaches y; the reading font chosen under x is not
    // carried over.
    EXPECT_TRUE(cloud.serverData("y", "syncedPreference.v1.pennWick.editingFont"));
    EXPECT_FALSE(cloud.serverData("y", "syncedPreference.v1.pennWick.readingFont"));
}

TEST_F(PreferencesTest, AnotherComputersChangeArrivesThroughTheObservers)
{
    SimulatedCloud cloud;
    auto& a = cloud.addDevice("x");
    // The same account but separate defaults, so the cloud is the only way from one model to the
    // other.
    auto& b = cloud.addDevice("x");
    MemoryDefaultsStore aDefaults;
    MemoryDefaultsStore bDefaults;
    Preferences here(PreferencesReach::shared, aDefaults, a, a.identity());
    Preferences there(PreferencesReach::shared, bDefaults, b, b.identity());
    SignalCounts counts(here);

    there.setNoteSort({NoteSort::Key::color, NoteSort::Direction::descending});
    cloud.deliver();
    settle();
    EXPECT_EQ(here.values().noteSort, (NoteSort{NoteSort::Key::color, NoteSort::Direction::descending}));
    EXPECT_EQ(counts.noteSort, 1);
    // However many observers call `reload`, only the first that finds a difference emits.
    EXPECT_EQ(counts.values, 1);
    EXPECT_EQ(counts.folderTextSize, 0);
}

TEST_F(PreferencesTest, TwoComputersShareSettingsThroughASyncFolder)
{
    QTemporaryDir folder;
    struct Computer {
        explicit Computer(const QString& folder)
            : store(folder), identity(folder), preferences(PreferencesReach::shared, defaults, store, identity)
        {
        }
        // Members are built in this order and destroyed in reverse. The model keeps references to
        // the three above it, so it must stay last.
        MemoryDefaultsStore defaults;
        FolderKeyValueStore store;
        FolderAccountIdentity identity;
        Preferences preferences;
    };
    Computer a(folder.path());
    Computer b(folder.path());
    // An issue here would explain a failure at once, instead of through a wait that runs out.
    ASSERT_EQ(a.preferences.sync().issue(), std::nullopt);

    const NoteSort byColour{NoteSort::Key::color, NoteSort::Direction::ascending};
    a.preferences.setNoteSort(byColour);
    // The change travels through files in the folder, so its arrival is waited for and not
    // expected after one turn of the loop.
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return b.preferences.values().noteSort == byColour; }));

    // The same way back, with another setting, so that each computer has both written and
    // received.
    b.preferences.setExcerptLines(ExcerptLines::three);
    ASSERT_TRUE(
        pennwick::testing::waitUntil([&] { return a.preferences.values().excerptLines == ExcerptLines::three; }));
    // Comparing the whole values also shows that the second exchange did not undo the first.
    EXPECT_EQ(a.preferences.values(), b.preferences.values());
}

}  // namespace
