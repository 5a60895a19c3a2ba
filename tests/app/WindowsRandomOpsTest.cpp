// Random sequences of a user's input over the program as main() makes it:
// keys (down and up) into the focused control, quick and slow clicks at
// random points of the window on top, wheel turns, the boxes answered at
// random with Enter, Escape or a click on one of their buttons, file
// dialogs given another window's file or cancelled, and configurations
// switched through step 1's Open dialog; the roads beside them: the
// window's buttons pressed (the row and server buttons among them, also
// while the tables show nothing), double clicks slow and quick on cells
// (those that open a dialog among them), what an input method commits,
// text pasted (into edits that convert its case among others), and page
// switches by the keys, the wheel over a tab strip and the arrows on a tab
// (with an edit open on the page left). One table starts at the main window
// and reaches every step window from it; the other opens the other models'
// table windows.
//
// After every step:
//  - no exception reached the application;
//  - no unexpected error box: a step window opened from the main window
//    while the files hold nothing the runner typed and no file it gave
//    through a dialog reads only what the program wrote itself, so an error
//    box then is the program's own fault (the refusal of a step while no
//    configuration is open, or before its communication is set, aside);
//    an error box elsewhere may answer bad input and is not judged;
//  - every configuration file (*.xml under the program folder) is
//    well-formed, unless a file dialog was given it to write over;
//  - no file or folder under the program folder changed unless the step
//    activated a button that keeps (OK, Save, step 6's image), a window
//    closed with OK, or a file dialog was given a file;
//  - every text holding a word the runner typed, in a window that then
//    closed with OK, is in the files (an attribute, an element's text or a
//    folder name);
//  - no edit shows letters against its case, and no grid on a page not
//    shown keeps its editor open or the window's keys.
//
// The program runs on the main thread as ever; the sequence of steps is
// driven from a second thread that hands each step to the main thread and
// waits until the program is back in a message loop (the step's own, or
// that of a window the step opened): a step that opens a modal window does
// not return until a later step closes it.
#include "AppFixture.h"
#include "Keys.h"
#include "RandomOps.h"
#include "TableWindows.h"
#include "UrlCatcher.h"

#include "controls/ExPageControl.h"
#include "controls/FxButton.h"
#include "grid/BaseGrid.h"
#include "grid/ExGrid.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/DialogAnswerer.h"
#include "platform/TestHooks.h"
#include "shell/ULanguage.h"
#include "shell/UOpenConf.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

// A named namespace: this suite's files are compiled together in batches.
namespace windowops {

// ---------------------------------------------------------------------------
// The main thread's side: a call made there, done once the program waits for
// input again.

struct TCallRun {
    std::function<void()> Signal;
    Integer Level = 0;
    int Turns = 0;
    bool Finished = false;
    bool Signalled = false;
    bool Scripted = false;  // the call answers the window it opens itself
};

// The call running now (innermost).
TCallRun* Calling = nullptr;

void Probe(const std::shared_ptr<TCallRun>& run)
{
    if (run->Signalled)
        return;
    const bool waiting = run->Finished || (!run->Scripted && Application->ModalLevel() > run->Level);
    run->Turns = waiting ? run->Turns + 1 : 0;
    if (run->Turns >= 3) {
        run->Signalled = true;
        run->Signal();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [run] { Probe(run); });
}

// Runs Fn on the main thread from the driving thread; returns when the call
// is over or the program waits in a window the call opened.
void On_Main(const std::function<void()>& Fn)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    auto run = std::make_shared<TCallRun>();
    run->Signal = [&] {
        std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_one();
    };
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [run, Fn] {
            run->Level = Application->ModalLevel();
            QTimer::singleShot(0, QCoreApplication::instance(), [run] { Probe(run); });
            TCallRun* outer = Calling;
            Calling = run.get();
            Fn();
            Calling = outer;
            run->Finished = true;
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return done; });
}

// ---------------------------------------------------------------------------
// The program and what the runner knows of it.

bool Alive(const TCustomForm* form)
{
    for (Integer i = 0; Screen != nullptr && i < Screen->FormCount(); ++i)
        if (Screen->Forms(i) == form)
            return true;
    return false;
}

// Every control of Parent, depth first.
void Each_Control(TWinControl* Parent, const std::function<void(TControl*)>& Fn)
{
    for (Integer i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        Fn(c);
        if (auto* w = dynamic_cast<TWinControl*>(c))
            Each_Control(w, Fn);
    }
}

// The deepest shown control at a point of the form's client area.
TControl* Control_At(TCustomForm* form, TPoint pos)
{
    TWinControl* parent = form;
    TPoint p = pos;
    TControl* found = nullptr;
    for (;;) {
        TControl* c = parent->ControlAtPos(p, true);
        if (c == nullptr)
            return found;
        found = c;
        p = {p.X - c->Left(), p.Y - c->Top()};
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w == nullptr)
            return found;
        parent = w;
    }
}

// Controls the runner leaves alone: they reach outside the machine (a
// device, the maker's server, serial ports) or end the program.
bool Out_Of_Bounds(const TControl* c)
{
    static const QStringList names = {"Btn_Close", "Btn_Update", "Btn_Check_Update", "Btn_StartScan",
                                      "Btn_NewScan", "Btn_Scan_Server", "Btn_COM_List", "LL_Update"};
    for (; c != nullptr; c = c->Parent())
        if (names.contains(c->Name()) && !(c->Name() == "Btn_Close" && c->Owner() != FArvintoFirmWare))
            return true;
    return false;
}

// A button whose press keeps what the window holds.
bool Keeps(const TControl* c)
{
    if (c == nullptr)
        return false;
    const QString n = c->Name();
    return n.contains(QLatin1String("OK")) || n.contains(QLatin1String("Save")) || n == QLatin1String("Btn_CreateBin");
}

bool Runner_Text(const QString& t)
{
    for (const auto& w : keys::EveryScript())
        if (t.contains(w.Word))
            return true;
    return false;
}

struct TProgram {
    QTemporaryDir Tmp;
    std::unique_ptr<TApplication> App;
    std::unique_ptr<testsupport::UrlCatcher> Urls;
    // The windows open, the main one first, as the runner saw them.
    std::vector<TCustomForm*> Stack;
    std::map<QString, QByteArray> Files;
    std::set<QString> Written_Over;  // files a dialog was given to write
    // The windows the runner typed text into, and whether anything was kept
    // since it first typed (typed values may then be in the files).
    std::set<TCustomForm*> Typed_In;
    bool Typed_Kept = false;
    bool File_Given = false;
    bool Unwinding = false;
    std::mt19937 Rng;
    std::string Fault;
    size_t Boxes_Seen = 0;
    bool Step_Keeps = false;
    bool From_Main = false;  // the step was input to the main window
    // The texts holding the runner's words in each open window, as they were
    // before the step.
    std::map<TCustomForm*, QStringList> Kept_Texts;
    // Texts a dialog closed with OK handed to the window that opened it:
    // they go into a file when that window is kept.
    std::map<TCustomForm*, QStringList> Handed_Texts;

    TCustomForm* Top() const { return Stack.empty() ? nullptr : Stack.back(); }
    QString Folder() const { return Tmp.path(); }
};

TProgram* Current = nullptr;

// The files under the program folder, by relative name, and its folders
// (named with a closing "/").
std::map<QString, QByteArray> Read_Files(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            files[name + u'/'] = QByteArray();
            continue;
        }
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[name] = f.readAll();
    }
    return files;
}

// The configuration files' XML files, relative names.
QStringList Config_Files(const TProgram& P)
{
    QStringList names;
    for (const auto& [name, bytes] : P.Files)
        if (name.startsWith(QLatin1String("PROJECTS/")) && name.endsWith(QLatin1String(".xml")))
            names << name;
    return names;
}

// What the files hold for a reader: attribute values, element texts, and
// the names of files and folders; empty texts, one a line. An XML file that
// is not well-formed is named in Bad.
QString Corpus(const std::map<QString, QByteArray>& files, QStringList* Bad)
{
    QString all;
    for (const auto& [name, bytes] : files) {
        all += name + u'\n';
        if (!name.endsWith(QLatin1String(".xml")))
            continue;
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                for (const QXmlStreamAttribute& a : xml.attributes())
                    all += a.value().toString() + u'\n';
            else if (xml.isCharacters())
                all += xml.text().toString() + u'\n';
        }
        if (xml.hasError() && Bad != nullptr)
            *Bad << name + QStringLiteral(": ") + xml.errorString();
    }
    return all;
}

// The texts of the form's controls that hold a word the runner typed:
// shown edits and lists, and every cell of its grids but legends (the
// template editor's keyword list, whose one cell takes text that is no part
// of the template).
QStringList Runner_Texts(TCustomForm* form)
{
    QStringList texts;
    Each_Control(form, [&](TControl* c) {
        for (TControl* in = c; in != nullptr && in != form; in = in->Parent())
            if (form->ClassName() == QLatin1String("TFTopicTemplate") && in->Name() == QLatin1String("ESG_Keywords"))
                return;  // the legend or its cell editor
        if (auto* g = dynamic_cast<TBaseGrid*>(c)) {
            // Every column the grid keeps, hidden ones and those a window
            // shows elsewhere among them.
            for (Integer r = 0; r < g->RowCount(); ++r)
                for (Integer col = 0; col < std::max(g->ColCount(), g->TotalColCount()); ++col) {
                    const QString t = g->GridCells(col, r);
                    if (Runner_Text(t))
                        texts << t;
                }
        } else if ((dynamic_cast<TCustomEdit*>(c) != nullptr || dynamic_cast<TCustomComboBox*>(c) != nullptr)
                   && c->Showing() && Runner_Text(c->Text())) {
            texts << c->Text();
        }
    });
    return texts;
}

// The windows shown now that the runner has not seen open yet go on top;
// those gone or hidden come off.
void Track_Windows(TProgram& P, std::vector<std::pair<TCustomForm*, TModalResult>>* Closed = nullptr)
{
    std::vector<TCustomForm*> stack;
    for (TCustomForm* f : P.Stack) {
        if (Alive(f) && f->Visible())
            stack.push_back(f);
        else if (Closed != nullptr)
            Closed->push_back({f, Alive(f) ? f->ModalResult() : mrNone});
    }
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f->Visible() && std::find(stack.begin(), stack.end(), f) == stack.end())
            stack.push_back(f);
    }
    P.Stack = stack;
}

// Boxes and file dialogs as the runner answers them.
void Answer(const TShownDialog& d)
{
    TProgram* P = Current;
    if (P == nullptr)
        return;
    const uint32_t r = P->Rng();
    if (d.Kind == TShownDialog::MessageBox) {
        const std::vector<Integer> ids = DialogSeam::BoxButtons(d.Flags);
        if (P->Unwinding) {
            // Closing down: the answer that gives up (No, else Cancel).
            const bool no = std::find(ids.begin(), ids.end(), IDNO) != ids.end();
            DialogSeam::QueueAnswer(no ? IDNO : ids.front());
            return;
        }
        switch (r % 3) {
        case 0: DialogSeam::QueueKey(VK_RETURN); break;
        case 1: DialogSeam::QueueKey(VK_ESCAPE); break;
        default: DialogSeam::QueueAnswer(ids[(r / 3) % ids.size()]); break;
        }
        return;
    }
    if (d.Kind != TShownDialog::OpenDialog && d.Kind != TShownDialog::SaveDialog)
        return;
    const QStringList files = Config_Files(*P);
    if (P->Unwinding || r % 2 == 0 || files.isEmpty()) {
        DialogSeam::QueueCancel();
        return;
    }
    const QString name = P->Folder() + u'/' + files[int((r / 2) % files.size())];
    // What a dialog is given may be written (a save) or taken in at once
    // (a catalogue's copy).
    P->File_Given = true;
    P->Step_Keeps = true;
    if (d.Kind == TShownDialog::SaveDialog)
        P->Written_Over.insert(QDir(P->Folder()).relativeFilePath(name));
    DialogSeam::QueueFileName(name);
}

// ---------------------------------------------------------------------------
// The steps.

// Steps added later come after the first ones: a seed run with the first
// ones alone (Old_Op_Count) takes the steps it took then.
enum TOp {
    opType, opKey, opQuickClick, opSlowClick, opWheel, opSwitch, opOpenWindow,
    opButton, opDoubleClick, opCommit, opPaste, opPage,
};
const std::vector<std::string> Op_Names = {"type",        "key",         "quick click",  "slow click",
                                           "wheel",       "switch configuration", "open window", "button",
                                           "double click", "input method", "paste",        "page switch"};
constexpr int Old_Op_Count = 7;

// The other models' steps that open a table window.
const QStringList Other_Table_Steps = {
    "Btn_Modbus_Set_Access", "Btn_CAN_Rec_Frame", "Btn_CAN_Send_Frame", "Btn_PDO_CANopen",
    "Btn_SDO_Client_CANopen", "Btn_SDO_Server_CANopen", "Btn_DNet_Net", "Btn_DNet_Offset",
    "Btn_DMX_Default", "Btn_EtherNetIP_Access", "Btn_KNX_Access", "Btn_IEC61850_Client",
    "Btn_TLS_List_Certificates", "Btn_IEC61850_Access", "Btn_MQTT_Set_Topic", "Btn_OPC_UA_Client_Access",
    "Btn_OPC_UA_Server_Access", "Btn_S7_Protocol_Access", "Btn_SNMP_Manager_Access", "Btn_SNMP_Trap"};

// The point a click or a wheel turn aims at: half the time inside a shown
// control of the window, else anywhere in it.
TPoint Aim(TCustomForm* form, uint32_t arg)
{
    std::mt19937 rng(arg);
    std::vector<TControl*> shown;
    Each_Control(form, [&](TControl* c) {
        if (c->Showing() && c->Width() > 0 && c->Height() > 0)
            shown.push_back(c);
    });
    const auto within = [&](Integer n) { return n > 0 ? Integer(rng() % uint32_t(n)) : 0; };
    if (!shown.empty() && rng() % 2 == 0) {
        TControl* c = shown[rng() % shown.size()];
        const TPoint at = c->ClientToScreen({within(c->Width()), within(c->Height())});
        return form->ScreenToClient(at);
    }
    return {within(form->ClientWidth()), within(form->ClientHeight())};
}

const Word Nav_Keys[] = {VK_TAB, VK_TAB, VK_RETURN, VK_ESCAPE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_F2, VK_SPACE};

// The focused control, or the form itself.
TControl* Focused(TCustomForm* form)
{
    TWinControl* c = Screen->ActiveControl();
    return c != nullptr ? static_cast<TControl*>(c) : form;
}

// The button a key presses: the focused one (Enter or Space), else the
// window's default button (Enter).
TControl* Key_Target(TCustomForm* form, Word vk)
{
    TControl* focused = Focused(form);
    if (dynamic_cast<TFxButton*>(focused) != nullptr || dynamic_cast<TButton*>(focused) != nullptr || vk != VK_RETURN)
        return focused;
    TControl* found = focused;
    Each_Control(form, [&](TControl* c) {
        auto* fx = dynamic_cast<TFxButton*>(c);
        auto* b = dynamic_cast<TButton*>(c);
        if ((fx != nullptr && fx->Default()) || (b != nullptr && b->Default()))
            found = c;
    });
    return found;
}

// Step 1's Open dialog: the other configuration chosen and OK pressed, as
// soon as the dialog shows.
void Choose_In_Open_Dialog(const QString& Other, int Tries)
{
    TFOpenConf* dlg = FOpenConf;
    if (!dlg->Visible()) {
        if (Tries > 0)
            QTimer::singleShot(0, QCoreApplication::instance(), [Other, Tries] { Choose_In_Open_Dialog(Other, Tries - 1); });
        return;
    }
    const Integer index = dlg->SL->IndexOf(Other);
    for (Integer y = 0; index >= 0 && y < dlg->ListBox1->ClientHeight(); y += 2)
        if (dlg->ListBox1->ItemAtPos({10, y}) == index) {
            keys::Click(dlg->ListBox1, {10, y});
            break;
        }
    // The dialog closes once this call is back in its loop.
    const auto open = [dlg] { return Alive(dlg) && dlg->Visible() && dlg->ModalResult() == mrNone; };
    if (open())
        keys::Click(dlg->Btn_OK);
    if (open())
        keys::Click(dlg->Btn_Cancel);
    if (open())
        dlg->SetModalResult(mrCancel);
}

void Switch_Configuration(TProgram& P)
{
    const QString other = Project_Name == QLatin1String("Site1") ? QStringLiteral("Site2") : QStringLiteral("Site1");
    QTimer::singleShot(0, QCoreApplication::instance(), [other] { Choose_In_Open_Dialog(other, 50); });
    Calling->Scripted = true;
    keys::Click(FArvintoFirmWare->Btn_Open);
}

// The shown, enabled push buttons of the window that the runner may press.
std::vector<TControl*> Buttons_Of(TCustomForm* form)
{
    std::vector<TControl*> buttons;
    Each_Control(form, [&](TControl* c) {
        if (dynamic_cast<TFxButton*>(c) != nullptr && c->Showing() && c->Enabled() && !Out_Of_Bounds(c))
            buttons.push_back(c);
    });
    return buttons;
}

// The shown grids of the window.
std::vector<TExStringGrid*> Grids_Of(TCustomForm* form)
{
    std::vector<TExStringGrid*> grids;
    Each_Control(form, [&](TControl* c) {
        if (auto* g = dynamic_cast<TExStringGrid*>(c); g != nullptr && c->Showing() && c->Width() > 0)
            grids.push_back(g);
    });
    return grids;
}

// The shown page controls of the window and the places of their tabs, in
// their own client coordinates.
std::vector<std::pair<TControl*, TPoint>> Tabs_Of(TCustomForm* form)
{
    std::vector<std::pair<TControl*, TPoint>> tabs;
    Each_Control(form, [&](TControl* c) {
        if (!c->Showing())
            return;
        if (auto* pc = dynamic_cast<TPageControl*>(c)) {
            const TRect page = pc->DisplayRect();
            for (Integer i = 0, x = 20; i < pc->PageCount(); ++i, x += 60)
                tabs.push_back({c, {std::min<Integer>(x, c->Width() - 2), std::max<Integer>(page.Top / 2, 2)}});
        } else if (auto* ex = dynamic_cast<TExPageControl*>(c)) {
            for (Integer i = 0; i < ex->PageCount(); ++i) {
                const TRect r = ex->PageTabRect(i);
                if (!r.IsEmpty())
                    tabs.push_back({c, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}});
            }
        }
    });
    return tabs;
}

// What a paste brings: a word of a script, or a key as a tool gives it, in
// lower case (32 hexadecimal digits, or 16 space-separated bytes).
QString Paste_Text(uint32_t arg)
{
    const auto& words = keys::EveryScript();
    switch (arg % 4) {
    case 0: return QStringLiteral("0123456789abcdef0123456789abcdef");
    case 1: return QStringLiteral("a1b2c3d4e5f60718a1b2c3d4e5f60718");
    default: return words[(arg / 4) % words.size()].Word;
    }
}

void Apply(TProgram& P, const randomops::Step& S, bool Other_Models)
{
    TCustomForm* form = P.Top();
    if (form == nullptr || !Alive(form))
        return;
    const bool at_main = form == FArvintoFirmWare;
    P.From_Main = at_main;
    TOp op = TOp(S.Op);
    if (Other_Models && at_main && op != opSwitch)
        op = opOpenWindow;
    // The main window's own steps are clicks elsewhere.
    if (!at_main && op == opSwitch)
        op = opQuickClick;
    if (!at_main && op == opOpenWindow)
        op = opSlowClick;
    switch (op) {
    case opType: {
        const auto& words = keys::EveryScript();
        P.Typed_In.insert(form);
        keys::Type(words[S.Arg % words.size()].Word);
        break;
    }
    case opKey: {
        const Word vk = Nav_Keys[S.Arg % std::size(Nav_Keys)];
        TControl* target = Key_Target(form, vk);
        if (Out_Of_Bounds(target) || Out_Of_Bounds(Focused(form)))
            break;
        if (vk == VK_SPACE)
            P.Typed_In.insert(form);
        if (vk == VK_RETURN || vk == VK_SPACE)
            P.Step_Keeps = Keeps(target);
        const TShiftState shift = vk == VK_TAB && S.Arg % 20 == 1 ? TShiftState(ssShift) : TShiftState();
        keys::Press(vk, shift, vk == VK_RETURN ? QStringLiteral("\r") : vk == VK_SPACE ? QStringLiteral(" ") : QString());
        break;
    }
    case opQuickClick:
    case opSlowClick: {
        const TPoint at = Aim(form, S.Arg);
        TControl* target = Control_At(form, at);
        if (Out_Of_Bounds(target))
            break;
        P.Step_Keeps = Keeps(target);
        TestInput::RoutedMouse(form, TestInput::rmDown, at);
        if (op == opSlowClick)
            keys::Turn();
        // The press may have closed the window.
        if (Alive(form) && form->Visible())
            TestInput::RoutedMouse(form, TestInput::rmUp, at);
        break;
    }
    case opWheel: {
        const TPoint at = Aim(form, S.Arg);
        if (!Out_Of_Bounds(Control_At(form, at)))
            TestInput::Wheel(form, S.Arg % 2 ? 120 : -120, at);
        break;
    }
    case opSwitch:
        if (at_main)
            Switch_Configuration(P);
        break;
    case opOpenWindow: {
        if (!at_main)
            break;
        if (!Other_Models) {
            TFxButton* steps[] = {FArvintoFirmWare->Btn_New,    FArvintoFirmWare->Btn_Open,
                                  FArvintoFirmWare->Btn_Prm_Gen, FArvintoFirmWare->Btn_LoRaWAN_Access,
                                  FArvintoFirmWare->Btn_BACnet_SetAccess, FArvintoFirmWare->Btn_CreateBin,
                                  FArvintoFirmWare->Btn_Info, FArvintoFirmWare->Btn_Opz};
            TFxButton* b = steps[S.Arg % std::size(steps)];
            P.Step_Keeps = Keeps(b);
            keys::Click(b);
            break;
        }
        const QString name = Other_Table_Steps[int(S.Arg % Other_Table_Steps.size())];
        for (TFxButton* b : FArvintoFirmWare->Other_Step_Buttons)
            if (b->Name() == name) {
                // Hidden for this model: its click, as the button gives it.
                FArvintoFirmWare->Btn_Click(b);
                break;
            }
        break;
    }
    case opButton: {
        // The row and server buttons among the others, slowly or quickly.
        const std::vector<TControl*> buttons = Buttons_Of(form);
        if (buttons.empty())
            break;
        TControl* b = buttons[S.Arg % buttons.size()];
        P.Step_Keeps = Keeps(b);
        if ((S.Arg / 7) % 2 == 0)
            keys::Click(b);
        else
            keys::QuickClick(b);
        break;
    }
    case opDoubleClick: {
        // A cell in view, the header row now and then: a cell dialog, a
        // server dialog, a column sized.
        const std::vector<TExStringGrid*> grids = Grids_Of(form);
        if (grids.empty())
            break;
        TExStringGrid* g = grids[S.Arg % grids.size()];
        std::mt19937 rng(S.Arg);
        const Integer rows = std::max<Integer>(g->VisibleRowCount(), 1);
        const Integer cols = std::max<Integer>(g->VisibleColCount(), 1);
        const Integer row = rng() % 8 == 0 ? 0 : g->TopRow() + Integer(rng() % uint32_t(rows));
        const Integer col = g->LeftCol() + Integer(rng() % uint32_t(cols));
        if (row >= g->RowCount() || col >= g->ColCount())
            break;
        const TRect r = g->CellRect(col, row);
        if (r.IsEmpty())
            break;
        P.Step_Keeps = false;
        keys::DoubleClick(g, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, rng() % 2 == 0);
        break;
    }
    case opCommit: {
        // What an input method commits, into the focused control.
        const auto& words = keys::EveryScript();
        P.Typed_In.insert(form);
        keys::Commit(words[S.Arg % words.size()].Word);
        break;
    }
    case opPaste:
        if (Out_Of_Bounds(Focused(form)))
            break;
        P.Typed_In.insert(form);
        keys::Paste(Paste_Text(S.Arg));
        break;
    case opPage: {
        // Another page by the keys on the focused control, a wheel turn over
        // a tab strip, or a click on a tab and the arrows.
        const std::vector<std::pair<TControl*, TPoint>> tabs = Tabs_Of(form);
        switch (S.Arg % 5) {
        case 0: keys::Press(VK_TAB, TShiftState(ssCtrl)); break;
        case 1: keys::Press(VK_NEXT, TShiftState(ssCtrl)); break;
        case 2: keys::Press(VK_PRIOR, TShiftState(ssCtrl)); break;
        case 3:
            if (!tabs.empty()) {
                const auto& [control, at] = tabs[(S.Arg / 5) % tabs.size()];
                TestInput::Wheel(control, (S.Arg / 7) % 2 ? 120 : -120, at);
            }
            break;
        default:
            if (!tabs.empty()) {
                const auto& [control, at] = tabs[(S.Arg / 5) % tabs.size()];
                keys::Click(control, at);
                keys::Press((S.Arg / 7) % 2 ? VK_RIGHT : VK_LEFT);
            }
            break;
        }
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// The checks.

// The error boxes that refuse a step the program's state does not allow:
// no configuration open, or one whose communication is not set yet.
bool State_Refusal(const QString& Text)
{
    for (Integer n : {18, 1357})
        if (Text == Lang_Text(n))
            return true;
    return false;
}

std::string Check(TProgram& P)
{
    if (!P.Fault.empty())
        return P.Fault;
    std::vector<std::pair<TCustomForm*, TModalResult>> closed;
    const std::vector<TCustomForm*> before = P.Stack;
    Track_Windows(P, &closed);
    for (const auto& [form, result] : closed)
        if (result == mrOk)
            P.Step_Keeps = true;

    // Boxes: a window opened from the main window on the program's own
    // files (no typed value kept, no file given through a dialog) shows no
    // error, but for a refusal of the state.
    const bool own_files = !P.Typed_Kept && !P.File_Given;
    const auto& shown = DialogSeam::Shown();
    for (size_t i = P.Boxes_Seen; i < shown.size(); ++i) {
        const TShownDialog& d = shown[i];
        if (d.Kind != TShownDialog::MessageBox || (d.Flags & MB_ICONMASK) != MB_ICONERROR)
            continue;
        if (!P.From_Main || !own_files || State_Refusal(d.Text))
            continue;
        return "an error box opening a window on the program's own files: \"" + d.Text.toStdString() + "\"";
    }
    P.Boxes_Seen = shown.size();

    // Files.
    const auto files = Read_Files(P.Folder());
    if (files != P.Files && !P.Step_Keeps) {
        std::string changed;
        for (const auto& [name, bytes] : files) {
            const auto it = P.Files.find(name);
            if (it == P.Files.end() || it->second != bytes)
                changed += " " + name.toStdString();
        }
        for (const auto& [name, bytes] : P.Files)
            if (files.count(name) == 0)
                changed += " " + name.toStdString() + "(gone)";
        return "files changed by a step that keeps nothing:" + changed;
    }
    if (files != P.Files && !P.Typed_In.empty())
        P.Typed_Kept = true;
    P.Files = files;
    QStringList bad;
    const QString corpus = Corpus(files, &bad);
    for (const QString& b : bad)
        if (b.startsWith(QLatin1String("PROJECTS/")) && P.Written_Over.count(b.section(QStringLiteral(": "), 0, 0)) == 0)
            return "a configuration file the program cannot read back: " + b.toStdString();

    // What every window shows: an edit of upper (lower) case shows no letter
    // of the other; no grid on a page not shown keeps its editor open or the
    // window's keys.
    for (TCustomForm* f : P.Stack) {
        std::string fault;
        Each_Control(f, [&](TControl* c) {
            if (!fault.empty())
                return;
            if (auto* e = dynamic_cast<TCustomEdit*>(c); e != nullptr && e->CharCase() != ecNormal) {
                const bool upper = e->CharCase() == ecUpperCase;
                for (const QChar ch : e->Text())
                    if (upper ? ch.isLower() && ch.toUpper() != ch : ch.isUpper() && ch.toLower() != ch)
                        fault = e->Name().toStdString() + " of " + f->ClassName().toStdString() + " shows \""
                                + e->Text().toStdString() + "\" against its letter case";
            }
            if (auto* g = dynamic_cast<TExStringGrid*>(c); g != nullptr && !g->Showing()
                && (g->EditorMode() || g->ContainsControl(f->ActiveControl())))
                fault = (g->EditorMode() ? "an edit stays open in " : "the keys go to ") + g->Name().toStdString()
                        + " of " + f->ClassName().toStdString() + " on a page not shown";
        });
        if (!fault.empty())
            return fault;
    }

    // What the runner typed and kept with OK. A dialog opened from another
    // step window hands its values to that window, not to a file.
    for (const auto& [form, result] : closed) {
        QStringList kept = P.Kept_Texts[form] + P.Handed_Texts[form];
        P.Handed_Texts.erase(form);
        if (result != mrOk)
            continue;
        const auto at = std::find(before.begin(), before.end(), form);
        TCustomForm* opener = at == before.begin() || at == before.end() ? nullptr : *(at - 1);
        if (opener != nullptr && opener != FArvintoFirmWare
            && std::find(P.Stack.begin(), P.Stack.end(), opener) != P.Stack.end()) {
            P.Handed_Texts[opener] += kept;
            continue;
        }
        for (const QString& t : kept)
            if (!corpus.contains(t.trimmed()))
                return "\"" + t.toStdString() + "\", typed into " + form->ClassName().toStdString()
                       + " and kept with OK, is in no file";
    }
    // Before the next step: what the open windows hold. What a dialog
    // handed to its window and the window showed, but shows no more, the
    // user removed there (a server added, then deleted).
    std::map<TCustomForm*, QStringList> shown_before;
    shown_before.swap(P.Kept_Texts);
    for (TCustomForm* f : P.Stack)
        if (f != FArvintoFirmWare) {
            P.Kept_Texts[f] = Runner_Texts(f);
            if (const auto h = P.Handed_Texts.find(f); h != P.Handed_Texts.end())
                h->second.removeIf([&](const QString& t) { return shown_before[f].contains(t) && !P.Kept_Texts[f].contains(t); });
        }
    P.Step_Keeps = false;
    return {};
}

// ---------------------------------------------------------------------------
// A sequence's program: made and closed on the main thread.

struct TRun {
    std::unique_ptr<TProgram> P;
    ~TRun()
    {
        if (!P)
            return;
        // Every window open is cancelled, innermost first, until none is.
        On_Main([this] {
            P->Unwinding = true;
            DialogSeam::Clear();
        });
        for (int i = 0; i < 50; ++i) {
            bool open = false;
            On_Main([&] {
                open = Application->ModalLevel() > 0;
                if (!open)
                    return;
                Track_Windows(*P);
                for (auto it = P->Stack.rbegin(); it != P->Stack.rend(); ++it)
                    if (Alive(*it) && (*it)->Modal()) {
                        (*it)->SetModalResult(mrCancel);
                        break;
                    }
            });
            if (!open)
                break;
        }
        On_Main([this] {
            if (Application->ModalLevel() > 0)
                ADD_FAILURE() << "a window would not close";
            P->App.reset();
            Current = nullptr;
            P.reset();
            DialogSeam::Clear();
        });
    }
};

std::unique_ptr<TRun> Make_Run()
{
    auto run = std::make_unique<TRun>();
    On_Main([&] {
        auto p = std::make_unique<TProgram>();
        const QString folder = p->Folder();
        for (const char* site : {"Site1", "Site2"}) {
            QDir().mkpath(folder + "/PROJECTS/" + site + "/bin");
            QFile f(folder + "/PROJECTS/" + site + "/ParGen.xml");
            if (f.open(QIODevice::WriteOnly))
                f.write("<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
                        "<BACnet_Master_Type>0</BACnet_Master_Type></Par_Gen>");
        }
        QFile s(folder + "/Arvinto.xml");
        if (s.open(QIODevice::WriteOnly))
            s.write("<Conf_Settings><lastproj><projectname>Site1</projectname></lastproj></Conf_Settings>");
        s.close();
        Exe_Folder = folder;
        Project_Name.clear();
        Project_Folder.clear();
        DialogSeam::Clear();
        p->Urls = std::make_unique<testsupport::UrlCatcher>();
        p->App = std::make_unique<TApplication>(nullptr);
        Current = p.get();
        Create_Windows(*p->App);
        FArvintoFirmWare->Show();
        TestInput::ActivateWindow(FArvintoFirmWare);
        keys::Turn();
        Track_Windows(*p);
        p->Files = Read_Files(folder);
        p->Boxes_Seen = DialogSeam::Shown().size();
        run->P = std::move(p);
    });
    return run;
}

// Runs the suite's seeds with the driving thread; the main thread runs the
// program's message loops meanwhile.
std::string Run_Seeds(bool Other_Models, uint32_t First, int Seeds, int Steps, int Op_Count = int(Op_Names.size()))
{
    randomops::Suite<TRun> suite;
    suite.OpNames.assign(Op_Names.begin(), Op_Names.begin() + Op_Count);
    suite.Make = [] { return Make_Run(); };
    suite.Apply = [Other_Models](TRun& R, const randomops::Step& S) {
        TProgram& P = *R.P;
        On_Main(
            [&P, S, Other_Models] {
                P.Rng.seed(S.Arg);
                try {
                    Apply(P, S, Other_Models);
                } catch (const std::exception& e) {
                    P.Fault = std::string("exception: ") + e.what();
                }
            });
    };
    suite.Check = [](TRun& R) {
        std::string fault;
        On_Main([&] { fault = Check(*R.P); });
        return fault;
    };

    // The program's per-user data folder is the run's own.
    QTemporaryDir data_home;
    const QByteArray saved_data_home = qgetenv("XDG_DATA_HOME");
    const bool had_data_home = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data_home.path().toUtf8());

    std::string fault;
    QEventLoop loop;
    DialogSeam::SetUnansweredHandler([](const TShownDialog&) {});
    DialogSeam::SetAnswerer(Answer);
    const auto exception = Application->OnException;
    Application->OnException = [](TObject*, const std::exception& e) {
        if (Current != nullptr && Current->Fault.empty())
            Current->Fault = std::string("an exception reached the application: ") + e.what();
    };
    std::thread driver([&] {
        fault = randomops::Run(suite, First, Seeds, Steps);
        QMetaObject::invokeMethod(&loop, [&] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    driver.join();
    Application->OnException = exception;
    DialogSeam::SetAnswerer({});
    DialogSeam::SetUnansweredHandler([](const TShownDialog& d) {
        ADD_FAILURE() << "A dialog nobody answered: " << d.Text.toStdString();
    });
    if (had_data_home)
        qputenv("XDG_DATA_HOME", saved_data_home);
    else
        qunsetenv("XDG_DATA_HOME");
    return fault;
}

// A seed here starts the whole program and opens its windows, hundreds of
// times the cost of a seed of the grid's runner: ARVINTO_WINDOW_RANDOM_SEEDS,
// when set, counts them in place of ARVINTO_RANDOM_SEEDS (the sanitizer run
// sets it lower).
int Seeds()
{
    if (const char* s = std::getenv("ARVINTO_WINDOW_RANDOM_SEEDS"))
        if (std::atoi(s) > 0)
            return std::atoi(s);
    return randomops::SeedCount(6);
}

// A seed runs 200 steps: 40 a seed found nothing in thousands of seeds
// where 200 found a fault in a few dozen.
constexpr int Steps = 200;

TEST(WindowsRandomOps, TheMainWindowAndItsStepsHoldUnderAnyInput)
{
    EXPECT_EQ(Run_Seeds(false, 1, Seeds(), Steps), "");
}

TEST(WindowsRandomOps, TheOtherModelsTableWindowsHoldUnderAnyInput)
{
    EXPECT_EQ(Run_Seeds(true, 1, Seeds(), Steps), "");
}

// Seeds that once failed, with the steps and the sequence length of their
// time: a variable typed into the OPC UA client's table with no server to
// hold it (689); one typed into a blank row of the IEC 61850 client's
// tables, which stands for nothing (792); a text typed into the OPC UA
// server dialog's Authorization list, stored as "Certificate" with no
// certificate (10058). And the runner's own: a server typed into the OPC
// UA client's Add Server dialog, then deleted in the window before OK, which
// the runner still looked for in the files (8242); a word typed into the
// keyword list of the MQTT template editor, a legend (2496); a template
// the runner did not see in the MQTT table, whose column it did not read,
// and so still looked for after a pasted row replaced it (3157).
TEST(WindowsRandomOps, SeedsThatOnceFailedHold)
{
    const int all = int(Op_Names.size());
    const struct {
        uint32_t Seed;
        int Steps;
        int Ops;
    } seeds[] = {{689, 40, Old_Op_Count}, {792, 40, Old_Op_Count}, {10058, 200, Old_Op_Count}, {8242, 200, all}, {2496, 200, all}, {3157, 200, all}};
    for (const auto& s : seeds)
        EXPECT_EQ(Run_Seeds(true, s.Seed, 1, s.Steps, s.Ops), "") << s.Seed;
}

} // namespace windowops
