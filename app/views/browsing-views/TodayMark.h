#pragma once

#include "core/preferences/PreferenceValues.h"

#include <QWidget>

namespace pennwick {

// "Today" with the calendar symbol in the accent colour, in the title line of today's
// note. Assistive technologies see one element, "Today’s note".
class TodayMark final : public QWidget {
    Q_OBJECT

public:
    explicit TodayMark(TextSize size, QWidget* parent = nullptr);
};

}  // namespace pennwick
