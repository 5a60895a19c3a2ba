// The tab control painted with n tabs: its own tabs and the platform-like
// three-dimensional ones.

#include "Growth.h"

#include "controls/ExPageControl.h"
#include "platform/Form.h"

namespace growth {

namespace {

std::shared_ptr<TExPageControl> Tabs(Integer N, bool ThreeD)
{
    auto tabs = std::make_shared<TExPageControl>(nullptr);
    tabs->SetParent(Window());
    tabs->SetBounds(0, 0, 780, 580);
    tabs->SetTabBorder3D(ThreeD);
    for (Integer i = 0; i < N; ++i) {
        auto* page = new TExTabSheet(tabs.get());
        page->SetPageControl(tabs.get());
        page->SetCaption(QStringLiteral("Page %1").arg(i));
    }
    tabs->SetActivePageIndex(N / 2);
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

const bool tabs = Register({"tabs-paint", 100, 50, 800, [](Integer n) { return PaintTabs(n, false, "tabs-paint"); }})
                  && Register({"tabs-paint-3d", 100, 50, 800, [](Integer n) { return PaintTabs(n, true, "tabs-paint-3d"); }});

} // namespace

} // namespace growth
