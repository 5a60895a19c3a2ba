// The lists of the BACnet request tables' combo cells open wide enough to
// show each item whole: the Property list as the user drops it from a cell,
// in the program's style and in one whose lists are only as wide as the box.
#include "BACnetAccessTest.h"

#include "grid/ExGridEditors.h"
#include "platform/Messages.h"
#include "platform/Themes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>

#include "Screenshot.h"

namespace {

class BACnetPropertyList : public TBACnetAccessTest {
protected:
    void TearDown() override
    {
        TStyleManager::SetStyle(QString());
        TBACnetAccessTest::TearDown();
    }
};

TEST_F(BACnetPropertyList, DropsAsWideAsItsLongestItem)
{
    ParGen_Type("0");
    for (const char* style : {"", "Windows"}) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(TStyleManager::SetStyle(QString::fromLatin1(style)));
        Open();
        TExColumnGrid* grid = form->ACG1;
        // The Property column of the read table, found by its list.
        Integer column = -1;
        for (Integer c = 1; c < grid->ColCount(); ++c)
            if (grid->Columns()->Items(c)->ComboItems()->IndexOf(QStringLiteral("Present Value (85)")) >= 0)
                column = c;
        ASSERT_GT(column, 0);

        // The user clicks the cell, then the combo's button.
        TestInput::ActivateWindow(grid);
        const TRect cell = grid->CellRect(column, 1);
        TestInput::Click(grid, TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
        TGridCombo* combo = grid->Combobox();
        if (!combo->Visible())
            TestInput::PressKey(grid, VK_F2);
        ASSERT_TRUE(combo->Visible());
        TestInput::Click(combo, TPoint{combo->Width() - 6, combo->Height() / 2});
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QAbstractItemView* view = popup->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->model()->rowCount(), 10);

        // The widest item has room for its whole text, so none is cut.
        EXPECT_GE(view->viewport()->width(), view->sizeHintForColumn(0));
        EXPECT_GT(popup->width(), combo->Width());
        EXPECT_TRUE(popup->screen()->availableGeometry().contains(popup->geometry()));
        EXPECT_FALSE(testsupport::SaveScreenshot(popup->grab().toImage(),
                                                 QStringLiteral("TFBACnetAccess-property-list%1").arg(*style ? "-windows" : ""))
                         .isEmpty());
        combo->SetDroppedDown(false);
        form->Hide();
    }
}

} // namespace
