#pragma once

// The content of the preferences window: five cards of settings. Every control shows
// the model's current value and writes through the model, so a change made elsewhere
// (another computer, the main window) shows here at once.

#include "app/views/preferences-view/DailyFolderChoices.h"
#include "core/preferences/PreferenceValues.h"
#include "kit/ui/PreferencesLayout.h"
#include "platform/keyvalue/SyncFolderCheck.h"

#include <QPointer>

#include <array>

class QLabel;
class QPushButton;

namespace pennwick {

class InlineNotice;
class Preferences;
class PreferencesChoiceMenu;
class PreferencesGroup;
class SegmentedPicker;

QString textSizeLabel(TextSize size);
QString noteFontLabel(NoteFont font);
QString excerptLinesLabel(ExcerptLines lines);

// The sync folder the settings name, as the preferences show it, and why it is not used.
struct SyncFolderShown {
    QString path;  // as the settings name it, shown as written
    std::optional<SyncFolderProblem> problem;
};
using SyncFolderSource = std::function<std::optional<SyncFolderShown>()>;

// What the user reads of a sync folder that is not used.
QString syncFolderProblemText(SyncFolderProblem problem);

class PreferencesView : public QWidget {
public:
    // `syncFolder` tells the sync folder the settings name; without one, or while they name
    // none, no sync row shows.
    PreferencesView(Preferences& model, CorvaloBrand brand, DailyFolderChoices folders,
                    SyncFolderSource syncFolder = {}, QWidget* parent = nullptr);

    PreferencesLayout* page() const { return m_page; }
    SegmentedPicker* openingLayout() const { return m_openingLayout; }
    SegmentedPicker* newNoteStart() const { return m_newNoteStart; }
    PreferencesChoiceMenu* textSize(TextArea area) const { return m_textSizes[size_t(area)]; }
    PreferencesChoiceMenu* font(NoteMode mode) const { return mode == NoteMode::edit ? m_editingFont : m_readingFont; }
    PreferencesChoiceMenu* excerptLines() const { return m_excerptLines; }
    QPushButton* dailyFolder() const { return m_dailyFolder; }
    PreferencesGroup* syncGroup() const { return m_sync; }
    QLabel* syncFolder() const { return m_syncFolder; }
    InlineNotice* syncProblem() const { return m_syncProblem; }

    // Reads the model and the project again.
    void refresh();

private:
    QWidget* makeGroups();
    void fillFolderMenu();
    void refreshSync();

    Preferences& m_model;
    PreferencesLayout* m_page = nullptr;
    DailyFolderChoices m_folders;
    SegmentedPicker* m_openingLayout = nullptr;
    SegmentedPicker* m_newNoteStart = nullptr;
    std::array<PreferencesChoiceMenu*, 4> m_textSizes{};
    PreferencesChoiceMenu* m_editingFont = nullptr;
    PreferencesChoiceMenu* m_readingFont = nullptr;
    PreferencesChoiceMenu* m_excerptLines = nullptr;
    QPushButton* m_dailyFolder = nullptr;
    SyncFolderSource m_syncSource;
    PreferencesGroup* m_sync = nullptr;
    QLabel* m_syncFolder = nullptr;
    InlineNotice* m_syncProblem = nullptr;
};

} // namespace pennwick
