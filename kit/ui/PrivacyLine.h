#pragma once

// One short statement in the privacy green, with a symbol before it, telling the user
// that the product collects no data and, when it truly does not, that it does not use
// the internet.

#include "kit/ui/Brand.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace pennwick {

class SymbolView;

struct PrivacyWording {
    QString text; // the untranslated key
    QString symbol;
    friend bool operator==(const PrivacyWording&, const PrivacyWording&) = default;
};

// Whether the process can reach the network: true unless it runs in a Flatpak sandbox
// whose "[Context] shared" list lacks "network". `sandboxInfoPath` is where Flatpak
// describes the sandbox; a missing file means no sandbox. A file that exists but cannot
// be read counts as no network, so the line never claims less than is true.
bool networkCapabilityFromSandboxInfo(const QString& sandboxInfoPath);

// The answer for this process ("/.flatpak-info"), read once.
bool hasNetworkCapability();

// The wording a brand gets. The capability is asked only for an offline brand.
PrivacyWording privacyWording(const CorvaloBrand& brand, const std::function<bool()>& networkCapability);
PrivacyWording privacyWording(const CorvaloBrand& brand);

class PrivacyLine : public QWidget {
public:
    // Shows exactly this text (translated when the application has a translation) and symbol.
    PrivacyLine(const QString& text, const QString& symbol, QWidget* parent = nullptr);
    // Worded from the brand and this process's network capability.
    explicit PrivacyLine(const CorvaloBrand& brand, QWidget* parent = nullptr);

    QString text() const;
    QString symbolName() const;

    // Its ideal width holds the text on one line; a narrower place wraps it, and the
    // height for that width holds every line.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    SymbolView* symbol_;
    QLabel* label_;
};

} // namespace pennwick
