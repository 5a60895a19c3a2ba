/*
 * Implements actions over QAction. A TBasicAction keeps the list of links that tie controls to it,
 * and each link adds or removes itself through SetAction. TCustomAction keeps its caption, checked
 * and enabled state in its own QAction. It pushes each change to the linked controls whose value
 * still matches the action's, then calls Change so every link can refresh. A group index places
 * actions of one TActionList into a shared QActionGroup that keeps at most one checked; the list
 * owns those groups and takes the actions out of them when it goes.
 */
#include "platform/ActnList.h"

#include <QAction>
#include <QActionGroup>

#include <algorithm>

#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/ImageList.h"

// ------------------------------------------------------------ TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

// Each SetAction(nullptr) erases that link from FClients, so every pass of the loop shrinks the
// list by one.
TBasicAction::~TBasicAction()
{
    // Linked controls forget the action.
    while (!FClients.empty())
        FClients.back()->SetAction(nullptr);
}

// OnExecute wins when set. Otherwise the action is offered to the active control and then to each
// parent up the chain, and the first that handles it ends the search. The result is false when
// none handles it or there is no Screen.
bool TBasicAction::Execute()
{
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    // The focused control, then the controls around it.
    TControl* target = Screen != nullptr ? Screen->ActiveControl() : nullptr;
    for (; target != nullptr; target = target->Parent())
        if (target->ExecuteAction(this))
            return true;
    return false;
}

void TBasicAction::Change()
{
    // A copy is iterated so that links changing FClients during the loop cannot invalidate it.
    const std::vector<TBasicActionLink*> clients = FClients;
    for (TBasicActionLink* link : clients)
        link->Change();
}

// ------------------------------------------------------------ TCustomAction

namespace {

// Each linked control's link that is a control's.
template <class F>
void ForControlLinks(const std::vector<TBasicActionLink*>& Clients, F&& Do)
{
    // A copy is iterated here too, and links that are not control links are skipped.
    const std::vector<TBasicActionLink*> copy = Clients;
    for (TBasicActionLink* link : copy)
        if (auto* c = dynamic_cast<TControlActionLink*>(link))
            Do(c);
}

} // namespace

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner), FAction(std::make_unique<QAction>())
{
    // Every action's QAction is checkable, so setChecked holds a value whether or not the action
    // is in a group.
    FAction->setCheckable(true);
    FAction->setChecked(false);
}

TCustomAction::~TCustomAction() = default;

QString TCustomAction::Caption() const { return FAction->text(); }

void TCustomAction::SetCaption(const QString& Value)
{
    // Links are tested before setText. IsCaptionLinked compares a control's caption with the
    // action's current caption, so only controls still showing the old caption take the new one.
    if (Value == Caption())
        return;
    ForControlLinks(Clients(), [&](TControlActionLink* l) {
        if (l->IsCaptionLinked())
            l->SetCaption(Value);
    });
    FAction->setText(Value);
    Change();
}

bool TCustomAction::Checked() const { return FAction->isChecked(); }

void TCustomAction::SetChecked(bool Value)
{
    if (Value == Checked())
        return;
    ForControlLinks(Clients(), [&](TControlActionLink* l) {
        if (l->IsCheckedLinked())
            l->SetChecked(Value);
    });
    // The group's QActionGroup unchecks the one checked before; its links
    // follow through their own setter.
    QAction* before = FAction->actionGroup() != nullptr ? FAction->actionGroup()->checkedAction() : nullptr;
    // before is read ahead of this call because setChecked makes the group change its checked
    // action.
    FAction->setChecked(Value);
    // The other action is found through the address JoinGroup stored as a property. Checking B
    // while A is checked unticks A's linked controls.
    if (Value && before != nullptr && before != FAction.get())
        if (auto* other = reinterpret_cast<TCustomAction*>(before->property("arvintoAction").value<quintptr>()); other != nullptr)
            ForControlLinks(other->Clients(), [](TControlActionLink* l) {
                if (l->IsCheckedLinked())
                    l->SetChecked(false);
            });
    Change();
}

void TCustomAction::SetGroupIndex(Integer Value)
{
    if (Value == FGroupIndex)
        return;
    ForControlLinks(Clients(), [&](TControlActionLink* l) {
        if (l->IsGroupIndexLinked())
            l->SetGroupIndex(Value);
    });
    FGroupIndex = Value;
    // JoinGroup picks the group from FGroupIndex, so it runs after the field changes. An index of
    // 0 or less leaves the action in no group.
    JoinGroup();
    Change();
}

bool TCustomAction::Enabled() const { return FAction->isEnabled(); }

void TCustomAction::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    ForControlLinks(Clients(), [&](TControlActionLink* l) {
        if (l->IsEnabledLinked())
            l->SetEnabled(Value);
    });
    FAction->setEnabled(Value);
    Change();
}

void TCustomAction::SetImageIndex(Integer Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    Change();
}

void TCustomAction::SetActionList(TActionList* Value)
{
    if (Value == FActionList)
        return;
    // Free notification moves to the new list, so Notification can clear the pointer if that list
    // is destroyed.
    if (FActionList != nullptr)
        FActionList->RemoveFreeNotification(this);
    FActionList = Value;
    if (FActionList != nullptr)
        FActionList->FreeNotification(this);
    // Rejoins so the action moves into the new list's group of the same index.
    JoinGroup();
    Change();
}

void TCustomAction::Notification(TComponent* AComponent, TOperation Operation)
{
    TBasicAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActionList) {
        FActionList = nullptr;
        // The list's groups go with it, so the action leaves its group at once.
        FAction->setActionGroup(nullptr);
    }
}

void TCustomAction::JoinGroup()
{
    // Stores this action's address on its QAction, so SetChecked can get from a group's checked
    // QAction back to its action.
    FAction->setProperty("arvintoAction", QVariant::fromValue(quintptr(this)));
    FAction->setActionGroup(FActionList != nullptr && FGroupIndex > 0 ? FActionList->Group(FGroupIndex) : nullptr);
}

// ------------------------------------------------------------ TActionList

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList()
{
    // The groups go before the actions that stand in them.
    for (auto& [index, group] : FGroups)
        for (QAction* a : group->actions())
            a->setActionGroup(nullptr);
}

void TActionList::SetImages(TCustomImageList* Value)
{
    FImages = Value;
}

QActionGroup* TActionList::Group(Integer Index)
{
    // operator[] makes an empty slot for a new index. The group is created on first use and kept
    // until the list goes.
    std::unique_ptr<QActionGroup>& g = FGroups[Index];
    if (!g) {
        g = std::make_unique<QActionGroup>(nullptr);
        // Unchecking the checked one leaves the group with none checked.
        g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return g.get();
}

// ------------------------------------------------------------ links

TBasicActionLink::~TBasicActionLink()
{
    SetAction(nullptr);
}

void TBasicActionLink::SetAction(TBasicAction* Value)
{
    // The link leaves the old action's FClients before joining the new one's, so it is listed
    // under one action at a time.
    if (Value == FAction)
        return;
    if (FAction != nullptr) {
        auto& c = FAction->FClients;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    FAction = Value;
    if (FAction != nullptr)
        FAction->FClients.push_back(this);
}

bool TBasicActionLink::Execute()
{
    // With no action linked the result is false.
    return FAction != nullptr && FAction->Execute();
}

bool TControlActionLink::IsCaptionLinked() const
{
    auto* a = dynamic_cast<TCustomAction*>(Action());
    // A control counts as linked only while its caption equals the action's, so a caption set by
    // hand stops later caption changes reaching it.
    return a != nullptr && FClient->Caption() == a->Caption();
}

bool TControlActionLink::IsEnabledLinked() const
{
    auto* a = dynamic_cast<TCustomAction*>(Action());
    // Enabled works the same way: a control disabled by hand while the action is enabled stops
    // following it.
    return a != nullptr && FClient->Enabled() == a->Enabled();
}

void TControlActionLink::SetCaption(const QString& Value)
{
    FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value)
{
    FClient->SetEnabled(Value);
}
