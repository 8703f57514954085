#pragma once

// A card that offers a newer version: a title naming it, how to install it, and
// "Download" and "Not now". It keeps no state: "Download" leaves it in place, and it
// goes away only when its owner stops showing it.

#include "kit/ui/Brand.h"
#include "kit/ui/update-notifier/AvailableUpdate.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace pennwick {

class SymbolView;

class UpdateCard : public QWidget {
public:
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 8;
    static constexpr qreal kCornerRadius = 16;

    using OpenUrl = std::function<void(const QUrl&)>;

    UpdateCard(CorvaloBrand brand, AvailableUpdate update, std::function<void()> setAside,
               QWidget* parent = nullptr);

    // How "Download" opens its link; the desktop's handler unless a test replaces it.
    void setOpenUrl(OpenUrl open) { m_openUrl = std::move(open); }

    const AvailableUpdate& update() const { return m_update; }
    SymbolView* icon() const { return m_icon; }
    QLabel* title() const { return m_title; }
    QLabel* explanation() const { return m_explanation; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* notNowButton() const { return m_notNow; }

    static QColor iconColor(const CorvaloBrand& brand, ColorScheme scheme) { return brand.accent(scheme); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    CorvaloBrand m_brand;
    AvailableUpdate m_update;
    std::function<void()> m_setAside;
    OpenUrl m_openUrl;
    SymbolView* m_icon;
    QLabel* m_title;
    QLabel* m_explanation;
    QPushButton* m_download;
    QPushButton* m_notNow;
};

} // namespace pennwick
