/*
 * Chooses a privacy statement and shows it. privacyWording weighs the brand's connection against
 * the network capability read from the sandbox description, and returns an untranslated key with a
 * symbol name. PrivacyLine translates the key, and colours symbol and text alike, again after each
 * palette or font change. The no-internet wording needs both an offline brand and a missing
 * capability.
 */
#include "kit/ui/PrivacyLine.h"

#include "kit/ui/Metrics.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace pennwick {

namespace {
const char* const kNoData = QT_TRANSLATE_NOOP("Kit", "No data collected");
const char* const kNoInternet = QT_TRANSLATE_NOOP("Kit", "No internet, no data collected");
// At most 1 << 20 = 1,048,576 bytes are read; a "shared" entry beyond that would not be found.
constexpr qint64 kSandboxInfoLimit = 1 << 20;
} // namespace

bool networkCapabilityFromSandboxInfo(const QString& sandboxInfoPath)
{
    QFileInfo info(sandboxInfoPath);
    // exists() follows links, so a dangling link reports false. The isSymLink() test sends it on
    // to open(), which fails and yields false rather than "no sandbox".
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(sandboxInfoPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.read(kSandboxInfoLimit);
    bool inContext = false;
    for (QByteArray line : content.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inContext = line == "[Context]";
            continue;
        }
        if (!inContext)
            continue;
        // For "shared=network;ipc;" the key is "shared" and the items are "network", "ipc" and an
        // empty one, so the answer is true.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).trimmed() != "shared")
            continue;
        for (const QByteArray& item : line.mid(eq + 1).split(';'))
            if (item.trimmed() == "network")
                return true;
        // The first "shared" entry of the context group decides; the lines after it are not read.
        return false;
    }
    return false;
}

bool hasNetworkCapability()
{
    static const bool answer = networkCapabilityFromSandboxInfo(QStringLiteral("/.flatpak-info"));
    return answer;
}

PrivacyWording privacyWording(const CorvaloBrand& brand, const std::function<bool()>& networkCapability)
{
    const PrivacyWording noData{QString::fromLatin1(kNoData), QStringLiteral("hand.raised")};
    if (brand.connection == CorvaloBrand::Connection::online)
        return noData;
    if (networkCapability())
        return noData;
    return {QString::fromLatin1(kNoInternet), QStringLiteral("network.slash")};
}

PrivacyWording privacyWording(const CorvaloBrand& brand)
{
    return privacyWording(brand, hasNetworkCapability);
}

// The translation context "Kit" must match the one the wordings are marked with above; a text
// without a translation comes back unchanged.
PrivacyLine::PrivacyLine(const QString& text, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , symbol_(new SymbolView(symbol, this))
    , label_(wrappingLabel(QCoreApplication::translate("Kit", text.toUtf8().constData()), this))
{
    setAccessibleName(label_->text());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(CorvaloMetrics::privacySpacing));
    row->addWidget(symbol_, 0, Qt::AlignTop);
    row->addWidget(label_, 1, Qt::AlignTop);
    applyColors();
}

PrivacyLine::PrivacyLine(const CorvaloBrand& brand, QWidget* parent)
    : PrivacyLine(privacyWording(brand).text, privacyWording(brand).symbol, parent)
{
}

QSize PrivacyLine::sizeHint() const
{
    // A wrapping label offers a narrower, two-line size for short texts; a layout that
    // centres the line at that width but gives it the height of one line cuts it off.
    const QMargins labelMargins = label_->contentsMargins();
    const int oneLine = label_->fontMetrics().horizontalAdvance(label_->text()) + 2 * label_->margin()
        + labelMargins.left() + labelMargins.right() + 1;
    // Swaps the label's own hint for its one-line width and keeps the rest of the row. With a row
    // hint of 118, a label hint of 90 and oneLine at 151, the width is 118 - 90 + 151 = 179.
    const int width = QWidget::sizeHint().width() - label_->sizeHint().width() + oneLine;
    return {width, heightForWidth(width)};
}

QString PrivacyLine::text() const
{
    return label_->text();
}

QString PrivacyLine::symbolName() const
{
    return symbol_->symbolName();
}

void PrivacyLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyColors();
    QWidget::changeEvent(event);
}

void PrivacyLine::applyColors()
{
    const QColor green = PrivacyGreen::color(colorScheme(this));
    symbol_->setColor(green);
    QPalette labelPalette = label_->palette();
    labelPalette.setColor(QPalette::WindowText, green);
    label_->setPalette(labelPalette);
    symbol_->fitToFirstLine(label_->font());
}

} // namespace pennwick
