#pragma once

// Gallery pages for the kit's welcome screens: the single page and a three-step walk.

class QWidget;

namespace pennwick::gallery {

QWidget* welcomePage();
// The walk starting at `step` (1 to 3); its buttons move between the steps.
QWidget* welcomeSteps(int step);
// The second step in a window too short for it: the step scrolls, the footer stays.
QWidget* welcomeStepsShort();

} // namespace pennwick::gallery
