/*
 * Declares the settings object behind a grid's search bar: colours, font, button captions and
 * hints, which buttons show, and how searching behaves. Its setters come in two groups. The
 * out-of-line ones go through Changed and raise OnChange. The inline ones, from AutoSearch to
 * LastSearch, only store the value. A listener that redraws on OnChange therefore sees appearance
 * changes but not search-option changes.
 */
#pragma once

#include <QString>
#include <memory>

#include "grid/ExObjTypes.h"
#include "platform/Graphics.h"

// A forward declaration is enough, since the constructor only takes a pointer.
class TComponent;

// The search bar below the grid.
class TSearchFooter : public TPersistent {
public:
    // At design time the captions and hints start with their English texts.
    TSearchFooter(TComponent* AOwner, bool DesignTime);
    ~TSearchFooter() override;
    QString ClassName() const override { return QStringLiteral("TSearchFooter"); }
    void Assign(const TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    // The font belongs to the footer and lives as long as it does. Editing it through this pointer
    // bypasses Changed, so OnChange does not fire.
    TFont* Font() const { return FFont.get(); }
    // Copies Value into the footer's own font rather than keeping the pointer.
    void SetFont(const TFont* Value);
    const QString& FindNextCaption() const { return FFindNextCaption; }
    void SetFindNextCaption(const QString& Value);
    const QString& FindPrevCaption() const { return FFindPrevCaption; }
    void SetFindPrevCaption(const QString& Value);
    const QString& MatchCaseCaption() const { return FMatchCaseCaption; }
    void SetMatchCaseCaption(const QString& Value);
    const QString& HighLightCaption() const { return FHighLightCaption; }
    void SetHighLightCaption(const QString& Value);
    const QString& HintFindNext() const { return FHintFindNext; }
    void SetHintFindNext(const QString& Value);
    const QString& HintFindPrev() const { return FHintFindPrev; }
    void SetHintFindPrev(const QString& Value);
    const QString& HintHighlight() const { return FHintHighlight; }
    void SetHintHighlight(const QString& Value);
    const QString& HintClose() const { return FHintClose; }
    void SetHintClose(const QString& Value);
    bool ShowFindNext() const { return FShowFindNext; }
    void SetShowFindNext(bool Value);
    bool ShowFindPrev() const { return FShowFindPrev; }
    void SetShowFindPrev(bool Value);
    bool ShowMatchCase() const { return FShowMatchCase; }
    void SetShowMatchCase(bool Value);
    bool ShowHighLight() const { return FShowHighLight; }
    void SetShowHighLight(bool Value);
    bool ShowClose() const { return FShowClose; }
    void SetShowClose(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value);
    bool AutoSearch() const { return FAutoSearch; }
    // This and the inline setters after it raise no OnChange and do not compare with the old
    // value.
    void SetAutoSearch(bool Value) { FAutoSearch = Value; }
    bool AlwaysHighLight() const { return FAlwaysHighLight; }
    void SetAlwaysHighLight(bool Value) { FAlwaysHighLight = Value; }
    bool SearchActiveColumnOnly() const { return FSearchActiveColumnOnly; }
    void SetSearchActiveColumnOnly(bool Value) { FSearchActiveColumnOnly = Value; }
    bool SearchMatchStart() const { return FSearchMatchStart; }
    void SetSearchMatchStart(bool Value) { FSearchMatchStart = Value; }
    bool SearchFixedCells() const { return FSearchFixedCells; }
    void SetSearchFixedCells(bool Value) { FSearchFixedCells = Value; }
    bool SearchHiddenRows() const { return FSearchHiddenRows; }
    void SetSearchHiddenRows(bool Value) { FSearchHiddenRows = Value; }
    Integer SearchColumn() const { return FSearchColumn; }
    void SetSearchColumn(Integer Value) { FSearchColumn = Value; }
    TSearchDirection SearchDirection() const { return FSearchDirection; }
    void SetSearchDirection(TSearchDirection Value) { FSearchDirection = Value; }
    // The text last searched for.
    const QString& LastSearch() const { return FLastSearch; }
    void SetLastSearch(const QString& Value) { FLastSearch = Value; }

    // Called with the footer as Sender after each change made through the notifying setters; empty
    // by default.
    TNotifyEvent OnChange;

private:
    void Changed();
    // Shared body of the caption and hint setters: stores the text into the referenced field, then
    // notifies.
    void SetText(QString& Field, const QString& Value);
    // Shared body of the visibility setters: stores and notifies only when Field differs from
    // Value.
    void SetShown(bool& Field, bool Value);

    TColor FColor = clWhite;
    TColor FColorTo = clBtnFace;
    // Created in the constructor and never reset, so it is not null while the footer exists.
    std::unique_ptr<TFont> FFont;
    QString FFindNextCaption, FFindPrevCaption, FMatchCaseCaption, FHighLightCaption;
    QString FHintFindNext, FHintFindPrev, FHintHighlight, FHintClose;
    // Every button starts shown, yet FVisible below starts false, so the bar itself starts hidden.
    bool FShowFindNext = true, FShowFindPrev = true, FShowMatchCase = true, FShowHighLight = true;
    bool FShowClose = true;
    bool FAutoSearch = true;
    bool FAlwaysHighLight = false, FSearchActiveColumnOnly = false, FSearchMatchStart = false;
    bool FSearchFixedCells = false, FSearchHiddenRows = false, FVisible = false;
    bool FAutoThemeAdapt = false;
    Integer FSearchColumn = -1;
    TSearchDirection FSearchDirection = sdTopBottom;
    // Set only through SetLastSearch; Assign leaves it as it was.
    QString FLastSearch;
};
