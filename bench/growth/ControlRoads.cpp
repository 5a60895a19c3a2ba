// The tab control painted with n tabs: its own tabs and the platform-like
// three-dimensional ones; a multi-line tab control given its n pages one at
// a time, then painted; a tab control's pages freed one at a time; and a
// panel of n buttons made and freed with them.

#include <vector>

#include "Growth.h"

#include "controls/ExPageControl.h"
#include "platform/ExtCtrls.h"
#include "platform/Form.h"
#include "platform/StdControls.h"

namespace growth {

namespace {

std::shared_ptr<TExPageControl> NewTabs()
{
    auto tabs = std::make_shared<TExPageControl>(nullptr);
    tabs->SetParent(Window());
    tabs->SetBounds(0, 0, 780, 580);
    return tabs;
}

// N pages, given one at a time as a window gives its pages, the middle one shown.
void AddPages(TExPageControl* Tabs, Integer N)
{
    for (Integer i = 0; i < N; ++i) {
        auto* page = new TExTabSheet(Tabs);
        page->SetPageControl(Tabs);
        page->SetCaption(QStringLiteral("Page %1").arg(i));
    }
    Tabs->SetActivePageIndex(N / 2);
}

std::shared_ptr<TExPageControl> Tabs(Integer N, bool ThreeD)
{
    auto tabs = NewTabs();
    tabs->SetTabBorder3D(ThreeD);
    AddPages(tabs.get(), N);
    Settle();
    return tabs;
}

TStep PaintTabs(Integer N, bool ThreeD, const char* Road)
{
    auto tabs = Tabs(N, ThreeD);
    return TStep([tabs, N, Road] {
        Render();
        Require(tabs->PageCount() == N && tabs->ActivePageIndex() == N / 2, Road, "every page stands");
    });
}

TStep AddPagesRoad(Integer N)
{
    auto tabs = NewTabs();
    tabs->SetMultiLine(true);
    Settle();
    return TStep([tabs, N] {
        AddPages(tabs.get(), N);
        Render();
        Require(tabs->PageCount() == N && tabs->ActivePageIndex() == N / 2, "tabs-multiline-add-pages", "every page stands");
        // The rows of tabs take more room the more pages there are.
        Require(tabs->ActivePage()->Top() > 2 * N / 40, "tabs-multiline-add-pages", "the page lies below its rows of tabs");
    });
}

TStep RemovePagesRoad(Integer N)
{
    auto tabs = Tabs(N, false);
    return TStep([tabs, N] {
        // The first page freed, one at a time, until one is left.
        for (Integer i = 0; i + 1 < N; ++i)
            delete tabs->GetPage(0);
        Render();
        Require(tabs->PageCount() == 1 && tabs->ActivePageIndex() == 0, "tabs-remove-pages", "the last page stands");
    });
}

// A panel of N buttons on the window, freed with them (only the freeing is
// timed).
TStep TeardownRoad(Integer N)
{
    auto* panel = new TPanel(nullptr);
    panel->SetParent(Window());
    panel->SetBounds(0, 0, 400, 400);
    for (Integer i = 0; i < N; ++i) {
        auto* b = new TButton(panel);
        b->SetParent(panel);
        b->SetBounds(i % 20 * 20, i / 20 % 20 * 20, 18, 18);
    }
    Settle();
    Require(panel->ControlCount() == N && panel->HandleAllocated(), "controls-teardown", "every button stands");
    const Integer before = Window()->ControlCount();
    return TStep([panel, before] {
        delete panel;
        Require(Window()->ControlCount() == before - 1, "controls-teardown", "the panel is gone from the window");
    });
}

const bool tabs = Register({"tabs-paint", 100, 50, 800, [](Integer n) { return PaintTabs(n, false, "tabs-paint"); }})
                  && Register({"tabs-paint-3d", 100, 50, 800, [](Integer n) { return PaintTabs(n, true, "tabs-paint-3d"); }})
                  && Register({"tabs-multiline-add-pages", 100, 50, 6400, [](Integer n) { return AddPagesRoad(n); }})
                  && Register({"tabs-remove-pages", 100, 50, 6400, [](Integer n) { return RemovePagesRoad(n); }})
                  // Qt paints a widget's children one recursion level per
                  // child: 8 x 2048 buttons on one panel stay within the stack.
                  && Register({"controls-teardown", 200, 50, 1 << 11, [](Integer n) { return TeardownRoad(n); }})
                  // N components that each ask to hear of one they share (as
                  // controls of one popup menu or image list do), then freed.
                  && Register({"components-shared-notice", 1000, 100, 1 << 20, [](Integer n) {
                         auto shared = std::make_shared<TComponent>(nullptr);
                         return TStep([shared, n] {
                             std::vector<TComponent*> all;
                             for (Integer i = 0; i < n; ++i) {
                                 all.push_back(new TComponent(nullptr));
                                 all.back()->FreeNotification(shared.get());
                             }
                             for (TComponent* c : all)
                                 delete c;
                             // Once more, freed from the last.
                             all.clear();
                             for (Integer i = 0; i < n; ++i) {
                                 all.push_back(new TComponent(nullptr));
                                 all.back()->FreeNotification(shared.get());
                             }
                             for (auto it = all.rbegin(); it != all.rend(); ++it)
                                 delete *it;
                         });
                     }});

} // namespace

} // namespace growth
