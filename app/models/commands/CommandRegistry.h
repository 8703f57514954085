#pragma once

#include "app/models/commands/CommandId.h"
#include "app/models/commands/ItemSubject.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

class QAction;

namespace pennwick {

// The window's commands, each one item (an action with the table's text and keys) that
// the menus show and the keys reach. What an item runs and whether it is enabled come
// from the owners of its contexts:
// - a context is any object holding its own action for the command as a direct child
//   (contextAction()): while the focus is inside it and that action is enabled, the item
//   runs it; the innermost such context wins. The editor's text commands are these.
// - the window's rule (bind()) answers wherever no context does: the models' commands.
// An item with neither is disabled.
// The organize commands' rules take a subject: the notes or the folder a context menu is
// for, whose items (subjectAction()) the registry holds beside the window's, or the
// folder the window shows for the window's own items.
class CommandRegistry final : public QObject {
    Q_OBJECT
public:
    struct Rule {
        Rule(std::function<void()> run, std::function<bool()> enabled = {}, std::function<bool()> checked = {},
             std::function<QString()> title = {})
            : run(std::move(run)), enabled(std::move(enabled)), checked(std::move(checked)), title(std::move(title))
        {
        }
        std::function<void()> run;
        std::function<bool()> enabled;   // none: always
        std::function<bool()> checked;   // none: unchecked
        std::function<QString()> title;  // none: the table's
    };

    struct SubjectRule {
        std::function<void(const ItemSubject&)> run;
        std::function<bool(const ItemSubject&)> enabled;  // none: always
    };

    explicit CommandRegistry(QObject* parent = nullptr);
    ~CommandRegistry() override;

    // The item of a command the window holds one for (see CommandDeclaration::windowItem).
    QAction* action(CommandId id) const { return items_.at(id); }
    // Every item, for a window that has no menus to hold them.
    std::vector<QAction*> actions() const;

    // The window's rule for `id`, until `owner` goes.
    void bind(CommandId id, const QObject* owner, Rule rule);
    // The rule of a command over a subject, until `owner` goes. The window's item, where
    // the table gives one, follows it for the window's subject.
    void bind(CommandId id, const QObject* owner, SubjectRule rule);
    void setWindowSubject(std::function<ItemSubject()> subject);
    // The context menus' item of `id`, made once: it acts on the subject last aimed at.
    QAction* subjectAction(CommandId id);
    // Aims the context menus' items at a menu's subject and enables each by its rule.
    void aim(const ItemSubject& subject);
    bool enabled(CommandId id, const ItemSubject& subject) const;
    // Runs `id` on the subject when its rule allows it now.
    void run(CommandId id, const ItemSubject& subject);
    // A new action of `context` for `id`, titled by the table; `context` owns it.
    static QAction* contextAction(CommandId id, QObject* context);

    // Reads every item's enabling, check and title again, or only those of `ids`.
    void refresh();
    void refresh(std::initializer_list<CommandId> ids);
    // Runs `id` as its item would, when it is enabled.
    void run(CommandId id);
    // A button elsewhere (the toolbar's) that runs `id` and shows its enabling and check.
    void mirror(CommandId id, QAction* button);

private:
    struct Binding {
        QPointer<const QObject> owner;
        Rule rule{nullptr};
    };
    struct SubjectBinding {
        QPointer<const QObject> owner;
        SubjectRule rule;
    };
    const SubjectRule* subjectRuleOf(CommandId id) const;
    const Rule* ruleOf(CommandId id) const;
    std::map<CommandId, QAction*> focusedContexts() const;
    void refreshItems(const std::vector<CommandId>& ids);
    void watchContexts();

    std::map<CommandId, QAction*> items_;
    std::map<CommandId, Binding> rules_;
    std::map<CommandId, SubjectBinding> subjectRules_;
    std::map<CommandId, QAction*> subjectActions_;
    ItemSubject aimed_;
    std::function<ItemSubject()> windowSubject_;
    // The items showing their rule's title rather than the table's.
    std::set<CommandId> ruleTitled_;
    std::vector<QMetaObject::Connection> watched_;
};

}  // namespace pennwick
