// The OPC UA server dialog as a user works it: add mode starting over,
// modify mode keeping what the caller put in, the fields arranged by the
// authorization, the policy locked by security mode "None", and the checks
// of OK.
#include "plant/UOPC_UA_Add_Server.h"

#include "DescriptionFileTest.h"
#include "OkButton.h"
#include "Screenshot.h"

#include "controls/FxButton.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"

namespace {

// TDescriptionDialogTest gives dialog, the TFOPC_UA_Add_Server under test, and WhileShown, which
// runs a body while the dialog is shown and returns its modal result.
class OPCUAAddServerTest : public TDescriptionDialogTest<TFOPC_UA_Add_Server> {
protected:
    // Picks an entry of a list with the arrow keys, as a user does.
    static void Pick(TComboBox* list, Integer item)
    {
        // Pick makes at most ten arrow presses, each toward the wanted index. The assertion then
        // stops the test if the list never got there, for instance for an index past its end.
        for (Integer guard = 0; list->ItemIndex() != item && guard < 10; ++guard)
            TestInput::PressKey(list, list->ItemIndex() < item ? VK_DOWN : VK_UP);
        ASSERT_EQ(list->ItemIndex(), item);
    }
    static void Type(TWinControl* edit, const QString& text)
    {
        // Clearing first makes the typed text replace the old text instead of adding to it.
        edit->SetText(QString());
        TestInput::TypeText(edit, text);
    }
    // Tops of the user name, certificate, security type, policy and
    // mnemonic rows, each -1 while hidden, and the client height.
    QList<Integer> Layout() const
    {
        // Hidden controls give -1, so comparing layouts checks both place and visibility.
        auto top = [](TControl* c) { return c->Visible() ? c->Top() : -1; };
        return {top(dialog->E_User),     top(dialog->E_Pass),        top(dialog->RE_Certificate),
                top(dialog->RE_Priv_Key), top(dialog->CB_Sec_Type),  top(dialog->CB_Sec_Policy),
                top(dialog->E_Mnemonic), dialog->ClientHeight()};
    }
    void Screenshot(const char* name)
    {
        // An empty path from SaveScreenshot means nothing was saved.
        EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(dialog), QString::fromLatin1(name)).isEmpty());
    }
};

TEST_F(OPCUAAddServerTest, AddModeStartsOverAndTheAuthorizationArrangesTheFields)
{
    // What a previous showing left behind.
    dialog->CB_OPC_UA_Server_Enable->SetChecked(false);
    dialog->E_Server_Add->SetText("opc.tcp://old");
    dialog->E_User->SetText("old user");
    dialog->RE_Priv_Key->SetText("old key");
    dialog->CB_Auth->SetItemIndex(2);
    dialog->CB_Sec_Type->SetItemIndex(1);
    dialog->CB_Sec_Policy->SetItemIndex(3);
    // FormType 1 is the add mode, as the caption below shows.
    dialog->FormType = 1;
    // Showing in add mode resets every value left above: the check box is set, the texts are
    // empty, each list is on its first item and the policy is locked.
    EXPECT_EQ(WhileShown([&] {
                  EXPECT_EQ(dialog->Caption(), "Add OPC UA Server");
                  EXPECT_EQ(dialog->L_SW_Desc->Caption(), "Add OPC UA Server");
                  EXPECT_EQ(dialog->ClientWidth(), 407);
                  EXPECT_TRUE(dialog->CB_OPC_UA_Server_Enable->Checked());
                  for (TCustomEdit* e : {static_cast<TCustomEdit*>(dialog->E_Server_Add), static_cast<TCustomEdit*>(dialog->E_User),
                                         static_cast<TCustomEdit*>(dialog->RE_Priv_Key)})
                      EXPECT_EQ(e->Text(), "");
                  EXPECT_EQ(dialog->CB_Auth->Text(), "Anonymous");
                  EXPECT_EQ(dialog->CB_Sec_Type->Text(), "None");
                  EXPECT_EQ(dialog->CB_Sec_Policy->Text(), "None");
                  EXPECT_FALSE(dialog->CB_Sec_Policy->Enabled());
                  EXPECT_EQ(dialog->E_Server_Add->Top(), 104);
                  EXPECT_EQ(dialog->CB_OPC_UA_Server_Enable->Top(), 75);
                  EXPECT_EQ(dialog->L_Sec_Type->Top(), 171);
                  // Anonymous hides user, password, certificate and key; security type sits at 168
                  // and the client height is 308.
                  EXPECT_EQ(Layout(), (QList<Integer>{-1, -1, -1, -1, 168, 200, 232, 308}));
                  Screenshot("TFOPC_UA_Add_Server-add");

                  Pick(dialog->CB_Auth, 2);
                  // Certificate shows the two large text boxes. They push the rows below down 200
                  // pixels, to a client height of 508.
                  EXPECT_EQ(Layout(), (QList<Integer>{-1, -1, 168, 268, 368, 400, 432, 508}));
                  EXPECT_EQ(dialog->RE_Certificate->Height(), 89);
                  Type(dialog->RE_Certificate, "-----BEGIN CERTIFICATE-----");
                  Screenshot("TFOPC_UA_Add_Server-certificate");
                  Pick(dialog->CB_Auth, 1);
                  // User name puts the user at 168 and the password at 200, rows 32 pixels apart,
                  // and adds 64 pixels for a height of 372.
                  EXPECT_EQ(Layout(), (QList<Integer>{168, 200, -1, -1, 232, 264, 296, 372}));
                  Screenshot("TFOPC_UA_Add_Server-user");
                  Pick(dialog->CB_Auth, 0);
                  // Anonymous again gives back the first layout exactly.
                  EXPECT_EQ(Layout(), (QList<Integer>{-1, -1, -1, -1, 168, 200, 232, 308}));

                  // A mode other than "None" frees the policy; "None" again
                  // resets and locks it.
                  Pick(dialog->CB_Sec_Type, 1);
                  EXPECT_TRUE(dialog->CB_Sec_Policy->Enabled());
                  // A policy picked under one mode other than "None" stays when the mode changes
                  // to another such mode.
                  Pick(dialog->CB_Sec_Policy, 4);
                  Pick(dialog->CB_Sec_Type, 2);
                  EXPECT_EQ(dialog->CB_Sec_Policy->ItemIndex(), 4);
                  Pick(dialog->CB_Sec_Type, 0);
                  EXPECT_EQ(dialog->CB_Sec_Policy->ItemIndex(), 0);
                  EXPECT_FALSE(dialog->CB_Sec_Policy->Enabled());

                  Type(dialog->E_Server_Add, "opc.tcp://plant:4840");
                  // OK passes on the address alone, because Anonymous needs no other field.
                  OK_Passes(dialog, dialog->Btn_OK);
              }),
              mrOk);
    // The hidden fields keep what they hold.
    EXPECT_EQ(dialog->RE_Certificate->Text(), "-----BEGIN CERTIFICATE-----");
}

TEST_F(OPCUAAddServerTest, OKChecksTheFieldsTheAuthorizationNeeds)
{
    // text is the number of the expected language text, or 0 when OK passes.
    const struct {
        const char* what;
        Integer auth;
        const char *address, *user, *password, *certificate, *key;
        Integer text;  // 0: passes
    } cases[] = {
        {"no address", 0, "", "", "", "", "", 5628},
        {"blank address", 0, "   ", "u", "p", "c", "k", 5628},
        {"anonymous needs nothing else", 0, "opc.tcp://a", "", "", "", "", 0},
        {"no user name", 1, "opc.tcp://a", " ", "p", "", "", 5629},
        {"no password", 1, "opc.tcp://a", "u", "  ", "", "", 5630},
        {"user and password", 1, "opc.tcp://a", "u", "p", "", "", 0},
        {"no certificate", 2, "opc.tcp://a", "", "", "", "k", 5631},
        {"no private key", 2, "opc.tcp://a", "", "", "c", "\r\n", 5632},
        {"certificate and key", 2, "opc.tcp://a", "", "", "c", "k", 0},
    };
    // Each case shows the add form afresh. Entries of spaces or a bare line break count as empty.
    // Only the address and the fields of the picked authorization are checked, so the filled user
    // and keys do not save the blank-address case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->FormType = 1;
        EXPECT_EQ(WhileShown([&] {
                      Pick(dialog->CB_Auth, c.auth);
                      dialog->E_Server_Add->SetText(c.address);
                      dialog->E_User->SetText(c.user);
                      dialog->E_Pass->SetText(c.password);
                      dialog->RE_Certificate->SetText(c.certificate);
                      dialog->RE_Priv_Key->SetText(c.key);
                      if (c.text) {
                          EXPECT_EQ(OK_Fails(dialog, dialog->Btn_OK), Language_Texts->Strings(c.text));
                          // A refused OK leaves the dialog open; Cancel closes it with mrCancel.
                          TestInput::Click(dialog->Btn_Cancel);
                      } else {
                          OK_Passes(dialog, dialog->Btn_OK);
                      }
                  }),
                  c.text ? mrCancel : mrOk);
    }
}

TEST_F(OPCUAAddServerTest, TheListsTakeNoTypedTextSoEachShowsTheKindItGives)
{
    // A text typed into a list that named no item was stored as another
    // kind than shown (an unknown authorization as "Certificate", with no
    // certificate asked for): each list takes only its items.
    dialog->FormType = 1;
    EXPECT_EQ(WhileShown([&] {
                  Pick(dialog->CB_Auth, 1);
                  for (TComboBox* list : {dialog->CB_Auth, dialog->CB_Sec_Type, dialog->CB_Sec_Policy}) {
                      // Typing "Kerberos" must leave each list on one of its items, with the
                      // list's text equal to that item.
                      TestInput::TypeText(list, "Kerberos");
                      ASSERT_GE(list->ItemIndex(), 0);
                      EXPECT_EQ(list->Text(), list->Items()->Strings(list->ItemIndex()));
                  }
                  // The arrangement follows the kind shown.
                  EXPECT_EQ(dialog->E_User->Visible(), dialog->CB_Auth->ItemIndex() == 1);
                  EXPECT_EQ(dialog->RE_Certificate->Visible(), dialog->CB_Auth->ItemIndex() == 2);
                  TestInput::Click(dialog->Btn_Cancel);
              }),
              mrCancel);
}

TEST_F(OPCUAAddServerTest, ModifyModeKeepsWhatTheCallerPutIn)
{
    // FormType 2 is the modify mode, in which the values set here before showing survive the
    // showing.
    dialog->FormType = 2;
    dialog->CB_OPC_UA_Server_Enable->SetChecked(false);
    dialog->E_Server_Add->SetText("opc.tcp://line1");
    dialog->E_User->SetText("operator");
    dialog->E_Pass->SetText("secret");
    dialog->E_Mnemonic->SetText("Line 1");
    dialog->CB_Auth->SetItemIndex(1);
    dialog->CB_Sec_Type->SetItemIndex(2);
    dialog->CB_Sec_Policy->SetItemIndex(5);
    EXPECT_EQ(WhileShown([&] {
                  EXPECT_EQ(dialog->Caption(), "Modify OPC UA Server");
                  EXPECT_EQ(dialog->L_SW_Desc->Caption(), "Modify OPC UA Server");
                  EXPECT_FALSE(dialog->CB_OPC_UA_Server_Enable->Checked());
                  // Index 1 of CB_Auth gives the user-name layout. The policy stays enabled
                  // because security type index 2 is not "None".
                  EXPECT_EQ(Layout(), (QList<Integer>{168, 200, -1, -1, 232, 264, 296, 372}));
                  EXPECT_TRUE(dialog->CB_Sec_Policy->Enabled());
                  EXPECT_EQ(dialog->CB_Sec_Policy->Text(), "AES 256 SHA 256 RSA PSS");
                  Screenshot("TFOPC_UA_Add_Server-modify");
                  Pick(dialog->CB_Auth, 2);
                  // Going to certificate and back keeps the user name the caller set.
                  Pick(dialog->CB_Auth, 1);
                  EXPECT_EQ(dialog->E_User->Text(), "operator");
                  TestInput::Click(dialog->Btn_Cancel);
              }),
              mrCancel);
}

TEST_F(OPCUAAddServerTest, TheTextsFollowTheLanguage)
{
    Language_Texts->Put(5606, QStringLiteral("Indirizzo Server"));
    Language_Texts->Put(5624, QStringLiteral("Conferma"));
    // Set_Lang reads the texts again, so captions and hints follow the texts just put.
    dialog->Set_Lang();
    EXPECT_EQ(dialog->L_Server_Add->Caption(), "Indirizzo Server");
    EXPECT_EQ(dialog->Btn_OK->Caption(), "Conferma");
    EXPECT_EQ(dialog->E_Server_Add->Hint(), Language_Texts->Strings(5607));
    // The built-in texts go back for the tests that follow.
    Load_Default_Texts();
}

} // namespace
