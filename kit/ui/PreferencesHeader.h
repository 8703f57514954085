#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace pennwick {

// The application's icon beside the page title, at least as tall as the icon.
class PreferencesHeader : public QWidget {
public:
    static constexpr int kMinimumHeight = 48;

    PreferencesHeader(const QString& title, bool showsIcon, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }

private:
    QLabel* title_;
};

}  // namespace pennwick
