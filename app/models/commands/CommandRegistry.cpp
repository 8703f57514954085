#include "app/models/commands/CommandRegistry.h"

#include "app/models/commands/CommandTable.h"

#include <QAction>
#include <QGuiApplication>

namespace pennwick {

namespace {

// Marks an action as its context's own for a command.
const char* const contextProperty = "pennwickCommand";

}  // namespace

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent)
{
    for (const CommandDeclaration& command : CommandTable::all()) {
        // An item nothing shows or reaches would only stand in the window's list of
        // actions, dead, for screen readers and the shortcut map to find.
        if (!command.windowItem)
            continue;
        auto* item = new QAction(command.title(), this);
        item->setShortcuts(command.keys);
        // The menus belong to the window, whatever widget has the focus in it.
        item->setShortcutContext(command.everyWindow ? Qt::ApplicationShortcut : Qt::WindowShortcut);
        item->setCheckable(command.checkable);
        const CommandId id = command.id;
        connect(item, &QAction::triggered, this, [this, id] { run(id); });
        items_[id] = item;
    }
    // Which context answers follows the focus.
    connect(qGuiApp, &QGuiApplication::focusObjectChanged, this, [this] { refresh(); });
    refresh();
}

CommandRegistry::~CommandRegistry()
{
    for (const QMetaObject::Connection& connection : watched_)
        disconnect(connection);
}

std::vector<QAction*> CommandRegistry::actions() const
{
    std::vector<QAction*> all;
    for (const auto& [id, item] : items_)
        all.push_back(item);
    return all;
}

void CommandRegistry::bind(CommandId id, const QObject* owner, Rule rule)
{
    rules_[id] = Binding{owner, std::move(rule)};
    refresh({id});
}

void CommandRegistry::bind(CommandId id, const QObject* owner, SubjectRule rule)
{
    subjectRules_[id] = SubjectBinding{owner, std::move(rule)};
    if (!items_.contains(id))
        return;
    bind(id, owner,
         Rule{[this, id] { run(id, windowSubject_ ? windowSubject_() : ItemSubject{}); },
              [this, id] { return enabled(id, windowSubject_ ? windowSubject_() : ItemSubject{}); }});
}

void CommandRegistry::setWindowSubject(std::function<ItemSubject()> subject)
{
    windowSubject_ = std::move(subject);
    refresh();
}

const CommandRegistry::SubjectRule* CommandRegistry::subjectRuleOf(CommandId id) const
{
    const auto found = subjectRules_.find(id);
    if (found == subjectRules_.end() || !found->second.owner)
        return nullptr;
    return &found->second.rule;
}

bool CommandRegistry::enabled(CommandId id, const ItemSubject& subject) const
{
    const SubjectRule* rule = subjectRuleOf(id);
    return rule && (!rule->enabled || rule->enabled(subject));
}

void CommandRegistry::run(CommandId id, const ItemSubject& subject)
{
    if (const SubjectRule* rule = subjectRuleOf(id); rule && rule->run && enabled(id, subject))
        rule->run(subject);
    refresh();
}

QAction* CommandRegistry::subjectAction(CommandId id)
{
    QAction*& action = subjectActions_[id];
    if (!action) {
        action = new QAction(CommandTable::of(id).title(), this);
        action->setEnabled(enabled(id, aimed_));
        connect(action, &QAction::triggered, this, [this, id] {
            // The rule is asked again: the folder may have changed since the menu opened.
            const ItemSubject subject = aimed_;
            run(id, subject);
        });
    }
    return action;
}

void CommandRegistry::aim(const ItemSubject& subject)
{
    aimed_ = subject;
    for (const auto& [id, action] : subjectActions_)
        action->setEnabled(enabled(id, aimed_));
}

QAction* CommandRegistry::contextAction(CommandId id, QObject* context)
{
    auto* action = new QAction(CommandTable::of(id).title(), context);
    action->setProperty(contextProperty, int(id));
    return action;
}

const CommandRegistry::Rule* CommandRegistry::ruleOf(CommandId id) const
{
    const auto found = rules_.find(id);
    if (found == rules_.end() || !found->second.owner)
        return nullptr;
    return &found->second.rule;
}

std::map<CommandId, QAction*> CommandRegistry::focusedContexts() const
{
    std::map<CommandId, QAction*> contexts;
    for (QObject* context = qGuiApp->focusObject(); context; context = context->parent()) {
        for (QAction* action : context->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
            const QVariant id = action->property(contextProperty);
            // The innermost context's action comes first and stays.
            if (id.isValid() && action->isEnabled())
                contexts.emplace(CommandId(id.toInt()), action);
        }
    }
    return contexts;
}

void CommandRegistry::run(CommandId id)
{
    const auto contexts = focusedContexts();
    if (const auto context = contexts.find(id); context != contexts.end()) {
        context->second->trigger();
    } else if (const Rule* rule = ruleOf(id); rule && rule->run && (!rule->enabled || rule->enabled())) {
        rule->run();
    }
    refresh({id});
}

void CommandRegistry::refresh()
{
    std::vector<CommandId> ids;
    for (const auto& [id, item] : items_)
        ids.push_back(id);
    refreshItems(ids);
    watchContexts();
    aim(aimed_);
}

void CommandRegistry::refresh(std::initializer_list<CommandId> ids) { refreshItems(ids); }

void CommandRegistry::refreshItems(const std::vector<CommandId>& ids)
{
    const auto contexts = focusedContexts();
    for (CommandId id : ids) {
        QAction* item = items_.at(id);
        const Rule* rule = ruleOf(id);
        const bool inContext = contexts.contains(id);
        item->setEnabled(inContext || (rule && (!rule->enabled || rule->enabled())));
        // The table's title is translated only when the item goes back to it: the window's
        // models refresh every item at each change of state, several times before the first
        // picture, and an item keeps the table's title for most of its life.
        if (!inContext && rule && rule->title) {
            item->setText(rule->title());
            ruleTitled_.insert(id);
        } else if (ruleTitled_.erase(id)) {
            item->setText(CommandTable::of(id).title());
        }
        if (item->isCheckable())
            item->setChecked(rule && rule->checked && rule->checked());
    }
}

void CommandRegistry::watchContexts()
{
    // A context that disables its action hands the item back to the window's rule, and
    // one that enables it again takes it over.
    for (const QMetaObject::Connection& connection : watched_)
        disconnect(connection);
    watched_.clear();
    for (QObject* context = qGuiApp->focusObject(); context; context = context->parent())
        for (QAction* action : context->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            if (action->property(contextProperty).isValid())
                watched_.push_back(connect(action, &QAction::enabledChanged, this, [this] { refresh(); }));
}

void CommandRegistry::mirror(CommandId id, QAction* button)
{
    QAction* item = items_.at(id);
    const auto follow = [item, button] {
        button->setEnabled(item->isEnabled());
        if (button->isCheckable())
            button->setChecked(item->isChecked());
    };
    connect(item, &QAction::changed, button, follow);
    connect(button, &QAction::triggered, this, [this, id] { run(id); });
    follow();
}

}  // namespace pennwick

#include "moc_CommandRegistry.cpp"
