/*
 * Keeps the search bar's settings and tells a listener about changes. The constructor creates the
 * owned font and, at design time, fills in the default captions and hints. Assign copies another
 * footer's settings without raising OnChange. Every setter here stores its value and then calls
 * Changed, which calls OnChange if a handler is set. SetShown is the one path that skips both
 * steps when the value is unchanged; text, colour, font, ShowClose and AutoThemeAdapt notify on
 * every call.
 */
#include "ExSearchFooter.h"

// ---------------------------------------------------------- TSearchFooter

TSearchFooter::TSearchFooter(TComponent*, bool DesignTime) : FFont(std::make_unique<TFont>())
{
    // Outside design time all eight captions and hints stay empty strings until a setter or Assign
    // fills them.
    if (DesignTime) {
        FFindNextCaption = QStringLiteral("Find &next");
        FFindPrevCaption = QStringLiteral("Find &previous");
        FMatchCaseCaption = QStringLiteral("Match case");
        FHighLightCaption = QStringLiteral("Highlight");
        FHintFindNext = QStringLiteral("Find next occurrence");
        FHintFindPrev = QStringLiteral("Find previous occurrence");
        FHintHighlight = QStringLiteral("Highlight occurrences");
        FHintClose = QStringLiteral("Close");
    }
}

TSearchFooter::~TSearchFooter() = default;

void TSearchFooter::Assign(const TPersistent* Source)
{
    // A source of any other class, or a null pointer, gives a null cast result, and the footer is
    // left untouched.
    auto* s = dynamic_cast<const TSearchFooter*>(Source);
    if (!s)
        return;
    // Nothing here calls Changed, so OnChange does not fire; FLastSearch and the OnChange handler
    // itself are not copied.
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    // The font is copied into this footer's own TFont, so a pointer taken earlier from Font()
    // still refers to this footer's font.
    FFont->Assign(s->FFont.get());
    FFindNextCaption = s->FFindNextCaption;
    FFindPrevCaption = s->FFindPrevCaption;
    FMatchCaseCaption = s->FMatchCaseCaption;
    FHighLightCaption = s->FHighLightCaption;
    FHintFindNext = s->FHintFindNext;
    FHintFindPrev = s->FHintFindPrev;
    FHintHighlight = s->FHintHighlight;
    FHintClose = s->FHintClose;
    FShowFindNext = s->FShowFindNext;
    FShowFindPrev = s->FShowFindPrev;
    FShowMatchCase = s->FShowMatchCase;
    FShowHighLight = s->FShowHighLight;
    FShowClose = s->FShowClose;
    FAutoSearch = s->FAutoSearch;
    FAlwaysHighLight = s->FAlwaysHighLight;
    FSearchActiveColumnOnly = s->FSearchActiveColumnOnly;
    FSearchMatchStart = s->FSearchMatchStart;
    FSearchFixedCells = s->FSearchFixedCells;
    FSearchHiddenRows = s->FSearchHiddenRows;
    FVisible = s->FVisible;
    FAutoThemeAdapt = s->FAutoThemeAdapt;
    FSearchColumn = s->FSearchColumn;
    FSearchDirection = s->FSearchDirection;
}

void TSearchFooter::Changed()
{
    // An empty std::function tests false, so with no handler a change is silent.
    if (OnChange)
        OnChange(this);
}

void TSearchFooter::SetText(QString& Field, const QString& Value)
{
    // No equality test: setting the same caption again still raises OnChange.
    Field = Value;
    Changed();
}

void TSearchFooter::SetShown(bool& Field, bool Value)
{
    // An unchanged value returns before Changed, so toggling to the current state raises no
    // OnChange.
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TSearchFooter::SetColor(TColor Value)
{
    FColor = Value;
    Changed();
}

void TSearchFooter::SetColorTo(TColor Value)
{
    FColorTo = Value;
    Changed();
}

void TSearchFooter::SetFont(const TFont* Value)
{
    FFont->Assign(Value);
    Changed();
}

void TSearchFooter::SetFindNextCaption(const QString& Value) { SetText(FFindNextCaption, Value); }
void TSearchFooter::SetFindPrevCaption(const QString& Value) { SetText(FFindPrevCaption, Value); }
void TSearchFooter::SetMatchCaseCaption(const QString& Value) { SetText(FMatchCaseCaption, Value); }
void TSearchFooter::SetHighLightCaption(const QString& Value) { SetText(FHighLightCaption, Value); }
void TSearchFooter::SetHintFindNext(const QString& Value) { SetText(FHintFindNext, Value); }
void TSearchFooter::SetHintFindPrev(const QString& Value) { SetText(FHintFindPrev, Value); }
void TSearchFooter::SetHintHighlight(const QString& Value) { SetText(FHintHighlight, Value); }
void TSearchFooter::SetHintClose(const QString& Value) { SetText(FHintClose, Value); }
void TSearchFooter::SetShowFindNext(bool Value) { SetShown(FShowFindNext, Value); }
void TSearchFooter::SetShowFindPrev(bool Value) { SetShown(FShowFindPrev, Value); }
void TSearchFooter::SetShowMatchCase(bool Value) { SetShown(FShowMatchCase, Value); }
void TSearchFooter::SetShowHighLight(bool Value) { SetShown(FShowHighLight, Value); }
void TSearchFooter::SetVisible(bool Value) { SetShown(FVisible, Value); }

void TSearchFooter::SetShowClose(bool Value)
{
    // Unlike the SetShown path, this notifies even when the value is unchanged.
    FShowClose = Value;
    Changed();
}

void TSearchFooter::SetAutoThemeAdapt(bool Value)
{
    FAutoThemeAdapt = Value;
    Changed();
}
