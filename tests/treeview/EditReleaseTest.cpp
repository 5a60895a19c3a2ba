// The editor of a node lets itself go through a posted release; a tree
// freed before the loop comes to it takes the editor along, and the
// release must not reach a window made later where the editor stood.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ReusedAddress.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"
#include "treeview/NodeStringTree.h"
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

// Edits a node of a new tree on form, ends the edit with Enter and frees
// the tree with the editor on it before the loop runs; returns where the
// editor's window stood (nullptr when the edit did not go as expected).
HWND Edit_Then_Free_The_Tree(TForm* form)
{
    auto* tree = new TNodeStringTree(form);
    tree->SetParent(form);
    tree->SetBounds(10, 10, 300, 200);
    tree->TreeOptions()->SetMiscOptions(tree->TreeOptions()->MiscOptions() | toEditable);
    tree->OnGetText = [](TBaseNodeTree*, PDataNode, TColumnIndex, TNSTTextType, QString& text) { text = QStringLiteral("Meter"); };
    tree->AddChild(nullptr);
    PDataNode node = tree->AddChild(nullptr);
    Application->ProcessMessages();
    if (!tree->EditNode(node, -1))
        return nullptr;
    auto* link = dynamic_cast<TStringEditLink*>(tree->EditLink());
    TNtEdit* edit = link != nullptr ? link->Edit() : nullptr;
    if (edit == nullptr)
        return nullptr;
    TestInput::TypeText(edit, QStringLiteral("Pump"));
    // Enter ends the edit: the editor hides and posts its own release.
    TestInput::PressKey(edit, VK_RETURN);
    if (tree->IsEditing() || !edit->HandleAllocated())
        return nullptr;
    const HWND where = edit->Handle();
    delete tree;
    return where;
}

TEST(TreeEditorRelease, AReleasedEditorsMessageDoesNotFreeAFormMadeWhereItStood)
{
    if (!Freed_Addresses_Come_Back)
        GTEST_SKIP() << "freed addresses are held back in this build";
    TForm form(nullptr);
    form.SetBounds(0, 0, 340, 240);
    form.Show();
    struct TMade {
        TNotedForm* Form;
        std::unique_ptr<bool> Gone;
    };
    std::vector<TMade> made;
    // Now and then something else takes the freed block first: then again.
    bool reborn = false;
    for (int attempt = 0; attempt < 8 && !reborn; ++attempt) {
        const HWND gone = Edit_Then_Free_The_Tree(&form);
        ASSERT_NE(gone, nullptr);
        reborn = Make_Until_At(gone, [&] {
            made.push_back({nullptr, std::make_unique<bool>(false)});
            made.back().Form = new TNotedForm(*made.back().Gone);
            return made.back().Form->Handle();
        });
        if (!reborn)
            Application->ProcessMessages();
    }
    ASSERT_TRUE(reborn) << "no window was made at the editor's address";
    Application->ProcessMessages();
    for (TMade& m : made) {
        EXPECT_FALSE(*m.Gone) << "a form made later was freed by the editor's release";
        if (!*m.Gone)
            delete m.Form;
    }
}

} // namespace
