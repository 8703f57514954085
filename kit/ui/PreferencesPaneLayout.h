#pragma once

#include "kit/ui/PaneRowButton.h"
#include "kit/ui/PreferencesChrome.h"
#include "kit/ui/PreferencesPane.h"

#include <QEvent>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace pennwick {

class PreferencesHeader;

// A two-column settings page 768 points wide: the application's icon above a list of
// panes on the left, the selected pane's title and content on the right, inside the
// preferences chrome. The caller owns the selection and makes the content of any pane.
class PreferencesPaneLayout : public PreferencesChrome {
public:
    static constexpr int kWidth = 768;
    static constexpr int kSidebarWidth = 176;
    static constexpr int kDetailWidth = 496;
    static constexpr int kColumnSpacing = 32;

    using ContentMaker = std::function<QWidget*(const QString& id)>;

    PreferencesPaneLayout(CorvaloBrand brand, std::vector<PreferencesPane> panes, QString selection,
                          ContentMaker content, QWidget* parent = nullptr);

    // Called when the user chooses a pane, after the page shows it.
    std::function<void(const QString& id)> selectionChosen;

    const QString& selection() const { return m_selection; }
    void setSelection(const QString& id);

    QWidget* sidebar() const { return m_sidebar; }
    QWidget* detail() const { return m_detail; }
    PreferencesHeader* header() const { return m_header; }
    QWidget* currentContent() const { return m_content; }
    std::vector<PaneRowButton*> rows() const { return m_rows; }
    std::vector<QLabel*> sectionHeadings() const { return m_headings; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildList();
    void showSelection();

    std::vector<PreferencesPane> m_panes;
    QString m_selection;
    ContentMaker m_makeContent;
    QWidget* m_sidebar;
    QWidget* m_detail;
    QVBoxLayout* m_list = nullptr;
    QVBoxLayout* m_detailColumn = nullptr;
    PreferencesHeader* m_header = nullptr;
    QWidget* m_content = nullptr;
    std::vector<PaneRowButton*> m_rows;
    std::vector<QLabel*> m_headings;
};

}  // namespace pennwick
