#pragma once

// A two-column settings page 768 points wide: the application's icon above a list of
// panes on the left, the selected pane's title and content on the right, inside the
// preferences chrome. The caller owns the selection and makes the content of any pane.

#include "kit/ui/PreferencesChrome.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace pennwick {

class PreferencesHeader;

struct PreferencesPane {
    QString id;
    QString title;
    QString symbol;
    std::optional<QString> section;
    std::optional<QColor> tint;
};

// One row of the pane list: a symbol and a one-line title on a 40-point rounded row.
class PaneRowButton : public QAbstractButton {
public:
    static constexpr int kHeight = 40;
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 8;
    static constexpr qreal kCornerRadius = 12;
    static constexpr qreal kRingRadius = 16;
    static constexpr double kSelectedFillOpacity = 0.25;
    static constexpr double kMinimumTitleScale = 0.8;

    PaneRowButton(PreferencesPane pane, CorvaloBrand brand, QWidget* parent = nullptr);

    const PreferencesPane& pane() const { return m_pane; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QColor symbolColor() const;
    QFont titleFont() const;
    // The title's font after shrinking it toward 0.8 of its size to fit `width`.
    QFont fittedTitleFont(int width) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PreferencesPane m_pane;
    CorvaloBrand m_brand;
    bool m_selected = false;
};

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

} // namespace pennwick
