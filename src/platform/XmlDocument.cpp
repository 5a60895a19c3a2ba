#include "XmlDocument.h"

#include "FileSystem.h"

#include <QFileInfo>
#include <QStringConverter>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <pugixml.hpp>

namespace {

pugi::xml_node N(pugi::xml_node_struct* p)
{
    return pugi::xml_node(p);
}

QString Q(const pugi::char_t* s)
{
    return QString::fromUtf8(s);
}

QByteArray U(const QString& s)
{
    return s.toUtf8();
}

bool IsText(const pugi::xml_node& n)
{
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// Comments and processing instructions count as nodes, as they do for every
// reader of these files; the declaration and a document type do not. A text
// that is only blanks is kept where it is an element's whole content.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata_single;

// Deeper nesting is refused: every reader walks a document's elements by
// recursion, and no file of ours comes near it.
constexpr int kMaxDepth = 1000;

// The deepest level below Root, walked without recursion; stops counting
// past Limit, with Beyond the first node past it.
int Depth(pugi::xml_node Root, int Limit, pugi::xml_node* Beyond = nullptr)
{
    int depth = 0, deepest = 0;
    pugi::xml_node n = Root.first_child();
    if (n)
        depth = deepest = 1;
    while (n && deepest <= Limit) {
        if (n.first_child()) {
            n = n.first_child();
            deepest = std::max(deepest, ++depth);
            if (deepest > Limit && Beyond != nullptr)
                *Beyond = n;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == Root)
                return deepest;
        }
        if (n)
            n = n.next_sibling();
    }
    return deepest;
}

struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

// The document's nodes in document order, without recursion.
template <typename F> void ForEachNode(pugi::xml_node Root, F Visit)
{
    for (pugi::xml_node n = Root.first_child(); n;) {
        Visit(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != Root && !n.next_sibling())
            n = n.parent();
        n = n && n != Root ? n.next_sibling() : pugi::xml_node();
    }
}

// The document as the reader gives it back. A reader turns every carriage
// return it meets bare into a line feed; the library escapes one in an
// attribute value but writes one in text bare, so a bare CR in the output
// comes from text and becomes a character reference. A comment, CDATA
// section or processing instruction has no way to hold a CR: there it is
// written as the line feed the reader would make of it.
void Save(pugi::xml_document& Doc, ByteWriter& W)
{
    std::vector<std::pair<pugi::xml_node, std::string>> kept;
    ForEachNode(Doc, [&](pugi::xml_node n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_element || !std::strchr(n.value(), '\r'))
            return;
        kept.emplace_back(n, n.value());
        n.set_value(QByteArray(n.value()).replace("\r\n", "\n").replace('\r', '\n').constData());
    });
    Doc.save(W, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    for (auto& [n, value] : kept)
        n.set_value(value.c_str());
    W.bytes.replace("\r", "&#13;");
}

// Line and column of a byte offset, counted in the bytes as given.
QString Where(const QByteArray& Bytes, qsizetype Offset)
{
    Offset = std::clamp<qsizetype>(Offset, 0, Bytes.size());
    const QByteArray before = Bytes.left(Offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = Offset - (before.lastIndexOf('\n') + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// The encoding the XML declaration names, or empty when there is none. The
// declaration stands first and is plain ASCII in every 8-bit encoding.
QByteArray Declared_Encoding(const QByteArray& Bytes)
{
    qsizetype i = 0;
    while (i < Bytes.size() && (Bytes[i] == ' ' || Bytes[i] == '\t' || Bytes[i] == '\r' || Bytes[i] == '\n'))
        ++i;
    if (!Bytes.mid(i, 6).startsWith("<?xml") || i + 5 >= Bytes.size() || !QByteArrayView(" \t\r\n").contains(Bytes[i + 5]))
        return {};
    const qsizetype end = Bytes.indexOf("?>", i);
    if (end < 0)
        return {};
    const QByteArray decl = Bytes.mid(i + 5, end - i - 5);
    qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return {};
    at += 8;
    auto blanks = [&] {
        while (at < decl.size() && QByteArrayView(" \t\r\n").contains(decl[at]))
            ++at;
    };
    blanks();
    if (at >= decl.size() || decl[at] != '=')
        return {};
    ++at;
    blanks();
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\''))
        return {};
    const char quote = decl[at];
    const qsizetype close = decl.indexOf(quote, at + 1);
    return close < 0 ? QByteArray() : decl.mid(at + 1, close - at - 1).trimmed();
}

// Where the character the decoder cannot read begins; the whole length when
// only the end is cut short. Used on the error road only.
qsizetype First_Unreadable(const QByteArray& Bytes, const std::function<QStringDecoder()>& Make)
{
    // Whole blocks first, then byte by byte within the block that failed.
    constexpr qsizetype Block = 65536;
    qsizetype good = 0;
    {
        QStringDecoder d = Make();
        for (; good < Bytes.size(); good += Block) {
            // The decoding is done when its result is taken.
            const QString part = d.decode(QByteArrayView(Bytes).sliced(good, std::min(Block, Bytes.size() - good)));
            if (d.hasError())
                break;
        }
    }
    if (good >= Bytes.size())
        return Bytes.size();
    QStringDecoder d = Make();
    const QString before = d.decode(QByteArrayView(Bytes).first(good));
    // A byte that gives no character yet continues the one that began at
    // the last boundary.
    qsizetype boundary = good;
    for (qsizetype i = good; i < Bytes.size(); ++i) {
        const QString out = d.decode(QByteArrayView(Bytes).sliced(i, 1));
        if (d.hasError())
            return boundary;
        if (!out.isEmpty())
            boundary = i + 1;
    }
    return Bytes.size();
}

// The file's text as UTF-8 for the parser: the encoding a byte-order mark
// or the declaration names, UTF-8 when neither names one. False, with the
// reason, when the encoding is unknown or the bytes are not valid in it.
bool To_Utf8(const QByteArray& Bytes, QByteArray& Utf8, QString& Error)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(Bytes, u'<');
    QByteArray name;
    if (marked) {
        name = QStringConverter::nameForEncoding(*marked);
    } else {
        name = Declared_Encoding(Bytes);
        // Bytes in an ASCII form cannot be UTF-16 or UTF-32, whatever the
        // declaration says: they are read as UTF-8.
        const std::optional<QStringConverter::Encoding> known = QStringConverter::encodingForName(name.constData());
        if (name.isEmpty() || (known && *known != QStringConverter::Latin1 && *known != QStringConverter::System))
            name = "UTF-8";
    }
    const bool utf8 = name == "UTF-8";
    if (utf8) {
        const qsizetype bom = Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        if (QByteArrayView(Bytes).sliced(bom).isValidUtf8()) {
            Utf8 = bom ? Bytes.mid(bom) : Bytes;
            return true;
        }
    }
    const auto make = [&] { return QStringDecoder(name.constData(), QStringConverter::Flag::Stateless); };
    QStringDecoder decoder = make();
    if (!decoder.isValid()) {
        Error = QStringLiteral("the encoding \"%1\" is not supported").arg(QString::fromLatin1(name));
        return false;
    }
    const QString text = decoder.decode(Bytes);
    if (decoder.hasError()) {
        const qsizetype at = First_Unreadable(Bytes, [&] { return QStringDecoder(name.constData()); });
        Error = at < Bytes.size()
                    ? QStringLiteral("the byte 0x%1 is not valid %2 (%3)")
                          .arg(QString::number(uchar(Bytes[at]), 16).toUpper().rightJustified(2, u'0'),
                               QString::fromLatin1(decoder.name()), Where(Bytes, at))
                    : QStringLiteral("the file ends inside a character of %1 (%2)")
                          .arg(QString::fromLatin1(decoder.name()), Where(Bytes, at));
        return false;
    }
    Utf8 = text.toUtf8();
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// TXMLNode

TNodeType TXMLNode::NodeType() const
{
    switch (N(node_).type()) {
    case pugi::node_element: return ntElement;
    case pugi::node_pcdata: return ntText;
    case pugi::node_cdata: return ntCData;
    case pugi::node_comment: return ntComment;
    case pugi::node_pi: return ntProcessingInstr;
    case pugi::node_document: return ntDocument;
    case pugi::node_doctype: return ntDocType;
    default: return ntReserved;
    }
}

QString TXMLNode::NodeName() const
{
    switch (N(node_).type()) {
    case pugi::node_pcdata: return QStringLiteral("#text");
    case pugi::node_cdata: return QStringLiteral("#cdata-section");
    case pugi::node_comment: return QStringLiteral("#comment");
    case pugi::node_document: return QStringLiteral("#document");
    default: return Q(N(node_).name());
    }
}

QString TXMLNode::Text() const
{
    const pugi::xml_node n = N(node_);
    if (n.type() != pugi::node_element)
        return Q(n.value());
    QString r;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (IsText(c))
            r += Q(c.value());
    return r;
}

bool TXMLNode::IsTextElement() const
{
    const pugi::xml_node n = N(node_);
    if (n.type() != pugi::node_element)
        return false;
    const pugi::xml_node first = n.first_child();
    return !first || (IsText(first) && !first.next_sibling());
}

void TXMLNode::SetText(const QString& Value)
{
    pugi::xml_node n = N(node_);
    if (!n)
        return;
    if (n.type() != pugi::node_element) {
        n.set_value(U(Value).constData());
        return;
    }
    while (n.first_child())
        n.remove_child(n.first_child());
    if (!Value.isEmpty())
        n.append_child(pugi::node_pcdata).set_value(U(Value).constData());
}

bool TXMLNode::HasAttribute(const QString& Name) const
{
    return bool(N(node_).attribute(U(Name).constData()));
}

QString TXMLNode::Attribute(const QString& Name) const
{
    return Q(N(node_).attribute(U(Name).constData()).value());
}

void TXMLNode::SetAttribute(const QString& Name, const QString& Value)
{
    pugi::xml_node n = N(node_);
    if (n.type() != pugi::node_element)
        return;
    const QByteArray name = U(Name);
    pugi::xml_attribute a = n.attribute(name.constData());
    if (!a)
        a = n.append_attribute(name.constData());
    a.set_value(U(Value).constData());
}

namespace {
// Length and three of its characters: names of one element rarely share it.
quint32 NameKey(const char* name, size_t length)
{
    if (length == 0)
        return 0;
    return quint32(length & 0xFF) | quint32(uchar(name[0])) << 8 | quint32(uchar(name[length / 2])) << 16
           | quint32(uchar(name[length - 1])) << 24;
}
} // namespace

void TXMLAttributes::Reset(const TXMLNode& Element)
{
    entries_.clear();
    std::memset(slots_, 0, sizeof slots_);
    hashed_ = true;
    for (pugi::xml_attribute a = N(Element.node_).first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const size_t length = std::strlen(name);
        const quint32 key = NameKey(name, length);
        entries_.push_back({key, length, name, a.value()});
        if (!hashed_)
            continue;
        if (entries_.size() > kSlots / 2) {
            hashed_ = false;
            continue;
        }
        // A name already in the table keeps the place of its first attribute.
        size_t slot = Slot_Of(key);
        for (; slots_[slot] != 0; slot = (slot + 1) % kSlots) {
            const TEntry& e = entries_[slots_[slot] - 1];
            if (e.Key == key && e.Length == length && std::memcmp(e.Name, name, length) == 0)
                break;
        }
        if (slots_[slot] == 0)
            slots_[slot] = static_cast<unsigned char>(entries_.size());
    }
    // Each value's place is made here, so a value Find hands out stays put
    // until the next Reset.
    if (last_.size() < entries_.size())
        last_.resize(entries_.size());
}

namespace {
// The UTF-8 text is ASCII and the same as the string (which holds no NUL).
bool SameAscii(const char* text, const QString& s)
{
    const qsizetype n = s.size();
    const QChar* c = s.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(text[i]) >= 0x80 || c[i].unicode() != uchar(text[i]))
            return false;
    return text[n] == '\0';
}
// A value as a string: plain ASCII, most of a table's values, converts
// byte for byte.
QString Value_Text(const char* text)
{
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i)
        if (uchar(text[i]) >= 0x80)
            return Q(text);
    return QString::fromLatin1(text, qsizetype(n));
}
} // namespace

TXMLName::TXMLName(const char* Text)
    : text_(Text), length_(std::strlen(Text)), key_(NameKey(Text, length_))
{
}

bool TXMLAttributes::Find(const char* Name, QString& Value) const
{
    const QString* found = Find(TXMLName(Name));
    if (found)
        Value = *found;
    return found;
}

const QString* TXMLAttributes::Find(const TXMLName& Name) const
{
    size_t slot = Slot_Of(Name.key_);
    for (size_t n = 0; n < entries_.size(); ++n) {
        size_t i = n;
        if (hashed_) {
            if (slots_[slot] == 0)
                return nullptr;
            i = slots_[slot] - 1u;
            slot = (slot + 1) % kSlots;
        }
        const TEntry& e = entries_[i];
        if (e.Key != Name.key_ || e.Length != Name.length_ || std::memcmp(e.Name, Name.text_, e.Length) != 0)
            continue;
        if (last_[i].isNull() || !SameAscii(e.Value, last_[i]))
            last_[i] = Value_Text(e.Value);
        return &last_[i];
    }
    return nullptr;
}

Integer TXMLNode::AttributeCount() const
{
    Integer count = 0;
    for (pugi::xml_attribute a = N(node_).first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

namespace {
pugi::xml_attribute AttributeAt(pugi::xml_node n, Integer index)
{
    if (index < 0)
        return {};
    pugi::xml_attribute a = n.first_attribute();
    for (Integer i = 0; a && i < index; ++i)
        a = a.next_attribute();
    return a;
}

pugi::xml_node ChildAt(pugi::xml_node n, Integer index)
{
    if (index < 0)
        return {};
    pugi::xml_node c = n.first_child();
    for (Integer i = 0; c && i < index; ++i)
        c = c.next_sibling();
    return c;
}

Integer CountChildren(pugi::xml_node n)
{
    Integer count = 0;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        ++count;
    return count;
}
} // namespace

QString TXMLNode::AttributeName(Integer Index) const
{
    return Q(AttributeAt(N(node_), Index).name());
}

QString TXMLNode::AttributeValue(Integer Index) const
{
    return Q(AttributeAt(N(node_), Index).value());
}

Integer TXMLNode::ChildCount() const
{
    return CountChildren(N(node_));
}

TXMLNode TXMLNode::Child(Integer Index) const
{
    return TXMLNode(ChildAt(N(node_), Index).internal_object());
}

TXMLNode TXMLNode::FirstChild() const
{
    return TXMLNode(N(node_).first_child().internal_object());
}

TXMLNode TXMLNode::NextSibling() const
{
    return TXMLNode(N(node_).next_sibling().internal_object());
}

TXMLNode TXMLNode::FindChild(const QString& Name) const
{
    return TXMLNode(N(node_).child(U(Name).constData()).internal_object());
}

TXMLNode TXMLNode::AddChild(const QString& Name)
{
    pugi::xml_node n = N(node_);
    if (n.type() != pugi::node_element && n.type() != pugi::node_document)
        return {};
    return TXMLNode(n.append_child(U(Name).constData()).internal_object());
}

void TXMLNode::ClearChildren()
{
    pugi::xml_node n = N(node_);
    while (n.first_child())
        n.remove_child(n.first_child());
}

// ---------------------------------------------------------------------------
// TXMLDocument

struct TXMLDocument::Impl {
    pugi::xml_document doc;
};

TXMLDocument::TXMLDocument() : d_(std::make_unique<Impl>()) {}

TXMLDocument::~TXMLDocument() = default;

void TXMLDocument::SetActive(bool Value)
{
    if (Value == active_)
        return;
    d_->doc.reset();
    active_ = Value;
}

TXMLNode TXMLDocument::DocumentNode() const
{
    return TXMLNode(d_->doc.internal_object());
}

bool TXMLDocument::Parse(const QByteArray& Bytes, const QString& Source, bool Decoded)
{
    d_->doc.reset();
    active_ = true;
    error_.clear();
    if (Bytes.trimmed().isEmpty()) {
        error_ = QStringLiteral("%1 is empty.").arg(Source);
        return false;
    }
    // The parser reads UTF-8 only; the file's own encoding is decoded first,
    // once for the whole text.
    QByteArray text;
    if (Decoded) {
        text = Bytes;
    } else {
        QString why;
        if (!To_Utf8(Bytes, text, why)) {
            error_ = QStringLiteral("%1 is not well-formed XML: %2.").arg(Source, why);
            return false;
        }
    }
    const pugi::xml_parse_result r = d_->doc.load_buffer(text.constData(), size_t(text.size()), kParseFlags, pugi::encoding_utf8);
    if (r) {
        // The parser takes several top-level elements too; a document has
        // exactly one root element.
        int elements = 0;
        for (pugi::xml_node c = d_->doc.first_child(); c; c = c.next_sibling())
            elements += c.type() == pugi::node_element;
        pugi::xml_node beyond;
        if (elements == 1 && Depth(d_->doc, kMaxDepth, &beyond) <= kMaxDepth)
            return true;
        // Where the nesting goes past the limit, counted in the text as read.
        // (an element's offset is its name's, one past its "<").
        const QString where = beyond && beyond.offset_debug() > 0
                                  ? QStringLiteral(" (%1)").arg(Where(text, qsizetype(beyond.offset_debug()) - 1))
                                  : QString();
        error_ = elements != 1
                     ? QStringLiteral("%1 is not well-formed XML: more than one root element.").arg(Source)
                     : QStringLiteral("%1 nests elements more than %2 levels deep%3.").arg(Source).arg(kMaxDepth).arg(where);
        d_->doc.reset();
        return false;
    }
    // Line and column of the fault, counted in the text as read.
    error_ = QStringLiteral("%1 is not well-formed XML: %2 (%3).")
                 .arg(Source, QString::fromLatin1(r.description()), Where(text, qsizetype(r.offset)));
    d_->doc.reset();
    return false;
}

bool TXMLDocument::LoadFromFile(const QString& FileName)
{
    const QString source = QStringLiteral("The file \"%1\"").arg(FileName);
    if (!QFileInfo(FileName).isFile()) {
        d_->doc.reset();
        active_ = true;
        error_ = QStringLiteral("%1 does not exist.").arg(source);
        return false;
    }
    QByteArray bytes;
    QString readError;
    if (!ReadWholeFile(FileName, bytes, &readError)) {
        d_->doc.reset();
        active_ = true;
        error_ = readError;
        return false;
    }
    return Parse(bytes, source, false);
}

bool TXMLDocument::LoadFromXML(const QString& XML)
{
    // Already text: a declaration's encoding no longer applies.
    return Parse(XML.toUtf8(), QStringLiteral("The text"), true);
}

QString TXMLDocument::SaveToXML() const
{
    ByteWriter w;
    Save(d_->doc, w);
    return QString::fromUtf8(w.bytes);
}

bool TXMLDocument::SaveToFile(const QString& FileName)
{
    ByteWriter w;
    w.bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Save(d_->doc, w);
    error_.clear();
    return WriteWholeFile(FileName, w.bytes, &error_);
}

void TXMLDocument::Clear()
{
    active_ = true;
    DocumentNode().ClearChildren();
}

Integer TXMLDocument::ChildCount() const
{
    return DocumentNode().ChildCount();
}

TXMLNode TXMLDocument::Child(Integer Index) const
{
    return DocumentNode().Child(Index);
}

TXMLNode TXMLDocument::Root() const
{
    for (TXMLNode n = DocumentNode().FirstChild(); n; n = n.NextSibling())
        if (n.NodeType() == ntElement)
            return n;
    return {};
}

TXMLNode TXMLDocument::AddChild(const QString& Name)
{
    active_ = true;
    return DocumentNode().AddChild(Name);
}

TXMLNode TXMLDocument::AddComment(const QString& Text)
{
    active_ = true;
    pugi::xml_node c = d_->doc.append_child(pugi::node_comment);
    c.set_value(U(Text).constData());
    return TXMLNode(c.internal_object());
}
