// Drag and drop of grid cells: the base drop target and source, the data
// object offered for dragged cells and columns, and the dropped-format reader.
#include "esgdd.h"

#include "platform/Clipboard.h"
#include "platform/StringList.h"
#include "platform/Streams.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <utility>
#include <QUrl>


namespace {

// Identifiers of the four registered formats. They are 0 until RegisterGridFormats runs, and gRTF
// being non-zero is what marks them as registered.
Cardinal gRTF = 0, gGridColumn = 0, gGridCells = 0, gURL = 0;
// Read by the drop target, the data object and BlockOf's callers; when false, RTF is neither
// offered by a source nor taken by a drop.
bool gRTFFlag = false;

// These names are turned into mime types through RegisteredMime. The clipboard code uses the same
// strings for the cell and RTF formats, so a drop and a clipboard read find the same data.
const char* const RTFName = "Rich Text Format";
const char* const GridColumnName = "Grid Column";
const char* const GridCellsName = "TExStringGrid Cells";
const char* const URLName = "UniformResourceLocator";

// The mime type Qt gives a registered clipboard format of that name.
QString RegisteredMime(const char* Name)
{
    return ClipboardFormatMime(QLatin1String(Name));
}

// Writes v little-endian into four bytes that must already exist at at. For example, 0x01020304
// becomes the bytes 04 03 02 01.
void PutLong(QByteArray& b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Reads four little-endian bytes. An offset that leaves fewer than four bytes yields 0 instead of
// reading past the end, so the header fields of a short block read as zero.
std::uint32_t GetLong(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(Byte(b.at(at + i))) << (8 * i);
    return v;
}

// Adds a zero byte after the ANSI text so that a reader such as AnsiText can find where the text
// ends.
QByteArray AnsiBlock(const QString& S)
{
    QByteArray b = EncodeText(S, TTextEncoding::ANSI, false);
    b.append('\0');
    return b;
}

// UTF-16 little-endian with a two-byte zero terminator. For example, "ab" gives six bytes: 61 00
// 62 00 00 00.
QByteArray WideBlock(const QString& S)
{
    QByteArray b(qsizetype(S.size()) * 2 + 2, '\0');
    for (qsizetype i = 0; i < S.size(); ++i) {
        b[2 * i] = char(S.at(i).unicode() & 0xFF);
        b[2 * i + 1] = char(S.at(i).unicode() >> 8);
    }
    return b;
}

// The ANSI text of a block up to its first zero byte.
QString AnsiText(const QByteArray& b)
{
    // When the block has no zero byte, the whole block is taken as text.
    const qsizetype end = b.indexOf('\0');
    return DecodeText(end < 0 ? b : b.left(end));
}

// The UTF-16 text from byte offset At up to a zero unit; Next gets the
// offset after that zero.
QString WideText(const QByteArray& b, qsizetype At, qsizetype* Next = nullptr)
{
    QString s;
    qsizetype p = At;
    // Steps two bytes at a time and stops before a lone trailing byte. When no zero unit is found,
    // Next ends at the last whole pair instead of past a terminator.
    for (; p + 1 < b.size(); p += 2) {
        const char16_t u = char16_t(Byte(b.at(p)) | (Byte(b.at(p + 1)) << 8));
        if (u == 0) {
            p += 2;
            break;
        }
        s += QChar(u);
    }
    if (Next)
        *Next = p;
    return s;
}

// The platform's file-list block: list offset, drop point, flags, wide flag,
// then the names (UTF-16), each ended by a zero, and an empty name.
QByteArray DropFilesBlock(const QStringList& Files)
{
    // The 20-byte header holds the list offset at byte 0 (20, so the names start right after it)
    // and the wide flag at byte 16 (1). The drop point and flags stay zero. For example, one file
    // "a" gives 20 + 4 + 2 = 26 bytes.
    QByteArray b(20, '\0');
    PutLong(b, 0, 20);
    PutLong(b, 16, 1);
    for (const QString& f : Files)
        b += WideBlock(f);
    // The extra zero unit is the empty name that ends the list; ReadDropFiles stops when it meets
    // it.
    b += QByteArray(2, '\0');
    return b;
}

// The block of one format as a dropped object offers it; empty when absent.
QByteArray BlockOf(const QMimeData* Data, Cardinal Format)
{
    // Format 0 is what the registered identifiers read as before registration, so no block is
    // produced for them.
    if (!Data || Format == 0)
        return {};
    // Both text formats come from the one plain text Qt holds: ANSI with a zero byte, or UTF-16
    // with a zero unit.
    if (Format == CF_UNICODETEXT || Format == CF_TEXT) {
        if (!Data->hasText())
            return {};
        return Format == CF_TEXT ? AnsiBlock(Data->text()) : WideBlock(Data->text());
    }
    if (Format == CF_RTF()) {
        // The registered name is tried first, then the two common RTF mime types. A zero is
        // appended when missing, so RTF() can read up to it.
        QByteArray b = Data->data(RegisteredMime(RTFName));
        if (b.isEmpty())
            b = Data->data(QStringLiteral("text/rtf"));
        if (b.isEmpty())
            b = Data->data(QStringLiteral("application/rtf"));
        if (!b.isEmpty() && !b.endsWith('\0'))
            b.append('\0');
        return b;
    }
    if (Format == CF_GRIDCOLUMN())
        return Data->data(RegisteredMime(GridColumnName));
    if (Format == CF_GRIDCELLS())
        return Data->data(RegisteredMime(GridCellsName));
    if (Format == CF_HDROP) {
        // Only local file URLs count as files. Remote URLs are left for CF_URL, so one URL list
        // can feed both formats.
        QStringList files;
        for (const QUrl& u : Data->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
        return files.isEmpty() ? QByteArray() : DropFilesBlock(files);
    }
    if (Format == CF_URL()) {
        // A block under the registered URL name wins. Otherwise the first non-local URL is offered
        // as ANSI text.
        QByteArray b = Data->data(RegisteredMime(URLName));
        if (!b.isEmpty())
            return b;
        for (const QUrl& u : Data->urls())
            if (!u.isLocalFile())
                return AnsiBlock(u.toString());
        return {};
    }
    return {};
}

} // namespace

// ------------------------------------------------------------ unit state

void RegisterGridFormats()
{
    // Repeated calls return here, so the identifiers never change once set.
    if (gRTF != 0)
        return;
    // Numbered as the platform numbers registered clipboard formats.
    gRTF = 0xC100;
    gGridColumn = 0xC101;
    gGridCells = 0xC102;
    gURL = 0xC103;
}

Cardinal CF_RTF() { return gRTF; }
Cardinal CF_GRIDCOLUMN() { return gGridColumn; }
Cardinal CF_GRIDCELLS() { return gGridCells; }
Cardinal CF_URL() { return gURL; }

void SetOleDropRTFFlag(bool Value)
{
    gRTFFlag = Value;
}

bool OleDropRTFFlag()
{
    return gRTFFlag;
}

// The result is never DROPEFFECT_NONE. For example, Allowed = DROPEFFECT_COPY without Ctrl fails
// the MOVE test and gives COPY.
Integer DropEffectFor(WPARAM KeyState, Integer Allowed)
{
    if (KeyState & MK_CONTROL)
        return DROPEFFECT_COPY;
    return (Allowed & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// ------------------------------------------------------------ TEnumFormats

TEnumFormats::TEnumFormats(const QMimeData* DataObject)
    : FDataObject(DataObject), FFiles(std::make_unique<TStringList>())
{
    RegisterGridFormats();
    // Probes all seven formats in this fixed order and lists only those with a non-empty block.
    // HasFormat therefore answers from this list, and Handle re-reads the data when asked.
    for (Cardinal f : {CF_UNICODETEXT, CF_TEXT, CF_RTF(), CF_GRIDCOLUMN(), CF_GRIDCELLS(), CF_HDROP, CF_URL()})
        if (!BlockOf(FDataObject, f).isEmpty())
            FEnumerator.push_back(TFormatEtc{f, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    // The list is complete here, so the first Next starts at its first entry.
    Reset();
}

TEnumFormats::~TEnumFormats() = default;

void TEnumFormats::Reset()
{
    FPosition = 0;
}

bool TEnumFormats::Next()
{
    // FCount counts every call, including the final one that finds nothing.
    ++FCount;
    FValid = FPosition < FEnumerator.size();
    // When the list is exhausted, FFormatEtc keeps the last format but FValid turns false, so
    // Handle returns empty.
    if (FValid)
        FFormatEtc = FEnumerator[FPosition++];
    return FValid;
}

bool TEnumFormats::HasFormat(Cardinal Format)
{
    // Restarts from the first entry every time. Each Has… call therefore moves the current format,
    // and the following GlobalHandle reads whichever format was found last.
    Reset();
    while (Next())
        if (FFormatEtc.cfFormat == Format)
            return true;
    return false;
}

QByteArray TEnumFormats::Handle(Cardinal Medium) const
{
    // Every listed entry has TYMED_HGLOBAL, so only a medium mask including it returns data.
    if (!FValid || (FFormatEtc.tymed & Medium) == 0)
        return {};
    return BlockOf(FDataObject, FFormatEtc.cfFormat);
}

QString TEnumFormats::Text()
{
    // HasText leaves CF_UNICODETEXT current, so the block read is the UTF-16 one, starting at
    // offset 0.
    return HasText() ? WideText(GlobalHandle(), 0) : QString();
}

QString TEnumFormats::RTF()
{
    return HasRTF() ? AnsiText(GlobalHandle()) : QString();
}

Integer TEnumFormats::Col()
{
    if (!HasCol())
        return -1;
    const QByteArray b = GlobalHandle();
    // The column is the first four little-endian bytes of the block that GetData writes for
    // CF_GRIDCOLUMN.
    return b.size() >= 4 ? Integer(GetLong(b, 0)) : -1;
}

std::unique_ptr<TMemoryStream> TEnumFormats::Stream()
{
    if (!HasGridCells())
        return nullptr;
    const QByteArray b = GlobalHandle();
    // A cells block is an 8-byte header, whose first four bytes hold the byte count, followed by
    // the stream bytes.
    if (b.size() < 8)
        return nullptr;
    // The byte count as written, bounded by what the block holds.
    const qsizetype n = std::min<qsizetype>(GetLong(b, 0), b.size() - 8);
    auto s = std::make_unique<TMemoryStream>();
    s->WriteBuffer(b.constData() + 8, n);
    // Rewinds so the drop override reads from the first byte.
    s->SetPosition(0);
    return s;
}

bool TEnumFormats::ReadDropFiles()
{
    // Cleared first, so Files never keeps names from an earlier call, even when this call finds no
    // file list.
    FFiles->Clear();
    if (!HasFile())
        return false;
    const QByteArray b = GlobalHandle();
    // The header's wide flag, at byte 16, chooses between UTF-16 and ANSI names.
    const bool wide = GetLong(b, 16) != 0;
    // The list offset is rounded down to an even value, so UTF-16 names are read on two-byte
    // boundaries.
    qsizetype p = qsizetype(GetLong(b, 0)) & ~qsizetype(1);
    while (p < b.size()) {
        QString name;
        if (wide) {
            name = WideText(b, p, &p);
        } else {
            // ANSI names are zero-terminated byte runs. A name without a terminator runs to the
            // end of the block, and the loop then ends.
            const qsizetype end = b.indexOf('\0', p);
            name = DecodeText(b.mid(p, end < 0 ? -1 : end - p));
            p = end < 0 ? b.size() : end + 1;
        }
        // An empty name is the list's end marker, and reading stops there.
        if (name.isEmpty())
            break;
        FFiles->Add(name);
    }
    return FFiles->Count() > 0;
}

// ---------------------------------------------------------- drop target

HRESULT TESGDropTarget::DragEnter(const QMimeData* DataObject, WPARAM KeyState, TPoint, Integer& Effect)
{
    // The formats are read once on entry. DragOver has no data object, so it relies on FOk and
    // FDropFormats set here.
    TEnumFormats r(DataObject);
    const bool text = r.HasText(), files = r.HasFile(), rtf = r.HasRTF(), col = r.HasCol(), url = r.HasURL(),
               cells = r.HasGridCells();
    // Dropped cells are accepted whatever the Accept flags say. RTF counts only when RTF drops are
    // switched on and text is accepted.
    FOk = (text && FAcceptText) || (files && FAcceptFiles) || (rtf && gRTFFlag && FAcceptText)
          || (col && FAcceptCols) || (url && FAcceptURLs) || cells;
    FDropFormats = TDropFormats();
    // FDropFormats records every format present, accepted or not, so DragMouseMove can judge the
    // position by what is offered.
    const std::pair<bool, TDropFormat> present[] = {{text, dfText}, {files, dfFile}, {rtf, dfRTF},
                                                    {col, dfCol},   {url, dfURL},    {cells, dfGridCells}};
    for (auto [has, f] : present)
        if (has)
            FDropFormats.Include(f);
    // Effect comes in as the effects the source allows and goes out as the effect chosen for them.
    Effect = FOk ? DropEffectFor(KeyState, Effect) : DROPEFFECT_NONE;
    DragMouseEnter();
    return S_OK;
}

HRESULT TESGDropTarget::DragOver(WPARAM KeyState, TPoint Pt, Integer& Effect)
{
    Effect = FOk ? DropEffectFor(KeyState, Effect) : DROPEFFECT_NONE;
    // Allow starts from the computed effect. An override of DragMouseMove can clear it to refuse a
    // drop at this point.
    bool allow = Effect != DROPEFFECT_NONE;
    DragMouseMove(Pt, allow, FDropFormats);
    if (!allow)
        Effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT TESGDropTarget::DragLeave()
{
    DragMouseLeave();
    return S_OK;
}

HRESULT TESGDropTarget::Drop(const QMimeData* DataObject, WPARAM KeyState, TPoint Pt, Integer& Effect)
{
    // FOk from the last DragEnter decides whether anything is dropped.
    if (!FOk) {
        Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    TEnumFormats r(DataObject);
    // A column drop excludes every other format. Otherwise cells win over RTF, and RTF over text,
    // and files and URLs are delivered as well. The Accept flags are not checked again here.
    if (r.HasCol()) {
        DropCol(Pt, r.Col());
    } else {
        if (r.HasGridCells())
            DropStream(Pt, r.Stream());
        else if (gRTFFlag && r.HasRTF())
            DropRTF(Pt, r.RTF());
        else if (r.HasText())
            DropText(Pt, r.Text());
        if (r.ReadDropFiles())
            DropFiles(Pt, r.Files());
        if (r.HasURL()) {
            // Text() moves the current format to CF_UNICODETEXT. HasURL is called again so that
            // GlobalHandle reads the URL block when there is no plain text.
            QString text = r.Text();
            if (text.isEmpty() && r.HasURL())
                text = AnsiText(r.GlobalHandle());
            DropURL(Pt, text);
        }
    }
    // The effect is worked out again from the keys, whether or not an override used the data.
    Effect = DropEffectFor(KeyState, Effect);
    return S_OK;
}

bool DispatchDragEvent(TESGDropTarget* Target, QEvent* Event, TPoint Origin)
{
    if (!Target || !Event)
        return false;
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(Event);
        const QPoint local = e->position().toPoint();
        // Qt gives the position relative to the window, so Origin is added to turn it into the
        // screen point the target expects.
        const TPoint pt(Origin.X + local.x(), Origin.Y + local.y());
        const WPARAM keys = DragKeyStateOf(int(e->buttons()), int(e->modifiers()));
        // The target receives Qt's possible actions as the allowed effects and narrows them down.
        Integer effect = DropEffectsOf(int(e->possibleActions()));
        if (Event->type() == QEvent::DragEnter)
            Target->DragEnter(e->mimeData(), keys, pt, effect);
        else if (Event->type() == QEvent::DragMove)
            Target->DragOver(keys, pt, effect);
        else
            Target->Drop(e->mimeData(), keys, pt, effect);
        // The event is answered with whatever effect the target left. Even an ignored event counts
        // as handled.
        if (effect == DROPEFFECT_NONE) {
            e->setDropAction(Qt::IgnoreAction);
            e->ignore();
        } else {
            e->setDropAction(Qt::DropAction(QtActionOf(effect)));
            e->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        Target->DragLeave();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------- drop source

HRESULT TESGDropSource::QueryContinueDrag(bool EscapePressed, WPARAM KeyState)
{
    HRESULT result = S_OK;
    // Escape is checked before the button, so Escape cancels even while the button is still held.
    if (EscapePressed) {
        DragFinished();
        result = DRAGDROP_S_CANCEL;
    } else if ((KeyState & MK_LBUTTON) == 0) {
        DragFinished();
        result = DRAGDROP_S_DROP;
    }
    // QueryDrag runs on every query, including the one that ends the drag, after DragFinished.
    QueryDrag();
    return result;
}

HRESULT TESGDropSource::GiveFeedback(Integer Effect)
{
    // RunDrag reads this after the drag has ended. Feedback of no effect turns a finished drag
    // into a cancel.
    FNoAccept = Effect == DROPEFFECT_NONE;
    CurrentEffect(Effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

// ----------------------------------------------------------- data object

TSourceDataObject::TSourceDataObject(const QString& Text, const QString& RTF, Integer Column, TMemoryStream* Cells)
    : textdata(Text), rtfdata(RTF), scolidx(Column), memstr(Cells)
{
    // Registering here makes CF_RTF() and the other registered identifiers non-zero before any
    // format is compared against them.
    RegisterGridFormats();
}

HRESULT TSourceDataObject::EnumFormatEtc(Integer Direction, std::unique_ptr<TSourceEnumFormatEtc>& Enum) const
{
    if (Direction != DATADIR_GET) {
        Enum.reset();
        return E_NOTIMPL;
    }
    Enum = std::make_unique<TSourceEnumFormatEtc>(scolidx != -1, memstr != nullptr);
    return S_OK;
}

HRESULT TSourceDataObject::QueryGetData(const TFormatEtc& Format) const
{
    // Only content aspect on TYMED_HGLOBAL is served, and both must match exactly.
    if (Format.dwAspect != DVASPECT_CONTENT || Format.tymed != TYMED_HGLOBAL)
        return DV_E_FORMATETC;
    const Cardinal f = Format.cfFormat;
    const bool text = !textdata.isEmpty();
    if ((f == CF_TEXT || f == CF_UNICODETEXT) && text)
        return S_OK;
    // RTF is offered only alongside non-empty text, with RTF switched on, and when RTF text was
    // given.
    if (f == CF_RTF() && text && gRTFFlag && !rtfdata.isEmpty())
        return S_OK;
    if (f == CF_GRIDCELLS() && memstr)
        return S_OK;
    if (f == CF_GRIDCOLUMN() && scolidx != -1)
        return S_OK;
    return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetData(const TFormatEtc& Format, QByteArray& Medium) const
{
    // Medium is cleared first, so a refused format leaves it empty.
    Medium.clear();
    if (QueryGetData(Format) != S_OK)
        return DV_E_FORMATETC;
    const Cardinal f = Format.cfFormat;
    if (f == CF_TEXT) {
        Medium = AnsiBlock(textdata);
    } else if (f == CF_UNICODETEXT) {
        Medium = WideBlock(textdata);
    } else if (f == CF_RTF()) {
        Medium = AnsiBlock(rtfdata);
    } else if (f == CF_GRIDCOLUMN()) {
        Medium = QByteArray(4, '\0');
        PutLong(Medium, 0, std::uint32_t(scolidx));
    } else {
        const QByteArray& bytes = memstr->Bytes();
        Medium = QByteArray(8, '\0');
        // Same layout as TEnumFormats::Stream reads: the count goes in bytes 0–3, bytes 4–7 stay
        // zero, and the data starts at 8. For example, a 10-byte stream gives an 18-byte block.
        PutLong(Medium, 0, std::uint32_t(bytes.size()));
        Medium += bytes;
    }
    return S_OK;
}

std::unique_ptr<QMimeData> TSourceDataObject::ToMimeData() const
{
    auto mime = std::make_unique<QMimeData>();
    std::unique_ptr<TSourceEnumFormatEtc> formats;
    EnumFormatEtc(DATADIR_GET, formats);
    TFormatEtc f;
    // The enumerator always lists text, wide text and RTF. GetData refuses those the object cannot
    // supply, and they are skipped.
    while (formats->Next(1, &f, nullptr) == S_OK) {
        QByteArray block;
        if (GetData(f, block) != S_OK)
            continue;
        if (f.cfFormat == CF_UNICODETEXT) {
            mime->setText(textdata);
        } else if (f.cfFormat == CF_RTF()) {
            mime->setData(RegisteredMime(RTFName), block);
            // The registered format keeps the trailing zero; text/rtf gets the same RTF without
            // it.
            mime->setData(QStringLiteral("text/rtf"), block.left(block.size() - 1));
        } else if (f.cfFormat == CF_GRIDCOLUMN()) {
            mime->setData(RegisteredMime(GridColumnName), block);
        } else if (f.cfFormat == CF_GRIDCELLS()) {
            mime->setData(RegisteredMime(GridCellsName), block);
        }
        // CF_TEXT travels as the same plain text.
    }
    return mime;
}

// ------------------------------------------------------ format enumerator

TSourceEnumFormatEtc::TSourceEnumFormatEtc(bool HasCol, bool HasGridCells, std::size_t Index) : FIndex(Index)
{
    // The three text formats are always listed; QueryGetData decides later whether they carry
    // data.
    for (Cardinal f : {CF_TEXT, CF_UNICODETEXT, CF_RTF()})
        FFormats.push_back(TFormatEtc{f, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    if (HasCol)
        FFormats.push_back(TFormatEtc{CF_GRIDCOLUMN(), DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    if (HasGridCells)
        FFormats.push_back(TFormatEtc{CF_GRIDCELLS(), DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
}

HRESULT TSourceEnumFormatEtc::Next(Integer Count, TFormatEtc* Elements, Integer* Fetched)
{
    Integer n = 0;
    // Elements must have room for Count entries. Fewer are filled only when the list runs out.
    while (n < Count && FIndex < FFormats.size())
        Elements[n++] = FFormats[FIndex++];
    if (Fetched)
        *Fetched = n;
    return n == Count ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(Integer Count)
{
    // A negative count skips nothing. For example, with three formats at index 2, Skip(5) clamps
    // to 3 and returns S_FALSE.
    FIndex += std::size_t(std::max(Count, 0));
    if (FIndex > FFormats.size()) {
        FIndex = FFormats.size();
        return S_FALSE;
    }
    return S_OK;
}

HRESULT TSourceEnumFormatEtc::Reset()
{
    FIndex = 0;
    return S_OK;
}

std::unique_ptr<TSourceEnumFormatEtc> TSourceEnumFormatEtc::Clone() const
{
    // The copy keeps the current index, so the clone continues from the same place.
    return std::make_unique<TSourceEnumFormatEtc>(*this);
}

// ---------------------------------------------------------------- drags

namespace {

// The picture set for the next drag. RunDrag takes it and clears it, so it shows only once.
QImage g_dragPicture;
// Kept for LastDragPicture, so the picture of the last drag can be read after it ends.
QImage g_lastPicture;
TPoint g_dragHotSpot;

HRESULT RunDrag(TESGDropSource* Source, const TSourceDataObject& Data, Integer OkEffects, Integer& Effect)
{
    // Clearing the picture here means a later drag shows none unless SetNextDragPicture is called
    // again.
    const QImage picture = std::exchange(g_dragPicture, QImage());
    g_lastPicture = picture;
    Qt::DropAction action = Qt::IgnoreAction;
    // The DragSeam path replaces Qt's drag loop. It makes one continue query and one feedback call
    // around the run so the source sees the same calls as in a real drag.
    if (DragSeam::TakesNextDrag()) {
        std::unique_ptr<QMimeData> mime = Data.ToMimeData();
        if (Source)
            Source->QueryContinueDrag(false, MK_LBUTTON);
        const Integer e = DragSeam::RunNextDrag(mime.get(), OkEffects);
        if (Source)
            Source->GiveFeedback(e);
        action = e == DROPEFFECT_NONE ? Qt::IgnoreAction : Qt::DropAction(QtActionOf(e));
    } else {
        auto* drag = new QDrag(QCoreApplication::instance());
        // Ownership of the mime data passes to the QDrag, which Qt deletes along with the drag.
        drag->setMimeData(Data.ToMimeData().release());
        if (!picture.isNull()) {
            drag->setPixmap(QPixmap::fromImage(picture));
            drag->setHotSpot(QPoint(g_dragHotSpot.X, g_dragHotSpot.Y));
        }
        if (Source) {
            // Each change of action or target is passed to the source as feedback or as a continue
            // query while the drag runs.
            QObject::connect(drag, &QDrag::actionChanged, [Source](Qt::DropAction a) { Source->GiveFeedback(DropEffectsOf(int(a))); });
            QObject::connect(drag, &QDrag::targetChanged, [Source](QObject*) { Source->QueryContinueDrag(false, MK_LBUTTON); });
        }
        // exec blocks until the drag ends, and only the effects the caller allowed are offered.
        action = drag->exec(Qt::DropActions(QtActionsOf(OkEffects)));
        delete drag;
    }
    Effect = DropEffectsOf(int(action));
    // The drag has ended: by Escape when nothing took it, else by a drop.
    if (Source)
        Source->QueryContinueDrag(action == Qt::IgnoreAction, 0);
    // A drop still counts as cancelled when the last feedback the source received had no effect.
    if (action == Qt::IgnoreAction || (Source && Source->NoAccept()))
        return DRAGDROP_S_CANCEL;
    return DRAGDROP_S_DROP;
}

} // namespace

HRESULT StartOleTextDrag(TESGDropSource* DropSource, const QString& Text, const QString& RTF, Integer& Effect,
                         Integer OkEffects, TMemoryStream* Cells)
{
    // Column -1 means no column format is offered. A null Cells leaves out the cells format.
    const TSourceDataObject data(Text, RTF, -1, Cells);
    return RunDrag(DropSource, data, OkEffects, Effect);
}

HRESULT StartOleColumnDrag(TESGDropSource* DropSource, Integer Column, Integer OkEffects, Integer& Effect)
{
    // With empty text, QueryGetData refuses both text formats and RTF, so only the column is
    // offered.
    const TSourceDataObject data(QString(), QString(), Column, nullptr);
    return RunDrag(DropSource, data, OkEffects, Effect);
}

void SetNextDragPicture(const QImage& Picture, TPoint HotSpot)
{
    // Kept until the next RunDrag takes it.
    g_dragPicture = Picture;
    g_dragHotSpot = HotSpot;
}

// Holds the picture the last drag took, or a null image when that drag had none.
QImage LastDragPicture()
{
    return g_lastPicture;
}
