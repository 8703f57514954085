#pragma once

// The content of the preferences window: five cards of settings. Every control shows
// the model's current value and writes through the model, so a change made elsewhere
// (another computer, the main window) shows here at once.

#include "app/views/preferences-view/DailyFolderChoices.h"
#include "core/preferences/PreferenceValues.h"
#include "kit/ui/PreferencesLayout.h"

#include <QPointer>

#include <array>

class QPushButton;

namespace pennwick {

class Preferences;
class PreferencesChoiceMenu;
class SegmentedPicker;

QString textSizeLabel(TextSize size);
QString noteFontLabel(NoteFont font);
QString excerptLinesLabel(ExcerptLines lines);

class PreferencesView : public QWidget {
public:
    PreferencesView(Preferences& model, CorvaloBrand brand, DailyFolderChoices folders, QWidget* parent = nullptr);

    PreferencesLayout* page() const { return m_page; }
    SegmentedPicker* openingLayout() const { return m_openingLayout; }
    SegmentedPicker* newNoteStart() const { return m_newNoteStart; }
    PreferencesChoiceMenu* textSize(TextArea area) const { return m_textSizes[size_t(area)]; }
    PreferencesChoiceMenu* font(NoteMode mode) const { return mode == NoteMode::edit ? m_editingFont : m_readingFont; }
    PreferencesChoiceMenu* excerptLines() const { return m_excerptLines; }
    QPushButton* dailyFolder() const { return m_dailyFolder; }

    // Reads the model and the project again.
    void refresh();

private:
    QWidget* makeGroups();
    void fillFolderMenu();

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
};

} // namespace pennwick
