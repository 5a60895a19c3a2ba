#pragma once
// The about box: fixed product information in English (it follows no
// language change) and links to the maker's home page.

#include "platform/Form.h"
#include "platform/FormBuild.h"

class TFxButton;
class TImage;
class TLabel;

class TFAbout : public TForm {
public:
    explicit TFAbout(TComponent* AOwner);
    ~TFAbout() override;
    QString ClassName() const override { return QStringLiteral("TFAbout"); }

    TImage* Image2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label4 = nullptr;
    TFxButton* FxButton1 = nullptr;

    // Puts the code, version and manual texts in place and sizes the box.
    void FormShow(TObject* Sender);
    // Opens the maker's home page (the logo's click too).
    void Label4Click(TObject* Sender);

private:
    // The box's controls, made when it is first shown.
    void Make_Controls();
};

extern TFormVar<TFAbout> FAbout;
