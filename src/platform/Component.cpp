#include "platform/Component.h"

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner != nullptr)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Tell everyone who asked that this component goes, in the order they
    // asked; each link is gone from both lists before its side hears (and
    // one a handler makes meanwhile is undone in turn).
    while (!FFreeNotifies.empty()) {
        TComponent* c = FFreeNotifies.front();
        FFreeNotifies.erase(FFreeNotifies.begin());
        EraseFromEnds(c->FFreeNotifies, this);
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

Integer TComponent::ComponentIndex() const
{
    if (FOwner == nullptr)
        return -1;
    const auto& list = FOwner->FComponents;
    auto it = FindFromEnds(list, this);
    return it == list.end() ? -1 : Integer(it - list.begin());
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // Names are ASCII identifiers, so names of other lengths never match.
    for (TComponent* c : FComponents)
        if (c->FName.size() == name.size() && c->FName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

static bool IsValidIdent(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        const bool ok = ch == u'_' || (ch.unicode() < 128 && ch.isLetter()) || (i > 0 && ch.unicode() < 128 && ch.isDigit());
        if (!ok)
            return false;
    }
    return true;
}

void TComponent::SetName(const QString& value)
{
    if (value == FName)
        return;
    if (!value.isEmpty() && !IsValidIdent(value))
        throw EComponentError(QStringLiteral("\"%1\" is not a valid component name").arg(value));
    if (FOwner != nullptr)
        FOwner->ValidateRename(this, FName, value);
    FName = value;
}

void TComponent::ValidateRename(TComponent* AComponent, const QString& CurName, const QString& NewName)
{
    if (NewName.isEmpty() || CurName.compare(NewName, Qt::CaseInsensitive) == 0)
        return;
    TComponent* other = FindComponent(NewName);
    if (other != nullptr && other != AComponent)
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(NewName));
}

void TComponent::SetDesigning(bool value)
{
    const TComponentState old = FComponentState;
    if (value)
        FComponentState |= csDesigning;
    else
        FComponentState &= Word(~csDesigning);
    if (FComponentState != old)
        DesigningChanged();
    for (TComponent* c : FComponents)
        c->SetDesigning(value);
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    AComponent->FOwner = nullptr;
    EraseFromEnds(FComponents, AComponent);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (AComponent == nullptr || AComponent->FOwner == this)
        return;
    if (AComponent->FOwner != nullptr)
        AComponent->FOwner->RemoveComponent(AComponent);
    ValidateRename(AComponent, QString(), AComponent->FName);
    Insert(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (AComponent == nullptr || AComponent->FOwner != this)
        return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::DestroyComponents()
{
    // Every one is going before the first goes: what one's destructor
    // reaches among the others finds it going (a form that waits for its
    // first show is then not made).
    for (TComponent* c : FComponents)
        c->Destroying();
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        Remove(c);
        delete c;
    }
}

void TComponent::Destroying()
{
    if (FComponentState & csDestroying)
        return;
    FComponentState |= csDestroying;
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // A removal is heard by the owner and by the components that asked with
    // FreeNotification, not passed on to everything the owner has: every
    // reference to another component is asked for, so a component freed
    // costs what points at it, not what its owner holds (freeing n pages of
    // a tab control, or the n controls of a form, is linear in n).
    if (Operation == opRemove && AComponent != nullptr)
        RemoveFreeNotification(AComponent);
}

// Whether the two are linked: a link stands in both lists or in neither, so
// the shorter one tells (a control and the menu it shares with thousands).
bool TComponent::NotifiesLinked(const TComponent* AComponent) const
{
    const auto& mine = FFreeNotifies;
    const auto& theirs = AComponent->FFreeNotifies;
    return mine.size() <= theirs.size() ? FindFromEnds(mine, AComponent) != mine.end()
                                        : FindFromEnds(theirs, this) != theirs.end();
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (AComponent == nullptr || AComponent == this || NotifiesLinked(AComponent))
        return;
    FFreeNotifies.push_back(AComponent);
    AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (AComponent == nullptr || !NotifiesLinked(AComponent))
        return;
    EraseFromEnds(FFreeNotifies, AComponent);
    EraseFromEnds(AComponent->FFreeNotifies, this);
}
