#include "app/models/project-models/Search.h"

namespace pennwick {

Search::Search(QObject* parent) : QObject(parent) {}

void Search::setState(ProjectSearch state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    textMatches_.reset();
    emit stateChanged();
}

void Search::storeText(QString text)
{
    // Exactly the same units: the field shows what was typed, so any change is one.
    if (text == text_)
        return;
    text_ = std::move(text);
    emit textChanged();
}

void Search::setFocused(bool focused)
{
    if (focused == isFocused_)
        return;
    isFocused_ = focused;
    emit focusedChanged();
}

void Search::setText(QString text)
{
    storeText(text);
    state_.settingText(text);
    if (!state_.hits)
        textMatches_.reset();
    emit stateChanged();
}

void Search::recordOpenNote(SearchHits hits, const std::optional<OpenNoteText>& openNote,
                            std::shared_ptr<const SearchTextMatches> texts)
{
    // An answer to older words changes nothing.
    if (SearchWords::equal(hits.query.words(), state_.query.words()))
        textMatches_ = std::move(texts);
    // The hits are taken, not copied: a search of a large project finds tens of thousands.
    state_.receivingResults(hits.query.words(), std::move(hits.notes), openNote);
    emit stateChanged();
}

}  // namespace pennwick

#include "moc_Search.cpp"
