#pragma once
// Actions: a command with a caption, a checked state, a group, an enabled
// state and an image, that controls link to (the control's Action) and
// that runs when one of them is clicked. An action without an OnExecute
// handler is offered to the focused control and its parents
// (TControl::ExecuteAction), so that standard commands (TEditAction: select
// all, copy, cut, paste, delete) reach whatever has the focus. Each action
// stands on a QAction; actions of one TActionList with the same group index
// above 0 are checked one at a time (a QActionGroup).

#include <map>
#include <memory>
#include <vector>

#include "platform/Component.h"

class QAction;
class QActionGroup;
class TActionList;
class TBasicActionLink;
class TControl;
class TCustomImageList;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;
    QString ClassName() const override { return QStringLiteral("TBasicAction"); }

    // Runs the action: its OnExecute handler, else the focused control's
    // ExecuteAction; true when something handled it.
    virtual bool Execute();
    // Whether the action can act on Target by itself, and the acting.
    virtual bool HandlesTarget(TObject* Target) { return false; }
    virtual void ExecuteTarget(TObject* Target) {}

    TNotifyEvent OnExecute;

protected:
    // Tells every linked control that a property changed.
    void Change();
    const std::vector<TBasicActionLink*>& Clients() const { return FClients; }

private:
    friend class TBasicActionLink;
    std::vector<TBasicActionLink*> FClients;
};

class TCustomAction : public TBasicAction {
public:
    explicit TCustomAction(TComponent* AOwner);
    ~TCustomAction() override;
    QString ClassName() const override { return QStringLiteral("TCustomAction"); }

    QString Caption() const;
    void SetCaption(const QString& Value);
    bool Checked() const;
    // Checking an action of a group unchecks the others of its list's group.
    void SetChecked(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool Enabled() const;
    void SetEnabled(bool Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* Value);

    // The QAction the action stands on.
    QAction* Handle() const { return FAction.get(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void JoinGroup();
    std::unique_ptr<QAction> FAction;
    Integer FGroupIndex = 0;
    Integer FImageIndex = -1;
    TActionList* FActionList = nullptr;
};

class TAction : public TCustomAction {
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TAction"); }
};

// The standard edit commands, carried out by the control that has the focus.
enum TEditActionKind { eaSelectAll, eaCopy, eaCut, eaPaste, eaDelete };

class TEditAction : public TCustomAction {
public:
    TEditAction(TComponent* AOwner, TEditActionKind Kind) : TCustomAction(AOwner), FKind(Kind) {}
    QString ClassName() const override { return QStringLiteral("TEditAction"); }
    TEditActionKind Kind() const { return FKind; }

private:
    TEditActionKind FKind;
};

// The actions of a form, with the images they show.
class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner);
    ~TActionList() override;
    QString ClassName() const override { return QStringLiteral("TActionList"); }
    // Not owned: the image list outlives the action list.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

private:
    friend class TCustomAction;
    QActionGroup* Group(Integer Index);
    TCustomImageList* FImages = nullptr;
    std::map<Integer, std::unique_ptr<QActionGroup>> FGroups;
};

// What links a client to an action: it hears the action's changes and runs it.
class TBasicActionLink : public TObject {
public:
    TBasicActionLink() = default;
    ~TBasicActionLink() override;
    QString ClassName() const override { return QStringLiteral("TBasicActionLink"); }
    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    virtual bool Execute();
    // The action changed one of its properties.
    virtual void Change() {}

private:
    TBasicAction* FAction = nullptr;
};

// A control's link: which of the control's properties follow the action,
// and how the action sets them. The action's setters ask each link before
// they change a property (a property still showing the action's value
// follows it); the control's ActionChange runs when it is linked.
class TControlActionLink : public TBasicActionLink {
public:
    explicit TControlActionLink(TControl* Client) : FClient(Client) {}
    QString ClassName() const override { return QStringLiteral("TControlActionLink"); }
    // A property is linked while it still shows the action's value.
    virtual bool IsCaptionLinked() const;
    virtual bool IsCheckedLinked() const { return false; }
    virtual bool IsGroupIndexLinked() const { return false; }
    virtual bool IsEnabledLinked() const;
    virtual void SetCaption(const QString& Value);
    virtual void SetChecked(bool Value) {}
    virtual void SetGroupIndex(Integer Value) {}
    virtual void SetEnabled(bool Value);

protected:
    TControl* FClient;
};
