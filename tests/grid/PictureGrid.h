#pragma once
// A grid shown on a form, as a table window shows one, whose cells name
// pictures.
#include "grid/ExGrid.h"

#include "platform/Form.h"

#include <memory>

struct TPictureGrid {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TExStringGrid* Grid = new TExStringGrid(Form.get());

    // Cols x Rows cells over the form's Width x Height pixels.
    TPictureGrid(Integer Cols, Integer Rows, Integer Width, Integer Height)
    {
        Form->SetClientSize(Width, Height);
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, Width, Height);
        Grid->SetColCount(Cols);
        Grid->SetRowCount(Rows);
        Form->Show();
    }

    // The cell's text is a mini-HTML picture of that address, as a
    // Mnemonic cell holds one.
    void Name(Integer Col, Integer Row, const QString& Address)
    {
        Grid->SetCells(Col, Row, QStringLiteral("<IMG src=\"%1\">").arg(Address));
    }
};
