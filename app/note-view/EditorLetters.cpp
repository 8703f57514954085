#include "app/note-view/EditorLetters.h"

#include "core/note-session/NoteMeasures.h"

#include <QFontDatabase>

namespace pennwick {

EditorLetters::EditorLetters(QFont body) : body_(std::move(body)), hidden_(body_)
{
    // 0.01 pt is the size at which a run's advance rounds to nothing while its characters
    // stay selectable.
    hidden_.setPointSizeF(0.01);
    hidden_.setItalic(false);
    hidden_.setStrikeOut(false);
}

const QFont& EditorLetters::letter(std::uint8_t traits)
{
    traits &= LetterTraits::all;
    if (made_[traits])
        return *made_[traits];
    QFont font = body_;
    const int level = traits & LetterTraits::headingMask;
    if (level >= 1 && level <= 6) {
        font.setPointSizeF(NoteMeasures::headingSize(level, body_.pointSizeF()));
        font.setWeight(QFont::Bold);
    }
    if (traits & LetterTraits::code) {
        const double size = font.pointSizeF();
        const bool bold = font.bold();
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace);
        font.setPointSizeF(size);
        font.setBold(bold);
    }
    if (traits & LetterTraits::strong)
        font.setWeight(QFont::Bold);
    // Where the face has no italic, fontconfig slants the upright one.
    if (traits & LetterTraits::emphasis)
        font.setItalic(true);
    made_[traits] = font;
    return *made_[traits];
}

}  // namespace pennwick
