#pragma once

// A single-column settings page 560 points wide: the application's icon and the page
// title above the content, inside the preferences chrome.

#include "kit/ui/PreferencesChrome.h"
#include "kit/ui/PreferencesHeader.h"

#include <QString>

namespace pennwick {

class PreferencesLayout : public PreferencesChrome {
public:
    static constexpr int kWidth = 560;
    static constexpr int kContentWidth = 496;
    static constexpr int kSpacing = 32;

    PreferencesLayout(CorvaloBrand brand, const QString& title, QWidget* content, QWidget* parent = nullptr);

    PreferencesHeader* header() const { return header_; }
    QWidget* pageContent() const { return pageContent_; }

private:
    PreferencesHeader* header_;
    QWidget* pageContent_;
};

} // namespace pennwick
