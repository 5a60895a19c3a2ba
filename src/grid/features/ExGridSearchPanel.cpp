// The grid's search bar: its controls, their pictures, its painting and the
// grid's side (the bar made with the handlers of its events).

#include "grid/ExGrid.h"

#include "grid/ExGridButton.h"
#include "grid/ExCheckBox.h"
#include "grid/ExSearchFooter.h"
#include "grid/ExUtil.h"
#include "grid/editors/CellControls.h"
#include "grid/features/ExGridPanels.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"

namespace {

// The key colour of the pictures: their bottom-left pixel, drawn transparent.
const TColor GlyphKey = RGB(255, 0, 255);

void BlankGlyph(TBitmap* B, Integer W, Integer H)
{
    // Fills the whole picture with the key colour, so every pixel the glyph drawing does not touch
    // shows as transparent.
    B->SetSize(W, H);
    TCanvas* c = B->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GlyphKey);
    c->FillRect({0, 0, W, H});
}

// A filled triangle pointing down (Down) or up, 9 pixels wide.
void ArrowGlyph(TBitmap* B, bool Down, TColor Ink)
{
    BlankGlyph(B, 16, 16);
    TCanvas* c = B->Canvas();
    c->Pen()->SetColor(Ink);
    c->Brush()->SetColor(Ink);
    if (Down) {
        // The shaft is a 4-pixel-wide rectangle. The head is a quadrilateral whose two middle
        // points make a 2-pixel tip, one row of pixels from the shaft's far end.
        c->FillRect({6, 3, 10, 8});
        c->Polygon({TPoint{3, 8}, TPoint{12, 8}, TPoint{8, 12}, TPoint{7, 12}});
    } else {
        c->FillRect({6, 8, 10, 13});
        c->Polygon({TPoint{3, 8}, TPoint{12, 8}, TPoint{8, 4}, TPoint{7, 4}});
    }
}

// A cross two pixels thick on a 14-pixel square.
void CloseGlyph(TBitmap* B, TColor Ink, TColor Face)
{
    BlankGlyph(B, 14, 14);
    TCanvas* c = B->Canvas();
    // With clNone no background square is drawn. Only the hot and pressed close pictures pass a
    // face colour.
    if (Face != clNone) {
        c->Pen()->SetColor(Face);
        c->Brush()->SetColor(Face);
        c->Rectangle(1, 1, 13, 13);
    }
    c->Pen()->SetColor(Ink);
    // Each diagonal is drawn twice, the second one pixel to the right, which gives the two-pixel
    // thickness.
    for (Integer d = 0; d < 2; ++d) {
        c->MoveTo(3 + d, 3);
        c->LineTo(11 + d, 11);
        c->MoveTo(10 + d, 3);
        c->LineTo(2 + d, 11);
    }
}

// A marker pen drawn slanting over a stroke of its colour.
void HighlightGlyph(TBitmap* B, TColor Stroke, TColor Body)
{
    BlankGlyph(B, 16, 16);
    TCanvas* c = B->Canvas();
    c->Pen()->SetColor(Stroke);
    c->Brush()->SetColor(Stroke);
    // The stroke bar along the bottom is drawn first. The body goes over it, and then the tip
    // triangle in the stroke colour is drawn over the body's lower-left edge.
    c->FillRect({1, 12, 15, 15});
    c->Pen()->SetColor(Body);
    c->Brush()->SetColor(Body);
    c->Polygon({TPoint{9, 1}, TPoint{14, 6}, TPoint{8, 12}, TPoint{3, 7}});
    c->Pen()->SetColor(Stroke);
    c->Brush()->SetColor(Stroke);
    c->Polygon({TPoint{3, 7}, TPoint{8, 12}, TPoint{5, 12}, TPoint{3, 10}});
}

} // namespace

void LoadSearchGlyph(TBitmap* Bitmap, const QString& Name)
{
    const TColor grey = RGB(160, 160, 160);
    if (Name == QLatin1String("ESGARDOWN"))
        ArrowGlyph(Bitmap, true, RGB(0, 70, 160));
    else if (Name == QLatin1String("ESGARDOWND"))
        ArrowGlyph(Bitmap, true, grey);
    else if (Name == QLatin1String("ESGARUP"))
        ArrowGlyph(Bitmap, false, RGB(0, 70, 160));
    else if (Name == QLatin1String("ESGARUPD"))
        ArrowGlyph(Bitmap, false, grey);
    else if (Name == QLatin1String("ESGCLOSE"))
        CloseGlyph(Bitmap, RGB(90, 90, 90), clNone);
    else if (Name == QLatin1String("ESGCLOSEH"))
        CloseGlyph(Bitmap, clWhite, RGB(210, 60, 50));
    else if (Name == QLatin1String("ESGCLOSED"))
        CloseGlyph(Bitmap, clWhite, RGB(150, 30, 25));
    else if (Name == QLatin1String("ESGHI"))
        HighlightGlyph(Bitmap, RGB(255, 220, 0), RGB(70, 70, 70));
    else if (Name == QLatin1String("ESGHID"))
        HighlightGlyph(Bitmap, RGB(200, 200, 200), grey);
    else {
        // An unknown name leaves an empty 0×0 bitmap instead of a picture.
        Bitmap->SetSize(0, 0);
    }
}

static void SetGlyphs(TExGridButton* B, const char* Normal, const char* Disabled, const char* Hot = nullptr,
                      const char* Down = nullptr)
{
    // One bitmap is refilled for each picture in turn. The hot and down pictures are set only when
    // a name is given for them.
    TBitmap bmp;
    LoadSearchGlyph(&bmp, QLatin1String(Normal));
    B->SetGlyph(&bmp);
    LoadSearchGlyph(&bmp, QLatin1String(Disabled));
    B->SetGlyphDisabled(&bmp);
    if (Hot != nullptr) {
        LoadSearchGlyph(&bmp, QLatin1String(Hot));
        B->SetGlyphHot(&bmp);
    }
    if (Down != nullptr) {
        LoadSearchGlyph(&bmp, QLatin1String(Down));
        B->SetGlyphDown(&bmp);
    }
}

// ============================================================ the panel

TSearchPanel::TSearchPanel(TComponent* AOwner)
    : TPanel(AOwner), FGrid(dynamic_cast<TExStringGrid*>(AOwner)), FEdit(new TRetEdit(this)),
      FExitButton(new TExGridButton(this)), FForwardButton(new TExGridButton(this)),
      FBackwardButton(new TExGridButton(this)), FHiliteButton(new TExGridButton(this)),
      FMatchCase(new TExCheckBox(this))
{
    // The panel starts hidden and zero high. FGrid is nullptr when the owner is not a
    // TExStringGrid, and every use of it in this file checks for that.
    SetBevelOuter(bvNone);
    SetShowCaption(false);
    SetBounds(0, 0, 100, 0);
    SetVisible(false);
    for (TControl* c : std::initializer_list<TControl*>{FEdit, FExitButton, FForwardButton, FBackwardButton,
                                                        FHiliteButton, FMatchCase})
        c->SetParent(this);
    // Each control hands its gesture on as one of the panel's events.
    auto relay = [this](TNotifyEvent TSearchPanel::*Event) {
        // The member pointer is read when the event fires, not when the handler is built. Handlers
        // that the grid assigns after construction, as MakeSearchPanel does, are therefore the
        // ones called.
        return [this, Event](TObject*) {
            if (this->*Event)
                (this->*Event)(this);
        };
    };
    FEdit->OnChange = [this](TObject*) { EditChange(); };
    // Return in the edit box searches forward, like the forward button; Ctrl+Return searches
    // backward.
    FEdit->OnReturn = relay(&TSearchPanel::OnForwardClick);
    FEdit->OnCtrlReturn = relay(&TSearchPanel::OnBackwardClick);
    FForwardButton->OnClick = relay(&TSearchPanel::OnForwardClick);
    FBackwardButton->OnClick = relay(&TSearchPanel::OnBackwardClick);
    FExitButton->OnClick = relay(&TSearchPanel::OnExitClick);
    FHiliteButton->OnClick = relay(&TSearchPanel::OnHighLightClick);
    // The highlight button becomes a toggle, and HighlightDown reports its pressed state.
    FHiliteButton->SetStyle(tasCheck);
    FMatchCase->SetCaption(QString());
}

TSearchPanel::~TSearchPanel() = default;

QString TSearchPanel::EditText() const
{
    return FEdit->Text();
}

bool TSearchPanel::MatchCaseChecked() const
{
    return FMatchCase->Checked();
}

bool TSearchPanel::HighlightDown() const
{
    return FHiliteButton->Down();
}

void TSearchPanel::CreateWnd()
{
    TPanel::CreateWnd();
    // Hints, captions and pictures are set here. PlaceControls runs after the captions because the
    // button widths come from FitWidth of those captions.
    ShowHints();
    FForwardButton->SetHeight(23);
    FForwardButton->SetCaption(FindNextCaption);
    SetGlyphs(FForwardButton, "ESGARDOWN", "ESGARDOWND");
    FForwardButton->SetParentFont(true);

    FBackwardButton->SetHeight(23);
    FBackwardButton->SetCaption(FindPrevCaption);
    SetGlyphs(FBackwardButton, "ESGARUP", "ESGARUPD");
    FBackwardButton->SetParentFont(true);

    FExitButton->SetHeight(14);
    FExitButton->SetCaption(QString());
    SetGlyphs(FExitButton, "ESGCLOSE", "ESGCLOSE", "ESGCLOSEH", "ESGCLOSED");
    FExitButton->SetParentFont(true);

    FHiliteButton->SetHeight(23);
    // The highlight button clears its font style and, unlike the other buttons, does not take the
    // parent font.
    FHiliteButton->Font()->SetStyle(TFontStyles());
    FHiliteButton->SetCaption(HighLightCaption);
    SetGlyphs(FHiliteButton, "ESGHI", "ESGHID");

    // Nothing to find before there is text.
    const bool any = !FEdit->Text().isEmpty();
    FForwardButton->SetEnabled(any);
    FBackwardButton->SetEnabled(any);
    FHiliteButton->SetEnabled(any);

    FMatchCase->SetCaption(MatchCaseCaption);
    PlaceControls();

    // The grid is told only once the bar's controls are set up.
    if (FGrid != nullptr && FGrid->OnCreatedSearchFooter)
        FGrid->OnCreatedSearchFooter(FGrid);
}

void TSearchPanel::ShowHints()
{
    const auto hint = [](TControl* C, const QString& Hint) {
        C->SetHint(Hint);
        C->SetShowHint(!Hint.isEmpty());
    };
    hint(FForwardButton, HintFindNext);
    hint(FBackwardButton, HintFindPrev);
    hint(FExitButton, HintClose);
    hint(FHiliteButton, HintHighlight);
}

void TSearchPanel::PlaceControls()
{
    const bool rtl = FGrid != nullptr && FGrid->UseRightToLeftReading();
    auto place = [&](TControl* C, Integer X, Integer Y, Integer W) {
        // In right-to-left reading each control is mirrored against the bar's width. For example,
        // with Width 600 the forward button (X 140, W 90) lands at 600 - 90 - 140 = 370.
        C->SetBounds(rtl ? Width() - W - X : X, Y, W, C->Height());
    };
    // The caption buttons are 90 wide, or as wide as their captions need in
    // the bar's font, one after another 5 apart.
    auto width = [](TExGridButton* B) { return std::max<Integer>(90, B->FitWidth()); };
    const Integer next = width(FForwardButton), prev = width(FBackwardButton), hilite = width(FHiliteButton);
    // Example with each caption fitting in 90: forward is at 140, backward at 235, highlight at
    // 330. Match case is at 425, or at 330 in the highlight button's place when that button is
    // hidden.
    const Integer prevLeft = 140 + next + 5, hiliteLeft = prevLeft + prev + 5;
    place(FEdit, 25, 6, 110);
    place(FForwardButton, 140, 5, next);
    place(FBackwardButton, prevLeft, 5, prev);
    place(FExitButton, 5, 7, 14);
    place(FHiliteButton, hiliteLeft, 5, hilite);
    place(FMatchCase, FHiliteButton->Visible() ? hiliteLeft + hilite + 5 : hiliteLeft, 8, FMatchCase->Width());
}

void TSearchPanel::Resize()
{
    TPanel::Resize();
    // Mirrored places hang on the bar's width.
    if (FGrid != nullptr && FGrid->UseRightToLeftReading())
        PlaceControls();
}

void TSearchPanel::EditChange()
{
    // Uses the same enabling rule as CreateWnd, then passes the change on to the panel's
    // OnEditChange.
    const bool any = !FEdit->Text().isEmpty();
    FForwardButton->SetEnabled(any);
    FBackwardButton->SetEnabled(any);
    FHiliteButton->SetEnabled(any);
    if (OnEditChange)
        OnEditChange(this);
}

void TSearchPanel::SetColorTo(TColor Value)
{
    FColorTo = Value;
    Invalidate();
}

void TSearchPanel::Paint()
{
    TCanvas* c = Canvas();
    const TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(Color());
    // With FColorTo clNone the bar is one solid colour. Otherwise it is a 32-step gradient from
    // Color to FColorTo.
    if (FColorTo == clNone)
        c->FillRect(r);
    else
        DrawGradient(c, Color(), FColorTo, 32, r, false);
    // A one-pixel line across the top uses the grid's line colour, or silver when there is no
    // grid.
    c->Pen()->SetColor(FGrid != nullptr ? FGrid->GridLineColor() : clSilver);
    c->MoveTo(0, 0);
    c->LineTo(r.Width(), 0);
}

// ============================================================ the grid's side

void TExStringGrid::SearchPanelEditChange(TObject*)
{
    const TColor c =
        SearchEditChange(FSearchPanel->EditText(), FSearchPanel->MatchCaseChecked(), FSearchPanel->HighlightDown());
    // The box turns red while nothing matches.
    FSearchPanel->Edit()->SetColor(c);
}

void TExStringGrid::MakeSearchPanel()
{
    // The grid owns and parents the panel. Each handler reads the panel's current text, match-case
    // and highlight state at the moment it fires.
    FSearchPanel = new TSearchPanel(this);
    FSearchPanel->SetParent(this);
    FSearchPanel->OnForwardClick = [this](TObject*) {
        SearchForward(FSearchPanel->EditText(), FSearchPanel->MatchCaseChecked(), FSearchPanel->HighlightDown());
    };
    FSearchPanel->OnBackwardClick = [this](TObject*) {
        SearchBackward(FSearchPanel->EditText(), FSearchPanel->MatchCaseChecked(), FSearchPanel->HighlightDown());
    };
    FSearchPanel->OnEditChange = [this](TObject* Sender) { SearchPanelEditChange(Sender); };
    FSearchPanel->OnExitClick = [this](TObject*) { SearchFooterClose(); };
    FSearchPanel->OnHighLightClick = [this](TObject*) {
        // HiliteButtonClick takes the highlight state before the match-case state, in the opposite
        // order to the search calls above.
        HiliteButtonClick(FSearchPanel->EditText(), FSearchPanel->HighlightDown(), FSearchPanel->MatchCaseChecked());
    };
}
