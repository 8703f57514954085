#pragma once

#include "app/views/note-reader/PictureBlock.h"
#include "app/views/note-reader/ReaderComposer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>
#include <unordered_map>

namespace pennwick {

class AsyncTask;
class NoteImages;
class Project;
class ReaderColumn;

// The pictures of a reading column: those of the marks on screen, and a little below, in
// every placed part, decoded at the column's width bucket from the picture cache or through
// the project's folder, and shown in their parts' documents, or their placeholders when
// missing. It lives as long as the column, and follows its scrolling, its size and its
// parts as they come.
class ColumnPictures final : public QObject {
    Q_OBJECT
public:
    ColumnPictures(ReaderColumn* column, Project* project, std::shared_ptr<NoteImages> images);
    ~ColumnPictures() override;

    // How the picture of piece `id` shows in the column now.
    PictureBlock::Look look(const ReadingPiece::ID& id) const;

    // Loads and shows the pictures on screen that are not yet.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Load {
        std::optional<PictureBlock::Request> request;
        std::shared_ptr<AsyncTask> task;
        // What the decoding answered, and the picture when it gave one.
        PictureBlock::Look answer = PictureBlock::Look::pending;
        QImage decoded;
    };
    // What a part's document shows of a picture.
    struct Shown {
        PictureBlock::Look look = PictureBlock::Look::pending;
        qint64 picture = 0;
        QSizeF size;
    };

    void showPictures();
    // The widest a picture of part `index` is shown: the column's text width once the
    // scroll bar shows, never wider than the part was laid out.
    double width(std::size_t index) const;
    void show(std::size_t part, const ReaderMark& mark, const Load& load);
    void showDecoded(std::size_t part, const ReaderMark& mark, const QImage& image);
    void showPlaceholder(std::size_t part, const ReaderMark& mark, PictureBlock::Look look);
    void answered(const ReadingPiece::ID& id, const PictureBlock::Request& wanted, PictureBlock::Look answer,
                  const QImage& picture);

    QPointer<ReaderColumn> column_;
    QPointer<QWidget> viewport_;
    QPointer<Project> project_;
    std::shared_ptr<NoteImages> images_;
    std::unordered_map<ReadingPiece::ID, Load> loads_;
    // The column draws its parts' pictures by these, as long as their documents show them.
    std::shared_ptr<std::unordered_map<ReadingPiece::ID, Shown>> shown_;
    bool updating_ = false;
    bool again_ = false;
};

}  // namespace pennwick
