/*
 * Holds the settings as one value and refreshes it from what the sync reads back. Setter calls,
 * observer calls and a new sync all end in `reload`, which reads every record, builds a fresh
 * value and hands it to `setValues`, where the differences become signals. The setting list
 * generates the reads, the signals and the cases of `setChoice`, so a setting added there reaches
 * all three.
 */
#include "app/models/preferences/Preferences.h"

#include <type_traits>

namespace pennwick {

namespace {

// Settings of a few choices only; the others have no number.
template <PreferenceKey key>
void setNumbered(Preferences& preferences, int value)
{
    using Value = typename Preference<key>::Value;
    // `setChoice` instantiates this for each key, and the cast need not compile for a value that
    // is no enum, so that branch is dropped at compile time. The number's range is not checked.
    if constexpr (std::is_enum_v<Value>)
        preferences.set<key>(static_cast<Value>(value));
}

}  // namespace

Preferences::Preferences(PreferencesReach reach, DefaultsStore& defaults, KeyValueStore& store,
                         AccountIdentitySource& identity, QObject* parent)
    : Preferences([reach, &defaults, &store, &identity] { return makePreferenceSync(reach, defaults, store, identity); },
                  identity, parent)
{
}

Preferences::Preferences(MakeSync makeSync, AccountIdentitySource& identity, QObject* parent)
    : QObject(parent), makeSync_(std::move(makeSync))
{
    // Ownership passes from the `unique_ptr` to this object as Qt parent, so `release` and
    // `setParent` belong together.
    sync_ = makeSync_().release();
    sync_->setParent(this);
    observeAll();
    reload();
    // In a later turn, and only while the model exists.
    connect(&identity, &AccountIdentitySource::identityChanged, this, &Preferences::remakeSync, Qt::QueuedConnection);
}

void Preferences::observeAll()
{
    for (const auto key : PreferenceKeys::allCases)
        sync_->observe(PreferenceKeys::name(key), [self = QPointer<Preferences>(this)] {
            // Null once the model is gone. A replaced sync that still calls before its deletion
            // causes only a read of the current `sync_`.
            if (self)
                self->reload();
        });
}

void Preferences::reload()
{
    StoredPreferenceRecords records;
#define PENNWICK_PREFERENCE_READ(key, field, Type, fallback, Record)                                                   \
    records.key = sync_->value<Record>(PreferenceKeys::name(PreferenceKey::key));
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_READ)
#undef PENNWICK_PREFERENCE_READ
    setValues(PennwickPreferences::from(records));
}

void Preferences::setValues(const PennwickPreferences& next)
{
    if (next == values_)
        return;
    // The new values are in place before the first signal, so a slot reads them through
    // `values()`. Comparing against `next`, not `values_`, keeps this round right even if a slot
    // writes a setting and re-enters.
    const PennwickPreferences previous = std::exchange(values_, next);
#define PENNWICK_PREFERENCE_CHANGE(key, field, ...)                                                                    \
    if (previous.field != next.field)                                                                                  \
        emit key##Changed();
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_CHANGE)
#undef PENNWICK_PREFERENCE_CHANGE
    if (NoteTextLooks(previous) != NoteTextLooks(next))
        emit looksChanged();
    emit valuesChanged();
}

void Preferences::remakeSync()
{
    // The old sync may be the one calling in; it goes once control is back in the loop.
    sync_->deleteLater();
    sync_ = makeSync_().release();
    sync_->setParent(this);
    observeAll();
    reload();
}

void Preferences::setOpeningLayout(NotesLayout layout) { set<PreferenceKey::openingLayout>(layout); }

void Preferences::setTextSize(TextSize size, TextArea area)
{
    // The area is known only at run time, so the key is looked up and `write` called directly;
    // `set` needs its key at compile time.
    write(StoredTextSize::make(size), PreferenceKeys::textSizeKey(area));
}

void Preferences::setFont(NoteFont font, NoteMode mode) { write(StoredNoteFont::make(font), PreferenceKeys::fontKey(mode)); }

void Preferences::setNoteSort(const NoteSort& sort) { set<PreferenceKey::noteSort>(sort); }

void Preferences::setChoice(PreferenceKey key, int value)
{
    // Turns the run-time key into a template argument: `openingLayout` with 1 runs
    // `setNumbered<PreferenceKey::openingLayout>(*this, 1)`.
    switch (key) {
#define PENNWICK_PREFERENCE_CHOICE(key_, ...)                                                                          \
    case PreferenceKey::key_:                                                                                          \
        setNumbered<PreferenceKey::key_>(*this, value);                                                                \
        return;
        PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_CHOICE)
#undef PENNWICK_PREFERENCE_CHOICE
    }
}

void Preferences::setExcerptLines(ExcerptLines lines) { set<PreferenceKey::excerptLines>(lines); }

void Preferences::setDailyFolder(const FolderPath& folder) { set<PreferenceKey::dailyFolder>(folder); }

void Preferences::setNewNoteStart(NoteStart start) { set<PreferenceKey::newNoteStart>(start); }

}  // namespace pennwick

#include "moc_Preferences.cpp"
