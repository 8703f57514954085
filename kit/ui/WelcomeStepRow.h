#pragma once

#include "kit/ui/Brand.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/WelcomeButton.h"
#include "kit/ui/WelcomeStep.h"
#include "kit/ui/WelcomeStepRows.h"

#include <QEvent>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace pennwick {

class SymbolView;

// One row of a welcome step's card, for one thing the user does in that step: a state
// symbol, an explanation, a button while it is not done and a word of success once it is.
class WelcomeStepRow : public QWidget {
public:
    static constexpr int kSpacing = 12;
    static constexpr int kVerticalPadding = 12;
    static constexpr int kSymbolColumn = 20;

    // `detail` (taken over) explains the row. The kit never changes the state: the caller
    // builds the row again when it has.
    WelcomeStepRow(WelcomeStepState state, const CorvaloBrand& brand, const std::optional<QString>& celebration,
                   std::optional<WelcomeStepsButton> action, QWidget* detail, QWidget* parent = nullptr);

    WelcomeStepState state() const { return state_; }
    SymbolView* symbol() const { return symbol_; }
    QLabel* celebration() const { return celebration_; }
    QWidget* detail() const { return detail_; }
    WelcomeButton* button() const { return button_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    WelcomeStepState state_;
    SymbolView* symbol_;
    QLabel* celebration_ = nullptr;
    QWidget* detail_;
    WelcomeButton* button_ = nullptr;
};

}  // namespace pennwick
