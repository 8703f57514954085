#include "kit/updates/core/AppVersion.h"

namespace pennwick {

std::optional<AppVersion> AppVersion::parse(QStringView text)
{
    // Split by hand: every piece, empty ones included, must be a number, so "1." and
    // ".1" and "" all fail on their empty piece.
    QList<int> parts;
    qsizetype start = 0;
    while (true) {
        if (parts.size() == maxParts)
            return std::nullopt;
        qsizetype end = text.indexOf(u'.', start);
        if (end < 0)
            end = text.size();
        const QStringView piece = text.sliced(start, end - start);
        if (piece.isEmpty() || piece.size() > maxDigits)
            return std::nullopt;
        int value = 0;
        for (const QChar c : piece) {
            // Only ASCII digits: Arabic-Indic and other scripts' digits are refused.
            if (c.unicode() < u'0' || c.unicode() > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        parts.append(value);
        if (end == text.size())
            break;
        start = end + 1;
    }
    return AppVersion(std::move(parts), text.toString());
}

std::weak_ordering AppVersion::compare(const AppVersion& a, const AppVersion& b)
{
    const qsizetype n = std::max(a.parts_.size(), b.parts_.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = i < a.parts_.size() ? a.parts_[i] : 0;
        const int y = i < b.parts_.size() ? b.parts_[i] : 0;
        if (x != y)
            return x < y ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    return std::weak_ordering::equivalent;
}

}  // namespace pennwick
