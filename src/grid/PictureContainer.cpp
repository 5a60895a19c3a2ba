/*
 * Decodes image bytes into a QImage or a metafile drawing and keeps them for cells' pictures.
 * THTMLPicture holds the file bytes in FDatastream, and LoadPictureData rebuilds the decoded form
 * from them whenever the data or the frame changes. For GIF data the frames are found by scanning
 * the bytes for control extensions, which gives the frame count, the delays and the placement that
 * Step uses to advance an animation once per tick. Pictures loaded by address live in
 * THTMLPictureCache, and all caches share one TPictureBudget that orders pictures by last use and
 * evicts the oldest past the byte limit. TPictureContainer keeps named pictures in a collection
 * whose items each own one.
 */
#include "PictureContainer.h"

#include "ExUtil.h"
#include "platform/Canvas.h"
#include "platform/Metafile.h"
#include "platform/Streams.h"
#include "platform/Text.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <sys/stat.h>

#include <functional>
#include <list>

namespace {

// Reads a little-endian 16-bit value from positions p and p + 1; the bytes 0x10 0x02 give 0x0210,
// which is 528.
Word Word16(const QByteArray& d, qsizetype p)
{
    return Word(Byte(d.at(p)) | (Byte(d.at(p + 1)) << 8));
}

// One GIF frame as its graphic control extension and image descriptor show it.
struct GifFrame {
    qsizetype at;   // position of the extension's 0x21
    Word delay;     // hundredths of a second
    Word left, top, width, height;
};

// Walks the frames of GIF data: an extension 0x21 0xF9 0x04 whose eighth
// byte after it starts an image descriptor (0x2C). Stops when Visit says so.
void ScanGifFrames(const QByteArray& d, const std::function<bool(const GifFrame&)>& Visit)
{
    const qsizetype n = d.size();
    // Every byte position is tested, so the pattern matches wherever it falls in the data; p + 9 <
    // n keeps p + 8, the descriptor's separator, inside the data.
    for (qsizetype p = 0; p + 9 < n; ++p) {
        if (Byte(d.at(p)) != 0x21 || Byte(d.at(p + 1)) != 0xF9 || Byte(d.at(p + 2)) != 0x04
            || Byte(d.at(p + 8)) != 0x2C)
            continue;
        // The delay is the word at p + 4, after the three header bytes and the packed byte.
        GifFrame f{p, Word16(d, p + 4), 0, 0, 0, 0};
        // The four descriptor words reach p + 16, so they are read only when the data is that
        // long; otherwise they stay 0.
        if (p + 17 <= n) {
            f.left = Word16(d, p + 9);
            f.top = Word16(d, p + 11);
            f.width = Word16(d, p + 13);
            f.height = Word16(d, p + 15);
        }
        // A false from Visit ends the scan, which lets FrameTime and LoadPictureData stop at the
        // frame they want.
        if (!Visit(f))
            return;
    }
}

} // namespace

// ------------------------------------------------------------- THTMLPicture

THTMLPicture::THTMLPicture() = default;

THTMLPicture::~THTMLPicture() = default;

// Drops the decoded forms and the cached frame count but keeps FDatastream, so loaders set the new
// bytes after calling it; the -1 counters make Step time the animation afresh.
void THTMLPicture::Reset()
{
    FIsEmpty = true;
    gpPicture.reset();
    FMetafile.reset();
    FFrameCount = -1;
    FNextCount = -1;
    FTimerCount = -1;
    FFrame = 1;
}

void THTMLPicture::Assign(const TPersistent* Source)
{
    // Assigning to itself does nothing, so the shown frame and the animation timing are kept.
    if (Source == this)
        return;
    Reset();
    if (!Source) {
        // A null source also drops the bytes, which Reset alone leaves.
        FDatastream.clear();
        return;
    }
    if (auto* src = dynamic_cast<const THTMLPicture*>(Source)) {
        FDatastream = src->FDatastream;
        // An empty source leaves this picture empty and fires no change.
        if (FDatastream.isEmpty())
            return;
        FIsEmpty = false;
        LoadPictureData();
        Changed();
    }
}

Integer THTMLPicture::Width() const
{
    // A decoded image wins over a metafile; with neither, 0.
    return gpPicture ? gpPicture->width() : FMetafile ? FMetafile->Width() : 0;
}

Integer THTMLPicture::Height() const
{
    return gpPicture ? gpPicture->height() : FMetafile ? FMetafile->Height() : 0;
}

Integer THTMLPicture::MaxWidth() const
{
    if (!Decoded())
        return 0;
    // FAnimMaxX is set only from a GIF header in LoadPictureData and is 0 for other data, so other
    // formats fall back to the decoded size.
    return FAnimMaxX != 0 ? FAnimMaxX : Width();
}

Integer THTMLPicture::MaxHeight() const
{
    if (!Decoded())
        return 0;
    return FAnimMaxY != 0 ? FAnimMaxY : Height();
}

qint64 THTMLPicture::HeldBytes() const
{
    // A metafile's drawing is kept beside its bytes, about as large.
    const qint64 pixels = gpPicture ? gpPicture->sizeInBytes() : 0;
    // A 1000-byte PNG decoded to 10 by 10 ARGB32 pixels (400 bytes), with no URL and a
    // 20-character ID, gives 1000 + 400 + 2 * 20 = 1440; the factor 2 counts UTF-16 characters as
    // bytes.
    return FDatastream.size() * (FMetafile ? 2 : 1) + pixels + 2 * (FURL.size() + FID.size());
}

void THTMLPicture::LoadData(const QByteArray& Data, bool Notify)
{
    Reset();
    FDatastream = Data;
    FIsEmpty = false;
    // On a decoding error the picture is marked empty before the exception goes on, while
    // FDatastream keeps the bytes that failed.
    try {
        LoadPictureData();
    } catch (...) {
        FIsEmpty = true;
        throw;
    }
    if (Notify)
        Changed();
}

bool THTMLPicture::LoadFromBytes(const QByteArray& Data)
{
    try {
        LoadData(Data, true);
        return true;
    } catch (const EHTMLPictureError&) {
        return false;
    }
}

QByteArray THTMLPicture::SaveToBytes(const char*) const
{
    return FDatastream;
}

void THTMLPicture::LoadFromStream(TStream* Stream)
{
    if (!Stream)
        return;
    TMemoryStream copy;
    // Copies only from the stream's current position to its end.
    copy.CopyFrom(Stream, Stream->Size() - Stream->Position());
    LoadData(copy.Bytes(), true);
}

void THTMLPicture::ReadData(TStream* Stream)
{
    if (!Stream)
        return;
    TMemoryStream copy;
    copy.CopyFrom(Stream, Stream->Size() - Stream->Position());
    // As LoadFromStream, but Notify is false so Changed does not fire.
    LoadData(copy.Bytes(), false);
}

void THTMLPicture::SaveToStream(TStream* Stream) const
{
    if (Stream && !FDatastream.isEmpty())
        Stream->WriteBuffer(FDatastream);
}

void THTMLPicture::LoadFromResourceName(const QString& Name)
{
    QByteArray data;
    if (!ReadResourceData(Name, data))
        return;
    TMemoryStream s;
    s.WriteBuffer(data);
    // Rewinds the memory stream, since the write left its position at the end and LoadFromStream
    // reads from the position.
    s.SetPosition(0);
    LoadFromStream(&s);
}

void THTMLPicture::LoadFromResourceID(Integer ID)
{
    QByteArray data;
    if (!ReadResourceData(QString::number(ID), data))
        throw EResNotFound(QString::number(ID));
    TMemoryStream s;
    s.WriteBuffer(data);
    s.SetPosition(0);
    LoadFromStream(&s);
}

void THTMLPicture::LoadFromURL(const QString& Address)
{
    const QString upper = Address.toUpper();
    if (upper.startsWith(QLatin1String("RES://"))) {
        FID = Address;
        const QString name = Address.mid(6);
        if (!name.isEmpty())
            LoadFromResourceName(name);
    } else if (upper.startsWith(QLatin1String("FILE://"))) {
        FID = Address;
        const QString file = Address.mid(7);
        if (!file.isEmpty())
            LoadFromFile(file);
    } else if (!FAsynch) {
        FURL = Address;
        FID = Address;
    } else if (!FThreadBusy) {
        // Web addresses are not fetched: the address is kept and the picture
        // stays busy and empty, so later requests for it do nothing.
        FURL = Address;
        FThreadBusy = true;
    }
}

bool THTMLPicture::IsGIF() const
{
    // The size test demands at least five bytes besides the "GIF8" signature.
    return FDatastream.size() >= 5 && FDatastream.startsWith("GIF8");
}

Integer THTMLPicture::FrameCount() const
{
    if (!IsGIF())
        return -1;
    // The count is cached in the mutable FFrameCount until Reset sets it back to -1.
    if (FFrameCount < 0) {
        Integer n = 0;
        ScanGifFrames(FDatastream, [&](const GifFrame&) {
            ++n;
            return true;
        });
        FFrameCount = n;
    }
    return FFrameCount;
}

Integer THTMLPicture::FrameTime(Integer Value) const
{
    if (!IsGIF())
        return -1;
    Integer n = 0, delay = -1;
    ScanGifFrames(FDatastream, [&](const GifFrame& f) {
        // Frames count from 1, so a Value of 0 or past the last leaves the delay at -1.
        if (++n == Value) {
            delay = f.delay;
            return false;
        }
        return true;
    });
    return delay;
}

void THTMLPicture::SetFrame(Integer Value)
{
    // LoadPictureData clamps FFrame to 1 .. FrameCount, so an out-of-range Value ends as the
    // nearest frame; with no bytes only the number is stored and no event fires.
    FFrame = Value;
    if (!FDatastream.isEmpty()) {
        LoadPictureData();
        if (OnFrameChange)
            OnFrameChange(this);
    }
}

void THTMLPicture::FrameNext()
{
    // Wraps after the last frame; for data that is not a GIF FrameCount is -1, so the frame stays
    // 1.
    FFrame = FFrame < FrameCount() ? FFrame + 1 : 1;
}

void THTMLPicture::FramePrev()
{
    // From the first frame it goes to the last; max keeps it at 1 when there are no frames.
    FFrame = FFrame > 1 ? FFrame - 1 : std::max(FrameCount(), 1);
}

bool THTMLPicture::Step()
{
    if (FrameCount() < 2 || FIsEmpty)
        return false;
    // The first delay is fetched on the first tick after Reset.
    if (FNextCount == -1)
        FNextCount = FrameTime(FFrame);
    bool changed = false;
    // FTimerCount counts 100 ms ticks and FNextCount is in hundredths, hence the factor 10. With a
    // first delay of 50 and FTimerCount starting at -1, the test fails at -1 through 4 and passes
    // on the seventh call, at 5; the next delay is then added to FNextCount, so deadlines
    // accumulate instead of restarting.
    if (FTimerCount * 10 >= FNextCount) {
        FrameNext();
        LoadPictureData();
        FNextCount += FrameTime(FFrame);
        changed = true;
    }
    ++FTimerCount;
    return changed;
}

void THTMLPicture::LoadPictureData()
{
    // The frame geometry and the decoded forms are cleared first, so a failure below leaves no
    // stale picture.
    FFrameXPos = FFrameYPos = FFrameXSize = FFrameYSize = 0;
    FAnimMaxX = FAnimMaxY = 0;
    gpPicture.reset();
    FMetafile.reset();

    Integer frameToRead = 1;
    const Integer frames = FrameCount();
    if (frames >= 1) {
        // Bytes 6 to 9 of a GIF header hold the logical screen width and height.
        FAnimMaxX = Word16(FDatastream, 6);
        FAnimMaxY = Word16(FDatastream, 8);
        FFrame = std::clamp(FFrame, 1, frames);
        Integer n = 0;
        ScanGifFrames(FDatastream, [&](const GifFrame& f) {
            if (++n != FFrame)
                return true;
            FFrameXPos = f.left;
            FFrameYPos = f.top;
            FFrameXSize = f.width;
            FFrameYSize = f.height;
            return false;
        });
        // For data that is not a GIF frameToRead stays 1, so only the first image is read.
        frameToRead = FFrame;
    }

    // Metafiles stay pictures of lines and shapes, drawn at any size: no
    // pixels of the size they name are made.
    if (TMetafile::IsMetafile(FDatastream)) {
        auto meta = std::make_unique<TMetafile>();
        if (!meta->LoadFromBytes(FDatastream))
            throw EHTMLPictureError("Could not load image. Invalid format");
        // The metafile is kept only after it loaded; on failure FMetafile stays empty.
        FMetafile = std::move(meta);
        return;
    }
    QBuffer buffer(&FDatastream);
    // The buffer reads FDatastream in place for the image reader.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        throw EHTMLPictureError("Could not load image. Invalid format");
    // The frames of an animation are read in order, each composed over the
    // ones before it as the animation shows them.
    QImage image;
    for (Integer i = 0; i < frameToRead; ++i) {
        QImage next = reader.read();
        // When the reader runs out before frameToRead, the last frame it read is kept.
        if (next.isNull())
            break;
        image = next;
    }
    if (image.isNull())
        throw EHTMLPictureError("Could not load image");
    gpPicture = std::make_unique<QImage>(image);
}

void THTMLPicture::Draw(TCanvas* Canvas, const TRect& Rect)
{
    if (FIsEmpty || !Decoded() || !Canvas)
        return;
    const TRect source(0, 0, Width(), Height());
    // Without stretch the picture keeps its own size at Rect's top-left corner; with it, it fills
    // all of Rect.
    const TRect dest = FStretched ? Rect : Bounds(Rect.Left, Rect.Top, source.Width(), source.Height());
    if (FMetafile) {
        FMetafile->Draw(Canvas, dest);
        return;
    }
    Canvas->StretchImage(dest, *gpPicture, source);
}

QImage THTMLPicture::ToImage() const
{
    if (FMetafile)
        return FMetafile->ToImage();
    // Pixels are converted to ARGB32; with nothing decoded the result is a null QImage.
    return gpPicture ? gpPicture->convertToFormat(QImage::Format_ARGB32) : QImage();
}

// -------------------------------------------------------- THTMLPictureCache

// The one budget of the pictures of every cache: the pictures in the order
// they were last named, with the bytes each held then.
class TPictureBudget {
public:
    static TPictureBudget& Instance()
    {
        // Never freed: caches may end after the program's static objects.
        static auto* budget = new TPictureBudget;
        return *budget;
    }

    void Add(THTMLPictureCache* Cache, THTMLPicture* Picture, const QString& Key)
    {
        // The front is the most recently named; FWhere maps each picture to its list node, and
        // list iterators stay valid through splice and through erasing other nodes.
        FOrder.push_front({Cache, Picture, Key, Picture->HeldBytes()});
        FWhere[Picture] = FOrder.begin();
        FTotal += FOrder.front().Bytes;
    }

    // Named again: first in the order, with what it holds now.
    void Touch(THTMLPicture* Picture)
    {
        const auto it = FWhere.find(Picture);
        if (it == FWhere.end())
            return;
        // splice moves the node without copying it, so the iterator in FWhere still points at it.
        FOrder.splice(FOrder.begin(), FOrder, it->second);
        const qint64 bytes = Picture->HeldBytes();
        // The total is corrected by the change since the last count, as when a picture was decoded
        // after it was added.
        FTotal += bytes - it->second->Bytes;
        it->second->Bytes = bytes;
    }

    void Forget(THTMLPicture* Picture)
    {
        const auto it = FWhere.find(Picture);
        if (it == FWhere.end())
            return;
        FTotal -= it->second->Bytes;
        FOrder.erase(it->second);
        FWhere.erase(it);
    }

    // Drops the pictures least recently named until the rest fit, but
    // never Keep.
    void Trim(const THTMLPicture* Keep)
    {
        // Each pass drops the back entry: the cache's Forget erases it from the budget so the loop
        // moves on, then Evict deletes the picture. With 100 MiB at the back and 40 MiB just
        // added, 140 MiB exceeds 128 MiB, the old one goes and 40 remains. The loop also stops at
        // Keep, even while still over.
        while (FTotal > Max_Picture_Cache_Bytes && !FOrder.empty() && FOrder.back().Picture != Keep) {
            THTMLPictureCache* cache = FOrder.back().Cache;
            THTMLPicture* picture = FOrder.back().Picture;
            cache->Forget(picture);
            cache->Evict(picture);
        }
    }

    const QString* KeyOf(const THTMLPicture* Picture) const
    {
        const auto it = FWhere.find(Picture);
        return it == FWhere.end() ? nullptr : &it->second->Key;
    }

    qint64 Total() const { return FTotal; }

private:
    struct TEntry {
        THTMLPictureCache* Cache;
        THTMLPicture* Picture;
        QString Key;
        qint64 Bytes;
    };
    std::list<TEntry> FOrder;
    std::unordered_map<const THTMLPicture*, std::list<TEntry>::iterator> FWhere;
    qint64 FTotal = 0;
};

namespace {

// What a picture's address is keyed by: a file by its identity on the disk
// (device, node, size and time of change), so that every spelling of its
// path (slashes, links) finds one picture and a changed file a new one;
// anything else by the address itself.
QString PictureKey(const QString& Address)
{
    if (!Address.startsWith(QLatin1String("FILE://"), Qt::CaseInsensitive))
        return Address;
    struct stat st {};
    if (Address.size() == 7 || ::stat(QFile::encodeName(Address.mid(7)).constData(), &st) != 0)
        return Address;
    // Device 2049, node 131, size 1000 and a change time of 5 s and 7 ns give "file
    // 2049:131:1000:5.7".
    return QStringLiteral("file %1:%2:%3:%4.%5")
        .arg(quint64(st.st_dev))
        .arg(quint64(st.st_ino))
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec))
        .arg(qint64(st.st_mtim.tv_nsec));
}

} // namespace

THTMLPictureCache::~THTMLPictureCache()
{
    ClearPictures();
}

THTMLPicture* THTMLPictureCache::AddPicture()
{
    auto* p = new THTMLPicture();
    Add(p);
    // Pictures added here enter the budget with an empty key, so Forget leaves FByKey alone for
    // them and PictureFor never returns them.
    TPictureBudget::Instance().Add(this, p, QString());
    return p;
}

THTMLPicture* THTMLPictureCache::FindPicture(const QString& ID) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (GetPicture(i)->ID() == ID)
            return GetPicture(i);
    return nullptr;
}

THTMLPicture* THTMLPictureCache::PictureFor(const QString& Address)
{
    TPictureBudget& budget = TPictureBudget::Instance();
    const QString key = PictureKey(Address);
    // A hit refreshes the picture's place and bytes in the budget but trims nothing.
    if (const auto it = FByKey.find(key); it != FByKey.end()) {
        budget.Touch(it->second);
        return it->second;
    }
    auto* p = new THTMLPicture();
    Add(p);
    // With Asynch off, addresses of no known scheme are recorded rather than marked busy.
    p->SetAsynch(false);
    p->LoadFromURL(Address);
    FByKey.emplace(key, p);
    budget.Add(this, p, key);
    // Trimming keeps p, so the new picture survives even when it alone exceeds the limit.
    budget.Trim(p);
    return p;
}

void THTMLPictureCache::Forget(THTMLPicture* Picture)
{
    TPictureBudget& budget = TPictureBudget::Instance();
    if (const QString* key = budget.KeyOf(Picture); key && !key->isEmpty()) {
        const auto it = FByKey.find(*key);
        // The key is erased only while it still maps to this picture.
        if (it != FByKey.end() && it->second == Picture)
            FByKey.erase(it);
    }
    budget.Forget(Picture);
}

void THTMLPictureCache::Evict(THTMLPicture* Picture)
{
    // The picture is taken out of the list before it is deleted.
    Remove(Picture);
    delete Picture;
}

void THTMLPictureCache::ClearPictures()
{
    for (Integer i = 0; i < Count(); ++i) {
        // Each picture leaves the budget before it is deleted, so the budget keeps no pointer to a
        // freed picture; Clear then empties the list.
        Forget(GetPicture(i));
        delete GetPicture(i);
    }
    Clear();
}

bool THTMLPictureCache::Animate()
{
    bool changed = false;
    for (Integer i = 0; i < Count(); ++i)
        changed = GetPicture(i)->Step() || changed;
    return changed;
}

qint64 THTMLPictureCache::HeldBytes()
{
    return TPictureBudget::Instance().Total();
}

// -------------------------------------------------------- picture container

TPictureItem::TPictureItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(std::make_unique<THTMLPicture>())
{
}

TPictureItem::~TPictureItem() = default;

void TPictureItem::Assign(const TPersistent* Source)
{
    // Copies the name, the tag and the picture's bytes; any other source goes to
    // TCollectionItem::Assign.
    if (auto* src = dynamic_cast<const TPictureItem*>(Source)) {
        FName = src->FName;
        FTag = src->FTag;
        FPicture->Assign(src->FPicture.get());
        return;
    }
    TCollectionItem::Assign(Source);
}

TPictureCollection::TPictureCollection(TComponent* AOwner)
    : TCollection([](TCollection* c) { return new TPictureItem(c); }), FOwner(AOwner)
{
}

bool TPictureCollection::Animate()
{
    bool changed = false;
    for (Integer i = 0; i < Count(); ++i)
        changed = GetItem(i)->Picture()->Step() || changed;
    return changed;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TPictureCollection>(this))
{
}

TPictureContainer::~TPictureContainer() = default;

THTMLPicture* TPictureContainer::FindPicture(const QString& Name) const
{
    for (Integer i = 0; i < FItems->Count(); ++i)
        if (AnsiSameText(FItems->GetItem(i)->Name(), Name))
            return FItems->GetItem(i)->Picture();
    return nullptr;
}
