#pragma once

// The frame of the kit's settings pages: a fixed width with wide margins, the brand's
// gradient behind everything, the brand's accent in the palette, and focus rings that
// show only while the keyboard is in use in its window.

#include "kit/ui/Brand.h"
#include "kit/ui/KeyboardUseTracker.h"

#include <QWidget>

namespace pennwick {

class FocusRingOverlay;

class PreferencesChrome : public QWidget {
public:
    static constexpr int kTopMargin = 48; // 16 above the usual 32
    static constexpr int kMargin = 32;

    PreferencesChrome(CorvaloBrand brand, int width, QWidget* content, QWidget* parent = nullptr);
    ~PreferencesChrome() override;

    const CorvaloBrand& brand() const { return brand_; }
    QWidget* content() const { return content_; }

    bool keyboardUsed() const { return tracker_.keyboardUsed(); }
    bool isWatchingKeys() const { return tracker_.isWatching(); }

    // Where the focus ring is drawn now, in this widget's coordinates; empty when none shows.
    QRectF focusRingBounds() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyTint();
    void keyboardUseChanged();
    void followActivation();

    CorvaloBrand brand_;
    QWidget* content_;
    FocusRingOverlay* overlay_;
    KeyboardUseTracker tracker_;
    bool shown_ = false;
    bool active_ = false;
};

} // namespace pennwick
