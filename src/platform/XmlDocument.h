#pragma once
// The XML document behind every configuration, settings and job file: load
// and save a file, empty the document, take the document element as the
// root, find child elements by name, walk child nodes by index, read and
// write element texts and attributes, add elements and comments.
//
// Attributes keep the order in which they were written, and their values
// keep tabs and line breaks. A file that is missing, empty or not
// well-formed, or whose bytes are not valid in the encoding it declares
// (UTF-8 when it declares none), gives an error message the caller can show.

#include <QString>
#include <memory>
#include <vector>

#include "Object.h"
#include "Types.h"

namespace pugi {
struct xml_node_struct;
}

enum TNodeType {
    ntReserved,
    ntElement,
    ntAttribute,
    ntText,
    ntCData,
    ntEntityRef,
    ntEntity,
    ntProcessingInstr,
    ntComment,
    ntDocument,
    ntDocType,
    ntDocFragment,
    ntNotation,
};

// A node of a document: a light handle, valid while its document holds the
// node (loading, clearing or freeing the document ends it). A null handle
// stands for "no such node": its reads give empty results and its writes do
// nothing.
class TXMLNode {
public:
    TXMLNode() = default;
    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    friend bool operator==(const TXMLNode&, const TXMLNode&) = default;

    TNodeType NodeType() const;
    // An element's or processing instruction's name; "#text", "#cdata-section",
    // "#comment" for the other kinds.
    QString NodeName() const;

    // An element's text: its one text child, empty when it has no children;
    // see IsTextElement. The value of a text, comment or processing
    // instruction node.
    QString Text() const;
    // True for an element whose children are one text node or nothing: one
    // whose Text is its whole content.
    bool IsTextElement() const;
    // Replaces an element's children with the text (none for an empty text),
    // or sets another node's value.
    void SetText(const QString& Value);

    bool HasAttribute(const QString& Name) const;
    // The value, or empty when the attribute is missing (see HasAttribute).
    QString Attribute(const QString& Name) const;
    // Changes an existing attribute in its place, or appends a new one.
    void SetAttribute(const QString& Name, const QString& Value);
    Integer AttributeCount() const;
    QString AttributeName(Integer Index) const;
    QString AttributeValue(Integer Index) const;

    // Child nodes of every kind, in document order.
    Integer ChildCount() const;
    TXMLNode Child(Integer Index) const;
    // The first child node and the node after this one, of every kind: a
    // walk over many children that costs one step per node.
    TXMLNode FirstChild() const;
    TXMLNode NextSibling() const;
    // The first child element of that name (names match exactly).
    TXMLNode FindChild(const QString& Name) const;
    // Appends a child element.
    TXMLNode AddChild(const QString& Name);
    void ClearChildren();

private:
    friend class TXMLDocument;
    friend class TXMLAttributes;
    explicit TXMLNode(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

// An attribute name (ASCII) measured once, for a name looked up in every
// row of a table.
class TXMLName {
public:
    explicit TXMLName(const char* Text);

private:
    friend class TXMLAttributes;
    const char* text_;
    size_t length_;
    quint32 key_;
};

// The attributes of one element, taken in one pass for many look-ups by name
// (a table row read column by column): a look-up goes straight to the name's
// place in a small hash table of the element's attributes and converts no
// name. Of two attributes of the same name the first counts, as for
// TXMLNode::Attribute. Valid while the element is; Reset reuses the storage
// for the next element, and a value equal to the one found at the same place
// of the element before is handed out again without a new string (rows of a
// table repeat most values).
class TXMLAttributes {
public:
    TXMLAttributes() = default;
    explicit TXMLAttributes(const TXMLNode& Element) { Reset(Element); }
    void Reset(const TXMLNode& Element);
    // The value of the attribute Name (ASCII); false, Value untouched, when
    // the element has none.
    bool Find(const char* Name, QString& Value) const;
    // The same without a copy: nullptr when the element has none, else the
    // value, valid until the next Reset.
    const QString* Find(const TXMLName& Name) const;

private:
    struct TEntry {
        quint32 Key;
        size_t Length;
        const char* Name;
        const char* Value;
    };
    // Open addressing over the entries (entry number + 1, 0 free), for
    // elements of up to half as many attributes as there are slots; larger
    // ones are searched in order.
    static constexpr size_t kSlots = 128;
    size_t Slot_Of(quint32 Key) const { return (Key * 0x9E3779B1u) >> 25; }
    std::vector<TEntry> entries_;
    unsigned char slots_[kSlots] = {};
    bool hashed_ = true;
    // The last value found at each place, by index of entries_.
    mutable std::vector<QString> last_;
};

class TXMLDocument : public TObject {
public:
    TXMLDocument();
    ~TXMLDocument() override;
    QString ClassName() const override { return QStringLiteral("TXMLDocument"); }

    // An inactive document is empty; making it active starts an empty one.
    bool Active() const { return active_; }
    void SetActive(bool Value);

    // Replaces the content with the file's (the document becomes active).
    // The file is read in the encoding its byte-order mark or declaration
    // names (8-bit code pages, UTF-16 and UTF-32 included).
    // On failure the document is left empty, the result is false and
    // ErrorMessage says what went wrong. Declarations and document types are
    // not nodes; comments and processing instructions are.
    bool LoadFromFile(const QString& FileName);
    bool LoadFromXML(const QString& XML);
    // Writes the document whole, as UTF-8 with a declaration and indented
    // elements; the old file stays unless the new one is complete.
    bool SaveToFile(const QString& FileName);
    QString SaveToXML() const;
    QString ErrorMessage() const { return error_; }

    // Removes every top-level node.
    void Clear();
    // Top-level nodes, in document order.
    Integer ChildCount() const;
    TXMLNode Child(Integer Index) const;
    // The document element: the one top-level element, whatever comments or
    // processing instructions stand before it. Null in an empty document.
    TXMLNode Root() const;
    // Appends an element or a comment at document level.
    TXMLNode AddChild(const QString& Name);
    TXMLNode AddComment(const QString& Text);

private:
    // Decoded: Bytes are UTF-8 already; else they are a file's bytes in the
    // encoding its byte-order mark or declaration names (UTF-8 by default).
    bool Parse(const QByteArray& Bytes, const QString& Source, bool Decoded);
    TXMLNode DocumentNode() const;

    struct Impl;
    std::unique_ptr<Impl> d_;
    bool active_ = false;
    QString error_;
};
