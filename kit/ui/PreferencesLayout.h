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

    PreferencesHeader* header() const { return m_header; }
    QWidget* pageContent() const { return m_pageContent; }

private:
    PreferencesHeader* m_header;
    QWidget* m_pageContent;
};

} // namespace pennwick
