#pragma once

#include "app/models/organizer/OrganizeQuestion.h"

#include <QString>

#include <optional>

namespace pennwick {

// The words of the organize questions: the name sheet's title, button and starting name,
// and the titles of the trash and deletion dialogs. Names from disk are quoted as they are.
namespace QuestionTexts {

QString sheetTitle(const std::optional<OrganizeQuestion>& question);
QString sheetAction(const std::optional<OrganizeQuestion>& question);
QString initialName(const std::optional<OrganizeQuestion>& question);
// Empty unless the question is about trashing.
QString trashTitle(const std::optional<OrganizeQuestion>& question);
// Empty unless the question is about deleting for good or emptying the Trash.
QString deletionTitle(const std::optional<OrganizeQuestion>& question);
// "Empty Trash" for emptying, "Delete Immediately" otherwise.
QString deletionAction(const std::optional<OrganizeQuestion>& question);

QString trashAction();
QString trashMessage();
QString deletionMessage();

}  // namespace QuestionTexts

}  // namespace pennwick
