#pragma once

// A row of a panel's action list: a symbol in the brand's accent, a title with an
// optional badge, and a trailing view (usually the action's shortcut). With an action
// the main area is a full-width button that highlights under the pointer; a suggested
// row is tinted with the brand colour. A caller can ask where the parts are drawn.

#include "kit/ui/Brand.h"

#include <QAbstractButton>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace pennwick {

class SymbolView;

enum class PanelActionRowPart { action, icon, text, shortcut };

class PanelActionRow : public QWidget {
public:
    static constexpr double suggestedOpacity = 0.16;
    static constexpr double highlightOpacity = 0.08;
    static constexpr int kSpacing = 12;
    static constexpr int kPadding = 8;
    static constexpr int kMinimumHeight = 36;
    static constexpr int kTextSpacing = 4;
    static constexpr qreal kCornerRadius = 8;

    struct Options {
        bool isDisabled = false;
        // Set: decides the highlight instead of the pointer.
        std::optional<bool> hovered;
        bool isSuggested = false;
        std::optional<QString> badge;
        // For assistive technology.
        std::optional<QString> value;
        std::optional<QString> hint;
    };

    using Perform = std::function<void()>;
    using LayoutReport = std::function<void(PanelActionRowPart, const QRectF&)>;

    // Without `perform` the row is not a button. `trailing` (taken over) may be null.
    PanelActionRow(const QString& title, const QString& symbol, CorvaloBrand brand, Options options,
                   Perform perform, QWidget* trailing, QWidget* parent = nullptr);

    // Set before the row is shown: called with each part and its frame in the row's
    // coordinates whenever that frame changes.
    void setOnLayout(LayoutReport report);

    // The fill a button row shows; rows without an action show none.
    static QColor fill(bool highlighted, bool isSuggested, bool isDisabled, const QColor& brandColor,
                       ColorScheme scheme);
    bool isHighlighted() const;
    QColor currentFill() const;

    QAbstractButton* button() const { return button_; }
    QWidget* mainArea() const { return main_; }
    SymbolView* icon() const { return icon_; }
    QWidget* texts() const { return texts_; }
    QLabel* title() const { return title_; }
    QLabel* badge() const { return badge_; }
    QWidget* trailing() const { return trailing_; }

    QRectF partFrame(PanelActionRowPart part) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Button;

    void applyScheme();
    void reportChangedFrames();

    CorvaloBrand brand_;
    Options options_;
    QAbstractButton* button_ = nullptr;
    QWidget* main_;
    SymbolView* icon_;
    QWidget* texts_;
    QLabel* title_;
    QLabel* badge_ = nullptr;
    QWidget* trailing_;
    bool isHovered_ = false;
    LayoutReport report_;
    std::array<std::optional<QRectF>, 4> reported_;
};

} // namespace pennwick
