#pragma once
// A page control: a row of tabs over a stack of tab sheets, one shown at a time.

#include <vector>
#include "platform/Control.h"

class TPageControl;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

// The keys that turn the pages of a page control, whichever of its controls
// has the focus: 1 for the next page (Ctrl+Tab, Ctrl+Page Down), -1 for the
// one before (Ctrl+Shift+Tab, Ctrl+Page Up), 0 for any other key.
Integer PageStepOfKey(Word Key, TShiftState Shift);
// The arrows on a focused tab strip: 1 for the next tab (right, down), -1
// for the one before (left, up), 0 for any other key.
Integer TabStepOfArrow(Word Key, TShiftState Shift);
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };

class TTabSheet : public TWinControl {
    friend class TPageControl;
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    QString ClassName() const override { return QStringLiteral("TTabSheet"); }

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* APageControl);
    // A sheet placed on a page control becomes its last page.
    void SetParent(TWinControl* AParent) override;
    // Position among the page control's sheets (hidden tabs counted).
    Integer PageIndex() const;
    void SetPageIndex(Integer v);
    // Hidden tabs keep their sheet; the sheet cannot be shown.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool v);
    // Position among the visible tabs, -1 when hidden.
    Integer TabIndex() const;
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer v) { FImageIndex = v; }

protected:
    void SetTextValue(const QString& value) override;

private:
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    Integer FImageIndex = -1;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
    friend class TTabSheet;
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    QString ClassName() const override { return QStringLiteral("TPageControl"); }

    Integer PageCount() const { return Integer(FPages.size()); }
    TTabSheet* Pages(Integer index) const { return FPages.at(size_t(index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows the sheet (fires no OnChanging/OnChange, like the original).
    void SetActivePage(TTabSheet* page);
    Integer ActivePageIndex() const;
    void SetActivePageIndex(Integer v);
    // Index of the active page among the visible tabs.
    Integer TabIndex() const;
    void SetTabIndex(Integer v);
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition v);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle v) { FStyle = v; }
    Integer TabHeight() const;
    void SetTabHeight(Integer v) { FTabHeight = v; Realign(); }
    // The area the sheets take.
    TRect DisplayRect() const;

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CreateWnd() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Resize() override;
    void Dispatch(TMessage& Message) override;
    // An unfocused tab strip lets the wheel go on to its parent.
    void DefaultHandler(TMessage& Message) override;
    // A click on a tab takes the focus; the arrows of a focused strip walk
    // its tabs.
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // The user picked a tab: OnChanging may refuse, then OnChange.
    bool UserSelects(TTabSheet* page);
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);

private:
    void UpdateTabs();
    void ShowActive();
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    TTabPosition FTabPosition = tpTop;
    TTabStyle FStyle = tsTabs;
    Integer FTabHeight = 0;
    bool FUpdatingTabs = false;
};
