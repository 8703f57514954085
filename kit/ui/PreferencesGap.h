#pragma once

#include <QWidget>

namespace pennwick {

// Empty space between two rows.
class PreferencesGap : public QWidget {
public:
    static constexpr int kHeight = 16;

    explicit PreferencesGap(QWidget* parent = nullptr);
};

}  // namespace pennwick
