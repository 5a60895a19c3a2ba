#pragma once
// The dialog that names the PROFINET GSDML file after the GSDML convention:
// a fixed prefix, a part the user types, and the program's start date.

#include "shell/DialogFrame.h"

#include <QDate>
#include "platform/FormBuild.h"

class TEdit;

class TFProfinetFileName : public TStepDialog {
public:
    explicit TFProfinetFileName(TComponent* AOwner);
    ~TFProfinetFileName() override;
    QString ClassName() const override { return QStringLiteral("TFProfinetFileName"); }

    TLabel* L_Select_Name = nullptr;
    TLabel* L_FixPart_1 = nullptr;
    TLabel* L_XML_Fix1 = nullptr;
    TLabel* L_UsedPart = nullptr;
    TEdit* E_XML_User = nullptr;
    TLabel* L_FixPart_2 = nullptr;
    TLabel* L_XML_Fix2 = nullptr;

    // The composed file name, set by OK.
    QString Name_File_XML;

    void FormCreate(TObject* Sender);
    // Composes Name_File_XML and closes the dialog with result 1.
    void Btn_OK_Click(TObject* Sender);
    void Set_Lang();

private:
    // The day the dialog was made, the program's start: the date part of
    // the name, also when the controls wait for the first show.
    QDate Start_Date;
};

extern TFormVar<TFProfinetFileName> FProfinetFileName;
