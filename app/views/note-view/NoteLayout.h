#pragma once

#include "app/views/note-view/BlockHeights.h"
#include "app/views/note-view/LineLook.h"
#include "app/views/note-view/NoteInsets.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pennwick {

class MarkdownStyler;
class PictureSource;

// Lays a note document out as the live editor shows it: each paragraph with its spacing,
// first-line and wrapped-line indents and room for a picture, drawn with code backgrounds,
// quote bars, task boxes and pictures. Paragraphs are laid out when first needed, those
// near the screen in slices while the user does nothing, the rest keep estimated heights
// until they come near, so that opening and typing cost what is on screen rather than
// what is in the note.
class NoteLayout : public QAbstractTextDocumentLayout {
public:
    // The styler may be none (no Markdown look) and must outlive the layout or be cleared.
    NoteLayout(QTextDocument* document, MarkdownStyler* styler);
    ~NoteLayout() override;

    // No view shows the document any more: from now on the layout lays nothing out and
    // follows no change, as a quiet one would, without the pass over every block that
    // putting in another layout makes (it frees each block's lines, which for a long note
    // that was read through takes a second). The text layouts go with the document.
    void retire();

    void setStyler(MarkdownStyler* styler);
    void setPictures(PictureSource* pictures) { pictures_ = pictures; }
    // Draws one check box; the default draws a plain rounded box.
    using BoxPainter = std::function<void(QPainter*, const QRectF& characters, bool isDone, bool isEnabled)>;
    void setBoxPainter(BoxPainter painter) { boxPainter_ = std::move(painter); }
    void setEditable(bool editable);
    void setInset(double inset);
    double inset() const { return inset_; }
    // The visible part of the document; pictures in it are held while it shows them.
    void setViewport(const QRectF& rect);
    // The page width a view leaves once its scroll bar shows (none or 0: the page itself).
    // Pictures are fitted to it, so that the bar their height brings never resizes them.
    void setNarrowestPage(std::function<double()> narrowest);
    // The note's own text, breaks as U+2029, from which heights are estimated without a walk
    // over the blocks; without it (and without a styler) the blocks are walked.
    void setNoteText(std::function<QStringView()> text) { noteText_ = std::move(text); }

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Width of the text between the insets.
    double containerWidth() const;
    // The widest a picture is shown.
    double pictureWidth() const { return pictureWidth_; }
    // Lays out every paragraph not laid out yet.
    void finishLayout();
    bool isComplete() const { return unlaid_ == 0; }

    // Geometry of one block, in document coordinates.
    struct Box {
        qsizetype location = 0;  // of the box's first unit in the document
        bool isDone = false;
        QRectF characters;
    };
    std::vector<Box> boxes(const QTextBlock& block) const;
    std::optional<QRectF> codeRect(const QTextBlock& block) const;
    std::vector<QRectF> quoteBars(const QTextBlock& block) const;
    std::optional<QRectF> pictureRect(const QTextBlock& block) const;
    // The task box under a point.
    std::optional<Box> boxAt(const QPointF& point) const;
    // The end of the line whose picture lies under a point.
    std::optional<qsizetype> pictureLineEndAt(const QPointF& point) const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Placed {
        QTextBlock block;
        double top = 0;
        const LineLook* look = nullptr;
    };
    Placed place(const QTextBlock& block) const;
    Placed placeAt(double y) const;
    void ensureLaidOut(const QTextBlock& block);
    const LineLook& lookOf(const QTextBlock& block);
    double layoutBlock(const QTextBlock& block, const LineLook& look);
    double estimate(const QTextBlock& block) const;
    double estimate(qsizetype characters) const;
    // Every block's estimated height, in order.
    std::vector<double> estimates() const;
    // Gives the heights their estimates: from the note's text, summed a run at a time
    // with each block's own asked for when first needed, else from the blocks.
    void estimateHeights();
    void measureFont();
    void resetAll();
    void widthChanged();
    void startReset();
    void ensureReset() const;
    std::pair<qsizetype, qsizetype> nearBlocks() const;
    void layoutChunk();
    // Lets go of the lines, shapes and looks of laid-out paragraphs far from the screen,
    // once there are many, keeping their heights.
    void forgetFar();
    void forget(const QTextBlock& block);
    void sizeMayHaveChanged();
    void sizeLater() const;
    double lastLineBottom(const QTextBlock& block) const;
    void drawBlock(QPainter* painter, const PaintContext& context, const Placed& placed);

    MarkdownStyler* styler_ = nullptr;
    PictureSource* pictures_ = nullptr;
    BoxPainter boxPainter_;
    BlockHeights heights_;
    std::vector<char> laid_;
    qsizetype unlaid_ = 0;
    // Far-away paragraphs still laid out beyond which forgetFar() lets them go.
    static constexpr qsizetype farLaidKept = 2000;
    double inset_ = NoteInsets::side;
    // Above the first line: less than the sides, the pane keeping the title's divider clear.
    double top_ = NoteInsets::top;
    double width_ = 0;
    double pictureWidth_ = 0;
    std::function<double()> narrowestPage_;
    std::function<QStringView()> noteText_;
    // While an edit's change reaches the heights, the blocks from shiftFrom_ on stand
    // shiftBy_ blocks further on in the document than the heights count them.
    qsizetype shiftFrom_ = 0;
    qsizetype shiftBy_ = 0;
    double reportedHeight_ = -1;
    QFont measuredFont_;
    double lineSpacing_ = 16;
    double charsPerLine_ = 80;
    bool editable_ = true;
    bool styling_ = false;
    bool resetPending_ = false;
    bool keepHeights_ = false;
    bool telling_ = false;
    bool sizeLater_ = false;
    bool drawing_ = false;
    bool drawn_ = false;
    bool retired_ = false;
    QTimer idle_;
    QRectF viewport_;
};

}  // namespace pennwick
