/*
 * Finds the drawing function for a symbol name and runs it on a fresh canvas. Fixed names come
 * from a table, and a name that is not in it is tried as a circled number. The check for a name
 * and the drawing go through the same two lookups, so they agree on which names exist.
 */
#include "kit/ui/symbols/Symbols.h"

#include "kit/ui/symbols/SymbolDrawings.h"

#include <algorithm>
#include <array>

namespace pennwick {

namespace {
using Draw = void (*)(SymbolCanvas&);

struct Entry {
    // Views a string literal, which lives as long as the program, so the table owns no text.
    QStringView name;
    Draw draw;
};

// The lookup goes through the entries one by one and does not rely on their sorting, but the list
// of names is handed out in this order.
constexpr std::array kSymbols{
    Entry{u"arrow.down.circle", symbols::arrowDownCircle},
    Entry{u"arrow.up.arrow.down", symbols::arrowUpArrowDown},
    Entry{u"arrow.up.forward.app", symbols::arrowUpForwardApp},
    Entry{u"book", symbols::book},
    Entry{u"calendar", symbols::calendar},
    Entry{u"character.cursor.ibeam", symbols::characterCursorIbeam},
    Entry{u"checkmark", symbols::checkmark},
    Entry{u"checkmark.circle", symbols::checkmarkCircle},
    Entry{u"checkmark.circle.fill", symbols::checkmarkCircleFill},
    Entry{u"circle", symbols::circle},
    Entry{u"clock", symbols::clock},
    Entry{u"doc.on.doc", symbols::docOnDoc},
    Entry{u"doc.questionmark", symbols::docQuestionmark},
    Entry{u"doc.text", symbols::docText},
    Entry{u"exclamationmark.circle", symbols::exclamationmarkCircle},
    Entry{u"exclamationmark.triangle", symbols::exclamationmarkTriangle},
    Entry{u"folder", symbols::folder},
    Entry{u"folder.badge.questionmark", symbols::folderBadgeQuestionmark},
    Entry{u"gearshape", symbols::gearshape},
    Entry{u"hand.raised", symbols::handRaised},
    Entry{u"icloud", symbols::icloud},
    Entry{u"icloud.and.arrow.down", symbols::icloudAndArrowDown},
    Entry{u"info.circle", symbols::infoCircle},
    Entry{u"list.bullet", symbols::listBullet},
    Entry{u"lock", symbols::lock},
    Entry{u"network.slash", symbols::networkSlash},
    Entry{u"pencil", symbols::pencil},
    Entry{u"photo", symbols::photo},
    Entry{u"power", symbols::power},
    Entry{u"questionmark.circle", symbols::questionmarkCircle},
    Entry{u"square.and.pencil", symbols::squareAndPencil},
    Entry{u"square.grid.2x2", symbols::squareGrid2x2},
    Entry{u"trash", symbols::trash},
    Entry{u"tray.full", symbols::trayFull},
};

Draw findFixed(QStringView name)
{
    const auto it = std::find_if(kSymbols.begin(), kSymbols.end(), [&](const Entry& e) { return e.name == name; });
    return it == kSymbols.end() ? nullptr : it->draw;
}

// "N.circle" for a number written in plain decimal; the disc holds up to three digits.
std::optional<int> circledNumber(QStringView name)
{
    constexpr QStringView suffix = u".circle";
    if (!name.endsWith(suffix))
        return std::nullopt;
    // "3.circle" leaves "3" and ".circle" leaves nothing, while plain "circle" has no such suffix
    // and was turned away above.
    const QStringView digits = name.chopped(suffix.size());
    // Accepts 0 to 999 in one spelling each: "0.circle" passes, "07.circle" and "1000.circle" do
    // not.
    if (digits.isEmpty() || digits.size() > 3 || (digits.size() > 1 && digits.front() == u'0'))
        return std::nullopt;
    // Comparing with the plain digits also refuses signs, spaces and the digits of other scripts,
    // so the conversion below cannot fail.
    for (QChar ch : digits)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    return digits.toInt();
}
} // namespace

bool hasSymbol(QStringView name)
{
    return findFixed(name) != nullptr || circledNumber(name).has_value();
}

QStringList symbolNames()
{
    QStringList names;
    for (const Entry& e : kSymbols)
        names << e.name.toString();
    return names;
}

QPainterPath drawnSymbolPath(QStringView name)
{
    SymbolCanvas canvas;
    // The second test asks whether a number was found, not whether it is nonzero, so "0.circle" is
    // drawn too.
    if (Draw draw = findFixed(name))
        draw(canvas);
    else if (auto number = circledNumber(name))
        symbols::numberCircle(canvas, *number);
    return canvas.result();
}

} // namespace pennwick
