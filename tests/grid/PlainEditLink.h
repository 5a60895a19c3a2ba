#pragma once
// An application's own cell editor for the edCustom kind: a plain edit in
// the cell, wired to the link's key and exit handlers.

#include "grid/editors/EditLink.h"
#include "platform/StdControls.h"

class TPlainEditLink : public TEditLink {
public:
    explicit TPlainEditLink(TComponent* AOwner) : TEditLink(AOwner) {}
    TWinControl* GetEditControl() override { return FEdit; }
    void CreateEditor(TWinControl* AParent) override
    {
        if (FEdit == nullptr) {
            FEdit = new TEdit(AParent);
            FEdit->OnKeyDown = [this](TObject* S, Word& Key, TShiftState Shift) { EditKeyDown(S, Key, Shift); };
            FEdit->OnExit = [this](TObject* S) { EditExit(S); };
        }
        FEdit->SetParent(AParent);
    }
    QString GetEditorValue() override { return FEdit->Text(); }
    void SetEditorValue(const QString& S) override { FEdit->SetText(S); }
    TEdit* FEdit = nullptr;
};
