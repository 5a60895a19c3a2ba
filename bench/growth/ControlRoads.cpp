// The tab control painted with n tabs: its own tabs and the platform-like
// three-dimensional ones; and a multi-line tab control given its n pages
// one at a time, then painted.

#include "Growth.h"

#include "controls/ExPageControl.h"
#include "platform/Form.h"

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

const bool tabs = Register({"tabs-paint", 100, 50, 800, [](Integer n) { return PaintTabs(n, false, "tabs-paint"); }})
                  && Register({"tabs-paint-3d", 100, 50, 800, [](Integer n) { return PaintTabs(n, true, "tabs-paint-3d"); }})
                  && Register({"tabs-multiline-add-pages", 100, 50, 6400, [](Integer n) { return AddPagesRoad(n); }});

} // namespace

} // namespace growth
