#pragma once
// The small borderless dialog in which the user types the AES-128 key of an
// encrypted wireless meter: 32 hexadecimal digits.

#include "platform/Form.h"

#include "mbus/UMeter_BusTexts.h"
#include "platform/FormBuild.h"

class TEdit;
class TFxButton;
class TLabel;
class TShape;

class TFInsertKeyWireless : public TForm {
public:
    explicit TFInsertKeyWireless(TComponent* AOwner);
    ~TFInsertKeyWireless() override;
    QString ClassName() const override { return QStringLiteral("TFInsertKeyWireless"); }

    void FormCreate(TObject* Sender);
    void Set_Lang();
    // Closes with OK for 32 upper-case hexadecimal digits; otherwise an
    // error box and the dialog stays open.
    void Btn_OKClick(TObject* Sender);
    // True when every character is 0..9 or A..F.
    static bool Check_Data(const QString& Key);

    TShape* Shape1 = nullptr;
    TLabel* L_InsKey = nullptr;
    TEdit* E_Key = nullptr;
    TFxButton* Btn_OK = nullptr;
    TFxButton* Btn_Cancel = nullptr;

private:
    // Its texts as they stood when it was made, also when its controls wait
    // for the first show.
    mbus_editor::TStart_Texts Start_Texts{2300, 2302};
};

// The one instance, made at start-up.
extern TFormVar<TFInsertKeyWireless> FInsertKeyWireless;
