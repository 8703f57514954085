#pragma once

#include "app/models/preferences/PreferencesReach.h"
#include "core/preferences/NoteTextLooks.h"
#include "core/preferences/PennwickPreferences.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace pennwick {

// The settings every view reads. They are held as read back from the sync, never set
// directly: a write the sync did not carry out leaves them as they were. Another
// computer's changes arrive through the sync's observers; an account change makes a
// new sync. Each setting's signal is emitted only when that setting changed, followed
// by one `looksChanged` when the note's looks changed, then one `valuesChanged`.
class Preferences final : public QObject {
    Q_OBJECT
public:
    using MakeSync = std::function<std::unique_ptr<PreferenceSync>()>;

    Preferences(PreferencesReach reach, DefaultsStore& defaults, KeyValueStore& store,
                AccountIdentitySource& identity, QObject* parent = nullptr);
    // Syncs from `makeSync`, a new one after each identity change of `identity`.
    Preferences(MakeSync makeSync, AccountIdentitySource& identity, QObject* parent = nullptr);

    const PennwickPreferences& values() const { return values_; }
    // The settings that change how a note's text looks, told by `looksChanged`.
    NoteTextLooks looks() const { return NoteTextLooks(values_); }
    PreferenceSync& sync() const { return *sync_; }

    // Reads every setting's record again.
    void reload();
    // A new sync, then a reload.
    void remakeSync();

    void setOpeningLayout(NotesLayout layout);
    void setTextSize(TextSize size, TextArea area);
    void setFont(NoteFont font, NoteMode mode);
    void setNoteSort(const NoteSort& sort);
    // The writes of the pickers and questions without a setter of their own.
    void setExcerptLines(ExcerptLines lines);
    void setDailyFolder(const FolderPath& folder);
    void setNewNoteStart(NoteStart start);
    // A setting that is one of a few choices, by the number of its value; nothing for
    // another setting.
    void setChoice(PreferenceKey key, int value);
    // Any setting: its record made from `value`, written through the sync and read back.
    template <PreferenceKey key, typename T>
    void set(const T& value)
    {
        write(Preference<key>::Stored::make(value), key);
    }

signals:
    // One signal per setting, `<key>Changed()`, as the setting list declares them.
#define PENNWICK_PREFERENCE_SIGNAL(key, ...) void key##Changed();
    PENNWICK_PREFERENCES(PENNWICK_PREFERENCE_SIGNAL)
#undef PENNWICK_PREFERENCE_SIGNAL
    // Any setting of the note's looks changed, before `valuesChanged`.
    void looksChanged();
    void valuesChanged();

private:
    template <typename Record>
    void write(const Record& record, PreferenceKey key);
    void observeAll();
    void setValues(const PennwickPreferences& next);

    MakeSync makeSync_;
    PennwickPreferences values_;
    PreferenceSync* sync_ = nullptr;  // a child; a replaced one is let go of later
};

template <typename Record>
void Preferences::write(const Record& record, PreferenceKey key)
{
    if (sync_->issue() == PreferenceCloudIssue::accountChanged)
        remakeSync();
    sync_->set(record, PreferenceKeys::name(key));
    reload();
}

}  // namespace pennwick
