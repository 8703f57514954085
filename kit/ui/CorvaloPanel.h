#pragma once

#include "kit/ui/BoolBinding.h"
#include "kit/ui/Brand.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PanelFooter.h"
#include "kit/ui/PanelHeader.h"
#include "kit/ui/PanelStatus.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/UpdateCardSlot.h"
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include <QColor>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QVBoxLayout;

namespace pennwick {

class LoginItem;
class SampleUpdateNotifier;
class UpdateCard;
class UpdateCardSlot;
class UpdateNotifier;

// The kit's ready-made panel for small utility applications: a header with the
// application's icon, name, status dot and on/off switch; the application's content; an
// update offer when one is known; and a footer with privacy lines, the version and
// round buttons. On this desktop it lives in a window of its own.
class CorvaloPanel : public QWidget {
public:
    static constexpr int kWidth = 368;
    static constexpr int kPadding = 16;
    static constexpr int kSpacing = 16;

    using Dot = std::variant<PanelStatus, QColor>;

    struct StatusOptions {
        std::function<void()> showPreferences;
        std::function<void(bool)> preferencesFocusChanged;
        std::optional<PanelFooterAction> footerAction;
        bool refreshLoginItemOnAppear = true;
        bool isSwitchEnabled = true;
    };

    // With a status: the brand's background and tint, and every footer button.
    CorvaloPanel(CorvaloBrand brand, const QString& status, PanelStatus state, BoolBinding isOn,
                 const QString& privacy, const QString& privacySymbol, std::function<void()> showGuide,
                 StatusOptions options, QWidget* content, QWidget* parent = nullptr);
    // With a colour of the caller's: no background or tint of its own and no preferences button.
    CorvaloPanel(CorvaloBrand brand, const QString& status, const QColor& dotColor, BoolBinding isOn,
                 const QString& privacy, const QString& privacySymbol, std::function<void()> showGuide,
                 std::optional<PanelFooterAction> footerAction, QWidget* content, QWidget* parent = nullptr);
    ~CorvaloPanel() override;

    const Dot& dot() const { return dot_; }
    bool drawsBrandChrome() const { return std::holds_alternative<PanelStatus>(dot_); }
    QColor dotColor() const;

    // The sample notifier when launched with "--snapshot-update", else the one set on
    // this widget or a parent (setUpdateNotifier), else none.
    UpdateNotifier* notifier() const;
    UpdateCard* updateCard() const;

    PanelHeader* header() const { return header_; }
    PanelFooter* footer() const { return footer_; }
    QWidget* content() const { return content_; }
    bool refreshesLoginItemOnAppear() const { return refreshLoginItemOnAppear_; }

    // The login item to refresh on appearing; the shared one unless a test gives another.
    void setLoginItem(LoginItem* item) { loginItem_ = item; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CorvaloPanel(CorvaloBrand brand, const QString& status, Dot dot, BoolBinding isOn, const QString& privacy,
                 const QString& privacySymbol, std::function<void()> showGuide, StatusOptions options,
                 QWidget* content, QWidget* parent);

    void applyScheme();
    void followNotifier();

    CorvaloBrand brand_;
    Dot dot_;
    bool refreshLoginItemOnAppear_;
    SampleUpdateNotifier* sampleUpdate_ = nullptr;
    LoginItem* loginItem_ = nullptr;
    QVBoxLayout* column_;
    PanelHeader* header_;
    QWidget* content_;
    UpdateCardSlot* updateSlot_;
    PanelFooter* footer_;
};

}  // namespace pennwick
