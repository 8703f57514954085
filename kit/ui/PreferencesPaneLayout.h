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

    const QString& selection() const { return selection_; }
    void setSelection(const QString& id);

    QWidget* sidebar() const { return sidebar_; }
    QWidget* detail() const { return detail_; }
    PreferencesHeader* header() const { return header_; }
    QWidget* currentContent() const { return content_; }
    std::vector<PaneRowButton*> rows() const { return rows_; }
    std::vector<QLabel*> sectionHeadings() const { return headings_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildList();
    void showSelection();

    std::vector<PreferencesPane> panes_;
    QString selection_;
    ContentMaker makeContent_;
    QWidget* sidebar_;
    QWidget* detail_;
    QVBoxLayout* list_ = nullptr;
    QVBoxLayout* detailColumn_ = nullptr;
    PreferencesHeader* header_ = nullptr;
    QWidget* content_ = nullptr;
    std::vector<PaneRowButton*> rows_;
    std::vector<QLabel*> headings_;
};

}  // namespace pennwick
