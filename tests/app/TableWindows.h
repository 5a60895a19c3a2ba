#pragma once
// The windows of the program that keep their tables through the table
// engine, and files of their tables made from the engine's description.

#include <functional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTimer>

#include "Keys.h"

#include "bacnet/UBACnetAccess.h"
#include "bacnet/UBACnetSlaveSetAccess.h"
#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"
#include "shell/DialogFrame.h"
#include "shell/TableEngine.h"
#include "shell/URuleTableFrame.h"

// Shows the window as its step does and gives it the keys; a box it shows
// fails the test.
inline void Show_As_Step(TForm* form)
{
    DialogSeam::Clear();
    form->Hide();
    form->SetModalResult(mrNone);
    form->Show();
    TestInput::ActivateWindow(form);
    keys::Turn();
    for (const TShownDialog& d : DialogSeam::Shown())
        ADD_FAILURE() << d.Text.toStdString();
    DialogSeam::Clear();
}

// Runs Action once Form shows (a modal dialog that input about to be sent
// opens), the form then active; looked for every few milliseconds, for at
// most a few seconds.
inline void When_Shown(TForm* Form, std::function<void()> Action, int Tries = 1000)
{
    QTimer::singleShot(Tries == 1000 ? 0 : 5, [Form, Action = std::move(Action), Tries] {
        if (!Form->Visible()) {
            if (Tries > 0)
                When_Shown(Form, Action, Tries - 1);
            return;
        }
        TestInput::ActivateWindow(Form);
        keys::Turn();
        Action();
    });
}

// The centre of real column Col in row Row, scrolled into view first as the
// user does with the scroll bars.
inline TPoint Cell_Centre(TExColumnGrid* g, Integer Col, Integer Row)
{
    const Integer shown = g->DisplColIndex(Col);
    const auto in_view = [&] { return shown >= g->LeftCol() && shown < g->LeftCol() + g->VisibleColCount(); };
    for (Integer left = shown; left > g->FixedCols() && !in_view(); --left)
        g->SetLeftCol(left);
    if (Row < g->TopRow() || Row >= g->TopRow() + g->VisibleRowCount())
        g->SetTopRow(g->FixedRows());
    const TRect r = g->CellRect(shown, Row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// A click on a button, slow or quick (press and release in one turn of the
// event loop).
inline void Click_Button(TControl* Button, bool Quick)
{
    if (Quick)
        keys::QuickClick(Button);
    else
        keys::Click(Button);
}

// Cancel, slow or quick, closes the window with the Cancel result.
inline void Cancel_Window(TStepDialog* Form, bool Quick)
{
    Click_Button(Form->Btn_Cancel, Quick);
    EXPECT_EQ(Form->ModalResult(), mrCancel);
    Form->Hide();
}

// The table engine of a table window; nullptr for other windows.
inline TTableEngine* Engine_Of(TForm* form)
{
    if (auto* w = dynamic_cast<TRuleTableForm*>(form))
        return &w->Tables();
    if (auto* w = dynamic_cast<TFBACnetAccess*>(form))
        return &w->Tables();
    if (auto* w = dynamic_cast<TFBACnetSlaveSetAccess*>(form))
        return &w->Tables();
    return nullptr;
}

// The windows made at start-up that keep their tables in a configuration
// file through the engine, with their engines; with Every, also those whose
// tables the engine shows but whose file another reader keeps (the OPC UA
// client's).
inline std::vector<std::pair<TStepDialog*, TTableEngine*>> Table_Windows(bool Every = false)
{
    std::vector<std::pair<TStepDialog*, TTableEngine*>> windows;
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
        auto* form = dynamic_cast<TStepDialog*>(Screen->Forms(i));
        TTableEngine* e = form != nullptr ? Engine_Of(form) : nullptr;
        if (e != nullptr && (Every || !e->Description().File().Path->isEmpty()))
            windows.emplace_back(form, e);
    }
    return windows;
}

// A file of the engine's tables with Rows(t) rows in table t: every column
// at its default, the key column numbered where its default is blank, the
// Enable column at Enable where it is given, and the attributes Values names
// ("Name=value|...") at those values.
inline QByteArray Default_Rows_File(const TTableEngine& e, const std::function<Integer(Integer Table)>& Rows,
                                    const char* Enable = nullptr, const QString& Values = QString())
{
    QHash<QString, QString> given;
    for (const QString& pair : Values.split(u'|', Qt::SkipEmptyParts))
        given.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    const auto escaped = [](QString s) {
        return s.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;")).replace(u'<', QStringLiteral("&lt;"));
    };
    const TTableFile d = e.Description();
    const TRuleFile& f = d.File();
    QString xml = QStringLiteral("<%1>").arg(QString::fromLatin1(f.Root));
    for (Integer t = 0; t < e.Count(); ++t) {
        const TRuleTable& table = e.Table(t);
        if (table.Element != nullptr)
            xml += QStringLiteral("<%1>").arg(QString::fromLatin1(table.Element));
        for (Integer r = 1; r <= Rows(t); ++r) {
            xml += u'<' + QString::fromLatin1(f.Row);
            for (size_t c = 0; c < table.Columns.size(); ++c) {
                const TRuleColumn& col = table.Columns[c];
                if (col.Attribute == nullptr)
                    continue;
                QString value = QString::fromUtf8(col.Default);
                if (Integer(c) + 1 == table.Key && value.trimmed().isEmpty())
                    value = QString::number(r);
                if (c == 0 && table.Enable && Enable != nullptr)
                    value = QString::fromLatin1(Enable);
                value = given.value(QString::fromLatin1(col.Attribute), value);
                xml += QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(col.Attribute), escaped(value));
            }
            xml += QStringLiteral("/>");
        }
        if (table.Element != nullptr)
            xml += QStringLiteral("</%1>").arg(QString::fromLatin1(table.Element));
    }
    xml += QStringLiteral("</%1>").arg(QString::fromLatin1(f.Root));
    return xml.toUtf8();
}
