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
    void setOpenUrl(OpenUrl open) { openUrl_ = std::move(open); }

    const AvailableUpdate& update() const { return update_; }
    SymbolView* icon() const { return icon_; }
    QLabel* title() const { return title_; }
    QLabel* explanation() const { return explanation_; }
    QPushButton* downloadButton() const { return download_; }
    QPushButton* notNowButton() const { return notNow_; }

    static QColor iconColor(const CorvaloBrand& brand, ColorScheme scheme) { return brand.accent(scheme); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    CorvaloBrand brand_;
    AvailableUpdate update_;
    std::function<void()> setAside_;
    OpenUrl openUrl_;
    SymbolView* icon_;
    QLabel* title_;
    QLabel* explanation_;
    QPushButton* download_;
    QPushButton* notNow_;
};

} // namespace pennwick
