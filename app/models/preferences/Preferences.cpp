#include "app/models/preferences/Preferences.h"

namespace pennwick {

Preferences::Preferences(PreferencesReach reach, DefaultsStore& defaults, KeyValueStore& store,
                         AccountIdentitySource& identity, QObject* parent)
    : Preferences([reach, &defaults, &store, &identity] { return makePreferenceSync(reach, defaults, store, identity); },
                  identity, parent)
{
}

Preferences::Preferences(MakeSync makeSync, AccountIdentitySource& identity, QObject* parent)
    : QObject(parent), makeSync_(std::move(makeSync))
{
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
            if (self)
                self->reload();
        });
}

void Preferences::reload()
{
    const auto& s = *sync_;
    const auto read = [&s]<typename Record>(PreferenceKey key) { return s.value<Record>(PreferenceKeys::name(key)); };
    StoredPreferenceRecords records;
    records.openingLayout = read.operator()<StoredNotesLayout>(PreferenceKey::openingLayout);
    records.folderTextSize = read.operator()<StoredTextSize>(PreferenceKey::folderTextSize);
    records.noteListTextSize = read.operator()<StoredTextSize>(PreferenceKey::noteListTextSize);
    records.boardTextSize = read.operator()<StoredTextSize>(PreferenceKey::boardTextSize);
    records.noteTextSize = read.operator()<StoredTextSize>(PreferenceKey::noteTextSize);
    records.excerptLines = read.operator()<StoredExcerptLines>(PreferenceKey::excerptLines);
    records.dailyFolder = read.operator()<StoredDailyFolder>(PreferenceKey::dailyFolder);
    records.editingFont = read.operator()<StoredNoteFont>(PreferenceKey::editingFont);
    records.readingFont = read.operator()<StoredNoteFont>(PreferenceKey::readingFont);
    records.newNoteStart = read.operator()<StoredNoteStart>(PreferenceKey::newNoteStart);
    records.noteSort = read.operator()<StoredNoteSort>(PreferenceKey::noteSort);
    setValues(PennwickPreferences::from(records));
}

void Preferences::setValues(const PennwickPreferences& next)
{
    if (next == values_)
        return;
    const PennwickPreferences previous = std::exchange(values_, next);
    const std::pair<bool, void (Preferences::*)()> changes[] = {
        {previous.openingLayout != next.openingLayout, &Preferences::openingLayoutChanged},
        {previous.folders != next.folders, &Preferences::folderTextSizeChanged},
        {previous.notes != next.notes, &Preferences::noteListTextSizeChanged},
        {previous.board != next.board, &Preferences::boardTextSizeChanged},
        {previous.note != next.note, &Preferences::noteTextSizeChanged},
        {previous.excerptLines != next.excerptLines, &Preferences::excerptLinesChanged},
        {previous.dailyFolder != next.dailyFolder, &Preferences::dailyFolderChanged},
        {previous.editingFont != next.editingFont, &Preferences::editingFontChanged},
        {previous.readingFont != next.readingFont, &Preferences::readingFontChanged},
        {previous.newNoteStart != next.newNoteStart, &Preferences::newNoteStartChanged},
        {previous.noteSort != next.noteSort, &Preferences::noteSortChanged},
    };
    for (const auto& [changed, signal] : changes)
        if (changed)
            emit(this->*signal)();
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

template <typename Record>
void Preferences::write(const Record& record, PreferenceKey key)
{
    if (sync_->issue() == PreferenceCloudIssue::accountChanged)
        remakeSync();
    sync_->set(record, PreferenceKeys::name(key));
    reload();
}

void Preferences::setOpeningLayout(NotesLayout layout) { write(StoredNotesLayout::make(layout), PreferenceKey::openingLayout); }

void Preferences::setTextSize(TextSize size, TextArea area)
{
    write(StoredTextSize::make(size), PreferenceKeys::textSizeKey(area));
}

void Preferences::setFont(NoteFont font, NoteMode mode) { write(StoredNoteFont::make(font), PreferenceKeys::fontKey(mode)); }

void Preferences::setNoteSort(const NoteSort& sort) { write(StoredNoteSort::from(sort), PreferenceKey::noteSort); }

void Preferences::setExcerptLines(ExcerptLines lines) { write(StoredExcerptLines::make(lines), PreferenceKey::excerptLines); }

void Preferences::setDailyFolder(const FolderPath& folder)
{
    write(StoredDailyFolder::make(folder), PreferenceKey::dailyFolder);
}

void Preferences::setNewNoteStart(NoteStart start) { write(StoredNoteStart::make(start), PreferenceKey::newNoteStart); }

}  // namespace pennwick

#include "moc_Preferences.cpp"
