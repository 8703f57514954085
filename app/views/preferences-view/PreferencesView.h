#pragma once

// The content of the preferences window: the cards of settings the setting list's rows
// declare, and the sync folder's card. Every control shows the model's current value and
// writes through the model, so a change made elsewhere (another computer, the main window)
// shows here at once.

#include "app/views/preferences-view/DailyFolderChoices.h"
#include "core/preferences/PreferenceRows.h"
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

    PreferencesLayout* page() const { return page_; }
    // The control of a setting's row; none for a setting without a row or of another kind.
    SegmentedPicker* segments(PreferenceKey key) const;
    PreferencesChoiceMenu* menu(PreferenceKey key) const;
    SegmentedPicker* openingLayout() const { return segments(PreferenceKey::openingLayout); }
    SegmentedPicker* newNoteStart() const { return segments(PreferenceKey::newNoteStart); }
    PreferencesChoiceMenu* textSize(TextArea area) const { return menu(PreferenceKeys::textSizeKey(area)); }
    PreferencesChoiceMenu* font(NoteMode mode) const { return menu(PreferenceKeys::fontKey(mode)); }
    PreferencesChoiceMenu* excerptLines() const { return menu(PreferenceKey::excerptLines); }
    QPushButton* dailyFolder() const { return dailyFolder_; }
    PreferencesGroup* syncGroup() const { return sync_; }
    QLabel* syncFolder() const { return syncFolder_; }
    InlineNotice* syncProblem() const { return syncProblem_; }

    // Reads the model and the project again.
    void refresh();

private:
    // One declared row's control, its writes going through the model.
    struct Shown {
        const PreferenceRowDeclaration* row = nullptr;
        QWidget* control = nullptr;
    };

    QWidget* makeGroups();
    QWidget* makeControl(const PreferenceRowDeclaration& row);
    void choose(const PreferenceRowDeclaration& row, int value);
    void fillFolderMenu();
    void refreshSync();

    Preferences& model_;
    PreferencesLayout* page_ = nullptr;
    DailyFolderChoices folders_;
    std::array<Shown, PreferenceKeys::allCases.size()> shown_{};
    QPushButton* dailyFolder_ = nullptr;
    SyncFolderSource syncSource_;
    PreferencesGroup* sync_ = nullptr;
    QLabel* syncFolder_ = nullptr;
    InlineNotice* syncProblem_ = nullptr;
};

} // namespace pennwick
