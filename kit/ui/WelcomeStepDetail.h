#pragma once

#include "kit/ui/WelcomeStepRow.h"

#include <QWidget>

#include <vector>

namespace pennwick {

// Starts where a row's text starts: past the symbol column and the row's spacing.
class WelcomeStepDetail : public QWidget {
public:
    static constexpr int kIndent = WelcomeStepRow::kSymbolColumn + WelcomeStepRow::kSpacing;
    static constexpr int kBottomPadding = 12;

    // The views are taken over and stacked `spacing` apart.
    WelcomeStepDetail(int spacing, const std::vector<QWidget*>& content, QWidget* parent = nullptr);
};

}  // namespace pennwick
