#pragma once

// What fills a welcome step's card: one row per thing the user does in that step, with a
// state symbol, an explanation, a button while it is not done and a word of success once
// it is; and an indented block of further explanation that lines up under a row's text.

#include "kit/ui/Brand.h"
#include "kit/ui/WelcomeSteps.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace pennwick {

class SymbolView;

enum class WelcomeStepState { todo, done, attention };

QString welcomeStepSymbol(WelcomeStepState state);
QColor welcomeStepColor(WelcomeStepState state, ColorScheme scheme);

class WelcomeStepRow : public QWidget {
public:
    static constexpr int kSpacing = 12;
    static constexpr int kVerticalPadding = 12;
    static constexpr int kSymbolColumn = 20;

    // `detail` (taken over) explains the row. The kit never changes the state: the caller
    // builds the row again when it has.
    WelcomeStepRow(WelcomeStepState state, const CorvaloBrand& brand, const std::optional<QString>& celebration,
                   std::optional<WelcomeStepsButton> action, QWidget* detail, QWidget* parent = nullptr);

    WelcomeStepState state() const { return m_state; }
    SymbolView* symbol() const { return m_symbol; }
    QLabel* celebration() const { return m_celebration; }
    QWidget* detail() const { return m_detail; }
    WelcomeButton* button() const { return m_button; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    WelcomeStepState m_state;
    SymbolView* m_symbol;
    QLabel* m_celebration = nullptr;
    QWidget* m_detail;
    WelcomeButton* m_button = nullptr;
};

// Starts where a row's text starts: past the symbol column and the row's spacing.
class WelcomeStepDetail : public QWidget {
public:
    static constexpr int kIndent = WelcomeStepRow::kSymbolColumn + WelcomeStepRow::kSpacing;
    static constexpr int kBottomPadding = 12;

    // The views are taken over and stacked `spacing` apart.
    WelcomeStepDetail(int spacing, const std::vector<QWidget*>& content, QWidget* parent = nullptr);
};

} // namespace pennwick
