// TCellGraphic: what a cell carries besides its text.

#include "grid/ExGridCellGraphic.h"

#include <cmath>

#include "grid/ExObjFiles.h"
#include "platform/Bitmap.h"
#include "platform/StringList.h"

// Frees what a cell's graphic owns, copies its settings from another graphic, makes it a tri-state
// check box, and fits a picture into a cell's space. What is deleted depends on the type.
// ctBitmap, ctPicture, ctFilePicture, ctBitButton, ctRadio and ctIcon objects are deleted only
// when CellCreated is set. The lists of ctImages and ctBalloon are always deleted. A check box or
// radio button frees its balloon text list only when CellAngle is 1. GetPictureSize reads the
// stretch mode from CellAngle and the padding from CellIndex, where AddPicture and AddFilePicture
// store them.
TCellGraphic::~TCellGraphic()
{
    switch (CellType) {
    case ctBitmap:
    case ctPicture:
    case ctFilePicture:
    case ctBitButton:
    case ctRadio:
        if (CellCreated)
            delete FCellBitmap;
        break;
    case ctIcon:
        if (CellCreated)
            delete FCellIcon;
        break;
    case ctImages:
    case ctBalloon:
        delete FCellBitmap;
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctRadioButton:
        // A check box or radio button with a balloon owns its text list.
        if (CellAngle == 1)
            delete FCellBitmap;
        break;
    default:
        break;
    }
}

void TCellGraphic::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TCellGraphic*>(Source);
    // A null source, a source that is not a TCellGraphic, or the graphic itself leaves every field
    // as it is.
    if (src == nullptr || src == this)
        return;
    // The bitmap and icon pointers and CellCheckBoxState are not among the fields copied;
    // CellCreated is.
    CellType = src->CellType;
    CellVAlign = src->CellVAlign;
    CellHAlign = src->CellHAlign;
    CellIndex = src->CellIndex;
    CellTransparent = src->CellTransparent;
    CellValue = src->CellValue;
    CellAngle = src->CellAngle;
    CellBoolean = src->CellBoolean;
    CellErrFrom = src->CellErrFrom;
    CellErrLen = src->CellErrLen;
    CellText = src->CellText;
    CellCreated = src->CellCreated;
    CellBitmapColor = src->CellBitmapColor;
    CellIconColor = src->CellIconColor;
}

void TCellGraphic::SetCheckBox(TCheckBoxState State, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign)
{
    CellType = ctTriStateCheckBox;
    CellCheckBoxState = State;
    // CellBoolean is cleared; the tri-state value lives in CellCheckBoxState.
    CellBoolean = false;
    CellHAlign = HAlign;
    CellVAlign = VAlign;
    CellTransparent = Transparent;
}

void TCellGraphic::GetPictureSize(Integer& W, Integer& H) const
{
    Integer pw = 0, ph = 0;
    if (CellType == ctPicture) {
        const auto* picture = dynamic_cast<const TPicture*>(FCellBitmap);
        // When the picture slot holds no object of the expected class, W and H come back
        // unchanged.
        if (picture == nullptr)
            return;
        pw = picture->Width();
        ph = picture->Height();
    } else if (CellType == ctFilePicture) {
        const auto* picture = dynamic_cast<const TFilePicture*>(FCellBitmap);
        if (picture == nullptr)
            return;
        pw = picture->Width();
        ph = picture->Height();
    } else {
        return;
    }
    // W and H come in as the space available and leave as the size to draw; the padding in
    // CellIndex is taken off each of them once.
    W -= CellIndex;
    H -= CellIndex;
    // Halves round to even.
    const auto round = [](double V) { return Integer(std::nearbyint(V)); };
    const auto aspect = [&](double Rx, double Ry) {
        // The smaller ratio wins and scales the other side: a 200x100 picture in a 100x100 space
        // gives Rx 0.5 and Ry 1, so H becomes 50 and W stays 100.
        if (Rx < Ry)
            H = round(ph * Rx);
        else
            W = round(pw * Ry);
    };
    switch (TStretchMode(CellAngle)) {
    // noStretch draws the picture at its own size, whatever the space.
    case noStretch:
        W = pw;
        H = ph;
        break;
    // Stretch fills the whole padded space.
    case Stretch:
        break;
    case Shrink:
        // Shrink uses the picture's own size when it fits, and otherwise fills the space.
        if (pw <= W && ph <= H) {
            W = pw;
            H = ph;
        }
        break;
    case StretchWithAspectRatio:
        // A picture side of 0 counts as ratio 1, so there is no division by zero.
        aspect(pw > 0 ? double(W) / pw : 1.0, ph > 0 ? double(H) / ph : 1.0);
        break;
    case ShrinkWithAspectRatio:
        if (pw <= W && ph <= H) {
            W = pw;
            H = ph;
        } else {
            // The ratios are capped at 1, so a picture is only ever made smaller, never larger.
            aspect(std::min(1.0, pw > 0 ? double(W) / pw : 1.0), std::min(1.0, ph > 0 ? double(H) / ph : 1.0));
        }
        break;
    }
}
