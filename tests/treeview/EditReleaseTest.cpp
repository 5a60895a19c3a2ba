// The editor of a node lets itself go through a posted release; a tree
// freed before the loop comes to it takes the editor along, and the
// release must not reach a window made later where the editor stood.

#include <memory>
#include <vector>

#include "HeaderFixture.h"
#include "ReusedAddress.h"
#include "platform/TestHooks.h"
#include "treeview/NodeTreesEditLink.h"

namespace {

// A form that notes when it goes.
class TNotedForm : public TForm {
public:
    explicit TNotedForm(bool& gone) : TForm(nullptr), FGone(gone) {}
    ~TNotedForm() override { FGone = true; }

private:
    bool& FGone;
};

class TEditReleaseTest : public THeaderTreeFixture {};

TEST_F(TEditReleaseTest, AReleasedEditorsMessageDoesNotFreeAFormMadeWhereItStood)
{
    if (!Freed_Addresses_Come_Back)
        GTEST_SKIP() << "freed addresses are held back in this build";
    Fill();
    tree->TreeOptions()->SetMiscOptions(tree->TreeOptions()->MiscOptions() | toEditable);
    ShowForm();
    ASSERT_TRUE(tree->EditNode(b, 0));
    auto* link = dynamic_cast<TStringEditLink*>(tree->EditLink());
    ASSERT_NE(link, nullptr);
    TNtEdit* edit = link->Edit();
    ASSERT_NE(edit, nullptr);
    const HWND gone = edit->Handle();
    TestInput::TypeText(edit, QStringLiteral("Pump"));
    // Enter ends the edit: the editor hides and posts its own release.
    TestInput::PressKey(edit, VK_RETURN);
    ASSERT_FALSE(tree->IsEditing());
    // The tree goes, with the editor on it, before the loop runs.
    delete tree;
    tree = nullptr;

    struct TMade {
        TNotedForm* Form;
        std::unique_ptr<bool> Gone;
    };
    std::vector<TMade> made;
    ASSERT_TRUE(Make_Until_At(gone, [&] {
        made.push_back({nullptr, std::make_unique<bool>(false)});
        made.back().Form = new TNotedForm(*made.back().Gone);
        return made.back().Form->Handle();
    })) << "no window was made at the editor's address";
    Application->ProcessMessages();
    for (TMade& m : made) {
        EXPECT_FALSE(*m.Gone) << "a form made later was freed by the editor's release";
        if (!*m.Gone)
            delete m.Form;
    }
}

} // namespace
