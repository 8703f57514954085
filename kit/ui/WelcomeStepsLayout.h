#pragma once

#include "kit/ui/Brand.h"
#include "kit/ui/PreferencesChrome.h"
#include "kit/ui/StepBadge.h"
#include "kit/ui/StepDots.h"
#include "kit/ui/WelcomeButton.h"
#include "kit/ui/WelcomeStep.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

#include <vector>

class QLabel;
class QScrollArea;

namespace pennwick {

class PreferencesToggleRow;

// The kit's welcome in steps: one page per step of a short setup with the application's
// icon and title, a lead sentence, the step's number (or a check once done), progress
// dots, a card of the step's own, two privacy lines, and a footer with "Open at Login",
// up to three buttons and a note. The page asks its fixed window for the height it needs
// and, when the screen is too short for it, scrolls the step while the footer stays.
class WelcomeStepsLayout : public PreferencesChrome {
public:
    static constexpr int kWidth = 560;
    static constexpr int kContentWidth = 496;
    static constexpr int kSpacing = 32;
    // The chrome's margins above and below (48 + 32) and the gap between step and footer.
    static constexpr int kChromeMargins = kTopMargin + kMargin;

    // `card` (taken over) fills the step's card.
    WelcomeStepsLayout(CorvaloBrand brand, WelcomeStep step, QWidget* card, QWidget* parent = nullptr);

    // Shows another step in place; the window follows its height.
    void showStep(WelcomeStep step, QWidget* card);

    // Measured heights of the step area and the footer; 0 until measured.
    int stepHeight() const { return m_stepHeight; }
    int footerHeight() const { return m_footerHeight; }
    // What the page asks its window for: the step, the footer, the gap and the chrome's margins.
    static int neededHeight(int stepHeight, int footerHeight);

    QScrollArea* stepScroll() const { return m_scroll; }
    QWidget* stepArea() const { return m_stepArea; }
    QWidget* footer() const { return m_footer; }
    QWidget* card() const { return m_card; }
    StepBadge* badge() const { return m_badge; }
    StepDots* dots() const { return m_dots; }
    QLabel* stepLabel() const { return m_stepLabel; }
    PreferencesToggleRow* loginRow() const { return m_loginRow; }
    WelcomeButton* skipButton() const { return m_skip; }
    WelcomeButton* backButton() const { return m_back; }
    WelcomeButton* primaryButton() const { return m_primary; }
    QLabel* note() const { return m_note; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const WelcomeStep& step, QWidget* card);
    QWidget* buildStepArea(const WelcomeStep& step, QWidget* card);
    QWidget* buildFooter(const WelcomeStep& step);
    void dim(QLabel* label);
    void scheduleMeasure();
    void measure();

    QWidget* m_page;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_stepArea = nullptr;
    QWidget* m_footer = nullptr;
    QWidget* m_card = nullptr;
    StepBadge* m_badge = nullptr;
    StepDots* m_dots = nullptr;
    QLabel* m_stepLabel = nullptr;
    PreferencesToggleRow* m_loginRow = nullptr;
    WelcomeButton* m_skip = nullptr;
    WelcomeButton* m_back = nullptr;
    WelcomeButton* m_primary = nullptr;
    QLabel* m_note = nullptr;
    std::vector<QPointer<QLabel>> m_dimmed;
    int m_stepHeight = 0;
    int m_footerHeight = 0;
    int m_reported = 0;
    bool m_measurePending = false;
};

}  // namespace pennwick
