#pragma once

// The foot of a panel: the brand's privacy line and the application's own, the version
// line, and round buttons for preferences, an optional extra action, the getting-started
// guide and quitting.

#include "kit/ui/Brand.h"
#include "kit/ui/PanelFooterButton.h"

#include <QEvent>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace pennwick {

struct PanelFooterAction {
    QString symbol;
    QString title;
    // Shown in the version line, not on the button.
    std::optional<QString> badge;
    bool showsDot = false;
    std::function<void()> perform;

    PanelFooterAction performing(std::function<void()> action) const;
};

class PanelFooter : public QWidget {
public:
    static constexpr int kSpacing = 12;
    static constexpr int kPrivacySpacing = 4;
    static constexpr int kButtonSpacing = 8;

    PanelFooter(const CorvaloBrand& brand, const QString& privacy, const QString& privacySymbol,
                std::function<void()> showGuide, std::function<void()> showPreferences,
                std::function<void(bool)> preferencesFocusChanged, std::optional<PanelFooterAction> footerAction,
                QWidget* parent = nullptr);

    // The application's version, read once: "?" when it has none.
    static QString shortVersion();
    static QString shortVersionFrom(const QString& applicationVersion);
    // The texts of the version line, in order: the version, then "·" and the badge.
    static QStringList versionLineTexts(const QString& shortVersion, const std::optional<PanelFooterAction>& action);

    QWidget* versionLine() const { return versionLine_; }
    QString versionLineText() const;
    QList<PanelFooterButton*> buttons() const { return buttons_; }

    // How "Quit" ends the application; QCoreApplication::quit unless a test replaces it.
    void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyScheme();

    QWidget* versionLine_;
    QList<QLabel*> versionTexts_;
    QList<PanelFooterButton*> buttons_;
    PanelFooterButton* extra_ = nullptr;
    CorvaloBrand brand_;
    std::function<void()> quit_;
};

} // namespace pennwick
