#pragma once

#include "kit/ui/BoolBinding.h"

#include <QString>

#include <functional>
#include <optional>

namespace pennwick {

struct WelcomeStepsButton {
    QString title;
    bool isDisabled = false;
    std::function<void()> action;
};

// What one step shows; the caller builds a new one for every step.
struct WelcomeStep {
    QString title;
    QString lead;
    int step = 1;
    int stepCount = 1;
    std::optional<QString> stepLabel;
    QString stepTitle;
    bool isStepDone = false;
    QString privacy;
    QString privacySymbol;
    BoolBinding opensAtLogin;
    std::optional<WelcomeStepsButton> skip;
    std::optional<WelcomeStepsButton> back;
    WelcomeStepsButton primary;
    std::optional<QString> note;
};

}  // namespace pennwick
