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
    int stepHeight() const { return stepHeight_; }
    int footerHeight() const { return footerHeight_; }
    // What the page asks its window for: the step, the footer, the gap and the chrome's margins.
    static int neededHeight(int stepHeight, int footerHeight);

    QScrollArea* stepScroll() const { return scroll_; }
    QWidget* stepArea() const { return stepArea_; }
    QWidget* footer() const { return footer_; }
    QWidget* card() const { return card_; }
    StepBadge* badge() const { return badge_; }
    StepDots* dots() const { return dots_; }
    QLabel* stepLabel() const { return stepLabel_; }
    PreferencesToggleRow* loginRow() const { return loginRow_; }
    WelcomeButton* skipButton() const { return skip_; }
    WelcomeButton* backButton() const { return back_; }
    WelcomeButton* primaryButton() const { return primary_; }
    QLabel* note() const { return note_; }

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

    QWidget* page_;
    QScrollArea* scroll_ = nullptr;
    QWidget* stepArea_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* card_ = nullptr;
    StepBadge* badge_ = nullptr;
    StepDots* dots_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    PreferencesToggleRow* loginRow_ = nullptr;
    WelcomeButton* skip_ = nullptr;
    WelcomeButton* back_ = nullptr;
    WelcomeButton* primary_ = nullptr;
    QLabel* note_ = nullptr;
    std::vector<QPointer<QLabel>> dimmed_;
    int stepHeight_ = 0;
    int footerHeight_ = 0;
    int reported_ = 0;
    bool measurePending_ = false;
};

}  // namespace pennwick
