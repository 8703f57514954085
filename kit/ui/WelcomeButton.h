#pragma once

#include "kit/ui/Brand.h"
#include "kit/ui/CapsuleButton.h"
#include "kit/ui/WelcomeStep.h"

namespace pennwick {

// A footer or row button: prominent (the brand's colour, half as strong while disabled)
// or plain (bordered).
class WelcomeButton : public CapsuleButton {
public:
    static constexpr int kMinimumLabelHeight = 25;

    WelcomeButton(WelcomeStepsButton button, const CorvaloBrand& brand, bool prominent, QWidget* parent = nullptr);
};

}  // namespace pennwick
