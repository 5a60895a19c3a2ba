/*
 * Message boxes, MessageDlg, ShowMessage and the file dialogs, each passing through one
 * process-wide seam before anything is shown. A box or file dialog first takes the front of its
 * own queue; if that queue is empty, the answerer may fill it. Failing that, in strict or headless
 * mode the dialog is recorded with its cancel answer and reported unanswered. Only otherwise does
 * a real Qt dialog run, between ModalStarted and ModalFinished. Each path of a box or file dialog
 * appends a TShownDialog to the shown list, and print dialogs share the same queues and list
 * through TakePrintAnswer, Record and WillAnswerPrint.
 */
#include "platform/Dialogs.h"
#include "platform/DialogAnswerer.h"

#include <deque>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "platform/Form.h"
#include "platform/TestHooks.h"

namespace {

// A queued file dialog answer: with Cancel set, Execute returns false and Name is ignored;
// otherwise Name is completed by Execute's finish step.
struct TFileAnswer {
    bool Cancel;
    QString Name;
};

// A queued box answer: a button's ID, or a key pressed on the box (Key not 0).
struct TBoxAnswer {
    Integer Id;
    Word Key;
};

// Three queues, taken front first by boxes, file dialogs and print dialogs, plus the record of
// everything shown and the hooks. The answerer is consulted only when the queue for the dialog's
// own kind is empty.
struct TSeam {
    std::deque<TBoxAnswer> answers;
    std::deque<TFileAnswer> files;
    std::deque<bool> prints;
    std::vector<TShownDialog> shown;
    bool strict = false;
    std::function<void(const TShownDialog&)> unanswered;
    std::function<void(const TShownDialog&)> answerer;
};

TSeam& Seam()
{
    // A function-local static, so the seam exists on first use from any of the functions below.
    static TSeam seam;
    return seam;
}

// No screen to show a real box on: a box would wait for ever.
bool Headless()
{
    const QString p = QGuiApplication::platformName();
    // With no application instance, or on the offscreen or minimal platform, nothing could show or
    // answer a box.
    return QCoreApplication::instance() == nullptr || p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

bool MustNotBlock()
{
    return Seam().strict || Headless();
}

// A set handler replaces the stderr line entirely.
void ReportUnanswered(const TShownDialog& d)
{
    if (Seam().unanswered) {
        Seam().unanswered(d);
        return;
    }
    std::fprintf(stderr, "Unanswered dialog: %s %s\n", qPrintable(d.Caption), qPrintable(d.Text));
}

// The IDs a box of these flags offers; the first is what Escape gives.
std::vector<Integer> BoxAnswers(Cardinal flags)
{
    // Only the low four bits choose the buttons, and an unknown type falls back to a single OK.
    // For example, MB_YESNO gives {IDNO, IDYES}, with IDNO as the Escape answer.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDCANCEL, IDOK};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDCANCEL, IDYES, IDNO};
    case MB_YESNO: return {IDNO, IDYES};
    case MB_RETRYCANCEL: return {IDCANCEL, IDRETRY};
    default: return {IDOK};
    }
}

// The buttons in the platform's order (OK/Yes/Abort/Retry first).
std::vector<Integer> ButtonOrder(Cardinal flags)
{
    const auto ids = BoxAnswers(flags);
    // Moves the Escape answer from front to back: {IDCANCEL, IDYES, IDNO} becomes {IDYES, IDNO,
    // IDCANCEL}, while a single {IDOK} stays as it is.
    std::vector<Integer> order(ids.begin() + (ids.size() > 1 ? 1 : 0), ids.end());
    if (ids.size() > 1)
        order.push_back(ids.front());
    return order;
}

// The button Enter presses: the default one.
Integer DefaultAnswer(Cardinal flags)
{
    const auto order = ButtonOrder(flags);
    // Bits 8 and 9 index ButtonOrder, clamped to the last button. MB_YESNO|MB_DEFBUTTON2 gives
    // index 1, which is IDNO; MB_OK|MB_DEFBUTTON3 clamps index 2 to 0, which is IDOK.
    return order[std::min<size_t>((flags >> 8) & 0x3, order.size() - 1)];
}

Integer RealMessageBox(const QString& text, const QString& caption, Cardinal flags)
{
    QMessageBox box;
    box.setWindowTitle(caption);
    box.setText(text);
    // Icon values outside these four show no icon.
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { Integer id; QMessageBox::StandardButton qt; };
    static const B map[] = {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
                            {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
                            {IDNO, QMessageBox::No}};
    const auto ids = BoxAnswers(flags);
    std::vector<QPushButton*> buttons;
    // Buttons are added in ButtonOrder so that their indexes match DefaultAnswer's.
    for (Integer id : ButtonOrder(flags))
        for (const B& b : map)
            if (b.id == id)
                buttons.push_back(box.addButton(b.qt));
    // The same clamp as DefaultAnswer, so Enter on a real box and a queued VK_RETURN give the same
    // button.
    const size_t def = std::min<size_t>((flags >> 8) & 0x3, buttons.size() - 1);
    box.setDefaultButton(buttons[def]);
    for (const B& b : map)
        if (b.id == ids.front())
            box.setEscapeButton(box.button(b.qt));
    Application->ModalStarted();
    box.exec();
    Application->ModalFinished();
    // A box closed without any of these buttons yields the Escape answer.
    QAbstractButton* clicked = box.clickedButton();
    for (const B& b : map)
        if (clicked != nullptr && clicked == box.button(b.qt))
            return b.id;
    return ids.front();
}

QString QtFilter(const QString& filter)
{
    // Turns "Text|*.txt;*.log|All|*.*" into "Text (*.txt *.log);;All (*.*)". A trailing
    // description with no pattern is dropped.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.trimmed());
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

Integer ShowMessageBox(const QString& Text, const QString& Caption, Cardinal Flags)
{
    TShownDialog d;
    d.Kind = TShownDialog::MessageBox;
    d.Text = Text;
    d.Caption = Caption;
    d.Flags = Flags;
    const auto ids = BoxAnswers(Flags);
    TSeam& s = Seam();
    // The answerer runs only when nothing is queued for boxes; the queue is checked again
    // afterwards, so an answerer that queues nothing falls through to the unanswered path.
    if (s.answers.empty() && s.answerer)
        s.answerer(d);
    if (!s.answers.empty()) {
        const TBoxAnswer a = s.answers.front();
        s.answers.pop_front();
        // Enter gives the default button; any other key gives the Escape answer.
        if (a.Key != 0) {
            // The box closes on the key's down; its up comes once the event
            // loop has turned, to whatever holds the focus then.
            d.Result = a.Key == VK_RETURN ? DefaultAnswer(Flags) : ids.front();
            d.Answered = true;
            s.shown.push_back(d);
            // The zero-delay timer delivers the key's up only after the current call returns and
            // the event loop turns.
            QTimer::singleShot(0, QCoreApplication::instance(), [key = a.Key] { TestInput::FocusKeyUp(key); });
            return d.Result;
        }
        d.Result = a.Id;
        // An ID the box does not offer is reported with that ID still in Result. The recorded
        // entry and the return value then become the Escape answer, with Answered left false.
        d.Answered = std::find(ids.begin(), ids.end(), d.Result) != ids.end();
        s.shown.push_back(d);
        if (!d.Answered) {
            ReportUnanswered(d);  // an answer the box does not offer
            s.shown.back().Result = ids.front();
            return ids.front();
        }
        return d.Result;
    }
    // Nothing is queued and the box may not block, so the box is recorded with its Escape answer,
    // Answered stays false, and it is reported.
    if (MustNotBlock()) {
        d.Result = ids.front();
        s.shown.push_back(d);
        ReportUnanswered(d);
        return d.Result;
    }
    d.Result = RealMessageBox(Text, Caption, Flags);
    d.Answered = true;
    s.shown.push_back(d);
    return d.Result;
}

Integer MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx)
{
    // mtCustom and any other type get no icon and the application title as caption.
    Cardinal flags = 0;
    QString caption;
    switch (DlgType) {
    case mtWarning: flags |= MB_ICONWARNING; caption = QStringLiteral("Warning"); break;
    case mtError: flags |= MB_ICONERROR; caption = QStringLiteral("Error"); break;
    case mtInformation: flags |= MB_ICONINFORMATION; caption = QStringLiteral("Information"); break;
    case mtConfirmation: flags |= MB_ICONQUESTION; caption = QStringLiteral("Confirm"); break;
    default: caption = Application->Title(); break;
    }
    const bool yes = Buttons & mbYes, no = Buttons & mbNo, ok = Buttons & mbOK, cancel = Buttons & mbCancel;
    // The first match wins. mbYesNoCancel gives MB_YESNOCANCEL; any set holding mbAbort without a
    // yes/no or OK/Cancel pair gives MB_ABORTRETRYIGNORE; unmatched sets such as mbYes alone get a
    // single OK.
    if (yes && no && cancel) flags |= MB_YESNOCANCEL;
    else if (yes && no) flags |= MB_YESNO;
    else if (ok && cancel) flags |= MB_OKCANCEL;
    else if (Buttons & mbAbort) flags |= MB_ABORTRETRYIGNORE;
    else if ((Buttons & mbRetry) && cancel) flags |= MB_RETRYCANCEL;
    else flags |= MB_OK;
    // Modal results and box IDs have the same numbers.
    return ShowMessageBox(Msg, caption, flags);
}

void ShowMessage(const QString& Msg)
{
    ShowMessageBox(Msg, Application->Title(), MB_OK);
}

bool TOpenDialog::Execute()
{
    TShownDialog d;
    // The record starts with the dialog's current FileName, and it is overwritten only when a name
    // is chosen.
    d.Kind = IsSave() ? TShownDialog::SaveDialog : TShownDialog::OpenDialog;
    d.Caption = FTitle;
    d.Filter = FFilter;
    d.InitialDir = FInitialDir;
    d.DefaultExt = FDefaultExt;
    d.FileName = FFileName;
    TSeam& s = Seam();
    if (s.files.empty() && s.answerer)
        s.answerer(d);
    // Relative names are taken in InitialDir, and DefaultExt is added only when the name has no
    // suffix, with a leading dot on DefaultExt dropped. For example, "report" with InitialDir
    // "/tmp" and DefaultExt ".txt" becomes "/tmp/report.txt", then native separators.
    auto finish = [&](const QString& chosen) {
        QString name = chosen;
        QFileInfo fi(name);
        if (fi.isRelative() && !FInitialDir.isEmpty())
            name = QDir(FInitialDir).filePath(name);
        if (!FDefaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += u'.' + (FDefaultExt.startsWith(u'.') ? FDefaultExt.mid(1) : FDefaultExt);
        FFileName = QDir::toNativeSeparators(name);
        return true;
    };
    // A queued cancel still counts as answered, with Result 0.
    if (!s.files.empty()) {
        const TFileAnswer a = s.files.front();
        s.files.pop_front();
        d.Answered = true;
        if (a.Cancel) {
            d.Result = 0;
            s.shown.push_back(d);
            return false;
        }
        finish(a.Name);
        d.Result = 1;
        d.FileName = FFileName;
        s.shown.push_back(d);
        return true;
    }
    // Nothing is queued and nothing may block, so Result stays 0, Answered stays false, and
    // FileName is left unchanged.
    if (MustNotBlock()) {
        s.shown.push_back(d);
        ReportUnanswered(d);
        return false;
    }
    QFileDialog dlg(nullptr, FTitle, FInitialDir);
    dlg.setAcceptMode(IsSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog insists on an existing file only with ofFileMustExist; a save dialog accepts
    // any name.
    dlg.setFileMode(IsSave() ? QFileDialog::AnyFile : ((FOptions & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString qf = QtFilter(FFilter);
    if (!qf.isEmpty()) {
        const QStringList filters = qf.split(QStringLiteral(";;"));
        dlg.setNameFilters(filters);
        // FilterIndex is 1-based, and a value outside the list leaves the dialog's own selection.
        if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
            dlg.selectNameFilter(filters[FFilterIndex - 1]);
    }
    if (!FDefaultExt.isEmpty())
        dlg.setDefaultSuffix(FDefaultExt);
    if (!FFileName.isEmpty())
        dlg.selectFile(FFileName);
    Application->ModalStarted();
    // Accepting with no selected file counts as a cancel.
    const bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    Application->ModalFinished();
    d.Answered = true;
    d.Result = ok ? 1 : 0;
    if (ok) {
        finish(dlg.selectedFiles().first());
        d.FileName = FFileName;
    }
    s.shown.push_back(d);
    return ok;
}

namespace DialogSeam {
// A Key of 0 marks an ID answer, so QueueKey's entry leaves Id at 0.
void QueueAnswer(Integer id) { Seam().answers.push_back({id, 0}); }
void QueueKey(Word Key) { Seam().answers.push_back({0, Key}); }
void QueueFileName(const QString& name) { Seam().files.push_back({false, name}); }
void QueueCancel() { Seam().files.push_back({true, QString()}); }
void QueuePrintAnswer(bool Print) { Seam().prints.push_back(Print); }
const std::vector<TShownDialog>& Shown() { return Seam().shown; }
// Strict mode, the unanswered handler and the answerer survive Clear.
void Clear()
{
    Seam().answers.clear();
    Seam().files.clear();
    Seam().prints.clear();
    Seam().shown.clear();
}
// Counts leftovers in all three queues together.
Integer PendingAnswers() { return Integer(Seam().answers.size() + Seam().files.size() + Seam().prints.size()); }
void SetStrict(bool strict) { Seam().strict = strict; }
void SetUnansweredHandler(std::function<void(const TShownDialog&)> handler) { Seam().unanswered = std::move(handler); }
void SetAnswerer(std::function<void(const TShownDialog&)> answerer) { Seam().answerer = std::move(answerer); }
std::vector<Integer> BoxButtons(Cardinal Flags) { return BoxAnswers(Flags); }

// Takes the front print answer if there is one; with none queued and blocking forbidden, it
// records Result 0 unanswered and still returns true. Only a false return leaves d unrecorded, for
// the caller's Record.
bool TakePrintAnswer(TShownDialog& d)
{
    TSeam& s = Seam();
    if (!s.prints.empty()) {
        d.Answered = true;
        d.Result = s.prints.front() ? 1 : 0;
        s.prints.pop_front();
        s.shown.push_back(d);
        return true;
    }
    if (MustNotBlock()) {
        d.Result = 0;
        s.shown.push_back(d);
        ReportUnanswered(d);
        return true;
    }
    return false;
}

void Record(const TShownDialog& d) { Seam().shown.push_back(d); }
// True in exactly the cases where TakePrintAnswer returns true.
bool WillAnswerPrint() { return !Seam().prints.empty() || MustNotBlock(); }
} // namespace DialogSeam
