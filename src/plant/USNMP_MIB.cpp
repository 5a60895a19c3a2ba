/*
 * Builds the MIB module for the converter's SNMP agent from the agent's SNMP_Trap file.
 * Read_SNMP_Trap_Lists parses both tables of that file into the shared MIB_Read_List and
 * MIB_Write_List, records each object's integer flag in MIB_Int_Flags, and rejects names that
 * would be defined twice. Write_SNMP_MIB turns those lists into module text: the fixed header and
 * node tree, then one object per entry of each list and one notification per read entry.
 * Create_SNMP_MIB runs the two in that order after the save dialog, so the module follows the file
 * as it is on disk then.
 */
#include "plant/USNMP_MIB.h"

#include "plant/USNMP_Trap_Access.h"
#include "shell/FileWriters.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/XmlDocument.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <QHash>

// Only the entries below each side's current count are read. Entries beyond it are not cleared by
// a new read and keep what an earlier read wrote.
Byte MIB_Int_Flags[2 * MIB_Side_Max] = {};

namespace {

// The maker's private enterprise number and the module's identity texts.
constexpr Integer Enterprise_Number = 59016;
const char* const Organization = "\"Velmora\"";
const char* const Contact = "\t \"Velmora - info@velmora.example\"";

// Creates the list on first use, so a caller can write the module before any read and get empty
// sides.
TStringList& List(std::unique_ptr<TStringList>& L)
{
    if (!L)
        L = std::make_unique<TStringList>();
    return *L;
}

// The most characters of a MIB name.
constexpr qsizetype Max_Name_Length = 64;

// An enabled row of the agent file, where the box names it.
struct TObject_Row {
    const char* Table;  // as the agent window names its tables
    Integer Row;        // the row's place among the table's rows, from 1
};

// The enabled rows of one table into List, their type flags from First and
// where each stands into Rows. A Description names its object, so it must be
// a MIB name (a lower-case letter, then letters and digits, at most 64
// characters): anything else would leave a module no manager can read.
void Read_Side(const TXMLNode& Root, const char* Table, const char* Title, TStringList& Descriptions, Integer First,
               std::vector<TObject_Row>& Rows)
{
    // Counts every row element, enabled or not, so an error names the row by its place in the
    // table.
    Integer row_number = 0;
    for (TXMLNode row = Root.FindChild(QString::fromLatin1(Table)).FirstChild(); row; row = row.NextSibling()) {
        if (row.NodeType() != ntElement || row.NodeName() != QLatin1String("row"))
            continue;
        ++row_number;
        if (UpperCase(row.Attribute(QStringLiteral("Enable"))) != QLatin1String("Y"))
            continue;
        // Stops at MIB_Side_Max enabled rows; later rows are left out without an error.
        if (Descriptions.Count() >= MIB_Side_Max)
            break;
        const QString description = row.Attribute(QStringLiteral("Description"));
        // Kind 1 requires a lower-case first character and only letters and digits after it. An
        // empty Description passes both tests and is later named by Object_Name's fallback.
        if (TFSNMP_Trap_Access::Check_Error_CommName_Desc(description, 1) || description.size() > Max_Name_Length)
            throw std::runtime_error(QStringLiteral("Error row %1 %2 of %3: the Description \"%4\" cannot name a MIB "
                                                    "object: it must begin with a lower-case letter and hold only "
                                                    "letters and digits, at most %5 of them")
                                         .arg(row_number)
                                         .arg(QLatin1String(Title), ExtractFileName(SNMP_Trap_File), description)
                                         .arg(Max_Name_Length)
                                         .toStdString());
        // The index is First plus the count before Add, so write object i lands at MIB_Side_Max +
        // i, matching the offset Objects reads back.
        MIB_Int_Flags[First + Descriptions.Count()] =
            UpperCase(row.Attribute(QStringLiteral("Type"))) == QLatin1String("INT") ? 1 : 0;
        Descriptions.Add(description);
        Rows.push_back({Title, row_number});
    }
}

// The name of object I of a side: its Description, or Fallback + I + 1.
QString Object_Name(const TStringList& Descriptions, Integer I, const QString& Fallback)
{
    // For example, an empty third read Description gives "bufferinval3".
    return Descriptions[I].isEmpty() ? Fallback + IntToStr(I + 1) : Descriptions[I];
}

// Every name the module defines once: its own nodes and objects, the
// objects of both sides and the notifications. An object named like another
// one (or like a name the module uses itself) would define it twice.
void Check_Names_Differ(const std::vector<TObject_Row>& Read_Rows, const std::vector<TObject_Row>& Write_Rows)
{
    // The lists exist here because Read_SNMP_Trap_Lists created them through List before calling.
    // Names the module defines itself are stored with an empty place, and a clash with one of them
    // reports "the module itself".
    const TStringList& read = *MIB_Read_List;
    const TStringList& write = *MIB_Write_List;
    QHash<QString, QString> taken;
    for (const char* fixed : {"identity", "velmora", "gateway", "application", "data", "hellostring", "countin",
                              "countout", "bufferin", "bufferinval", "bufferout", "bufferoutval", "traps", "trapsval",
                              "enterprises"})
        taken.insert(QLatin1String(fixed), QString());
    for (Integer k = 1; k <= 8; ++k) {
        taken.insert(QStringLiteral("bufferinblk") + IntToStr(k), QString());
        taken.insert(QStringLiteral("bufferoutblk") + IntToStr(k), QString());
    }
    // One trapvalN is reserved per read object, because the notifications take those names.
    for (Integer i = 0; i < read.Count(); ++i)
        taken.insert(QStringLiteral("trapval") + IntToStr(i + 1), QString());
    const auto place = [](const TObject_Row& r) { return QStringLiteral("row %1 %2").arg(r.Row).arg(QLatin1String(r.Table)); };
    // QHash keys compare exactly, so names differing only in case do not clash. Each accepted name
    // is stored with its row, so a later clash names both rows.
    const auto add = [&](const QString& name, const TObject_Row& where) {
        const auto found = taken.constFind(name);
        if (found != taken.cend())
            throw std::runtime_error(QStringLiteral("Error %1 of %2: the MIB object name \"%3\" is taken by %4")
                                         .arg(place(where), ExtractFileName(SNMP_Trap_File), name,
                                              found->isEmpty() ? QStringLiteral("the module itself") : *found)
                                         .toStdString());
        taken.insert(name, place(where));
    };
    // Read objects are added before write objects, so a write name equal to a read name reports
    // the read row as its holder.
    for (Integer i = 0; i < read.Count(); ++i)
        add(Object_Name(read, i, QStringLiteral("bufferinval")), Read_Rows[size_t(i)]);
    for (Integer j = 0; j < write.Count(); ++j)
        add(Object_Name(write, j, QStringLiteral("bufferoutval")), Write_Rows[size_t(j)]);
}

// The object lines of one side: name, syntax and access, description, place.
void Objects(TStringList& Lines, const TStringList& Descriptions, Integer First, const QString& Fallback,
             const char* Kind, const char* Access, const QString& Parent)
{
    // With an empty Fallback the names become trapval1, trapval2 and so on for the notifications;
    // otherwise Object_Name chooses the name. For example, read entry 0 named "temp" with flag 1
    // gives "temp OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only ... ::= { bufferinval 1 }". The
    // Description is quoted as it stands; Read_Side only lets letters and digits into it.
    for (Integer i = 0; i < Descriptions.Count(); ++i) {
        const QString description = Descriptions[i];
        const QString name = Fallback.isEmpty() ? QStringLiteral("trapval") + IntToStr(i + 1)
                                                : Object_Name(Descriptions, i, Fallback);
        const QString syntax = MIB_Int_Flags[First + i] == 1 ? QStringLiteral("INTEGER") : QStringLiteral("OCTET STRING");
        Lines.Add(name + u' ' + QLatin1String(Kind) + QStringLiteral(" SYNTAX ") + syntax + QStringLiteral(" MAX-ACCESS ") +
                  QLatin1String(Access) + QStringLiteral(" STATUS current DESCRIPTION \"") + description +
                  QStringLiteral("\" ::= { ") + Parent + u' ' + IntToStr(i + 1) + QStringLiteral(" }"));
    }
}

void Data_Blocks(TStringList& Lines, const char* Name, const char* Access)
{
    // Eight fixed blocks numbered 1-8 under Name. For example, "bufferin" with k = 3 gives
    // "bufferinblk3 ... DESCRIPTION \"data block n.3\" ::= { bufferin 3 }".
    for (Integer k = 1; k <= 8; ++k)
        Lines.Add(QStringLiteral("%1blk%2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS %3 STATUS current DESCRIPTION "
                                 "\"data block n.%2\" ::= { %1 %2 }")
                      .arg(QLatin1String(Name))
                      .arg(k)
                      .arg(QLatin1String(Access)));
}

} // namespace

void Read_SNMP_Trap_Lists()
{
    // Cleared before the file test, so removing the file leaves empty lists rather than the last
    // ones read.
    TStringList& read = List(MIB_Read_List);
    TStringList& write = List(MIB_Write_List);
    read.Clear();
    write.Clear();
    if (!FileExists(SNMP_Trap_File))
        return;
    TXMLDocument xml;
    const TXMLNode root = Load_Config_Root(xml, SNMP_Trap_File);
    std::vector<TObject_Row> read_rows, write_rows;
    Read_Side(root, "SNMP_Trap_Read", "[SNMP Read]", read, 0, read_rows);
    Read_Side(root, "SNMP_Trap_Write", "[SNMP Write]", write, MIB_Side_Max, write_rows);
    // Runs after both sides are read, so clashes between a read and a write name are found.
    Check_Names_Differ(read_rows, write_rows);
}

void Write_SNMP_MIB(const QString& FileName)
{
    // List creates missing lists, so writing before any read gives the fixed part with no objects.
    const TStringList& read = List(MIB_Read_List);
    const TStringList& write = List(MIB_Write_List);
    TStringList lines;
    for (const char* line : {
             "GATEWAY DEFINITIONS ::= BEGIN", "IMPORTS", "       MODULE-IDENTITY,OBJECT-TYPE",
             "         FROM SNMPv2-SMI", "         DisplayString, TimeStamp", "         FROM SNMPv2-TC",
             "         enterprises", "         FROM RFC1155-SMI;", "", "identity MODULE-IDENTITY",
             "    LAST-UPDATED \"201701310000Z\""})
        lines.Add(QLatin1String(line));
    lines.Add(QStringLiteral("    ORGANIZATION ") + QLatin1String(Organization));
    lines.Add(QStringLiteral("    CONTACT-INFO"));
    lines.Add(QLatin1String(Contact));
    for (const char* line : {
             "    DESCRIPTION", "\t\"MIB objects for agent module \"", "    REVISION     \"201701310000Z\"",
             "    DESCRIPTION", "\t\"Corrected notification \"", "    REVISION     \"200202060000Z\"",
             "    DESCRIPTION", "\t\"First draft\"", "    ::= { velmora 2 }"})
        lines.Add(QLatin1String(line));
    lines.Add(QStringLiteral("velmora          OBJECT IDENTIFIER ::= { enterprises %1 }").arg(Enterprise_Number));
    for (const char* line : {
             "gateway OBJECT IDENTIFIER::= { velmora 1 }", "application OBJECT IDENTIFIER::= { gateway 1 }",
             "data OBJECT IDENTIFIER::= { application 1 }",
             "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 1}",
             "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 2}",
             "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" ::= { data 3}",
             "bufferin OBJECT IDENTIFIER::= { data 4 }"})
        lines.Add(QLatin1String(line));
    Data_Blocks(lines, "bufferin", "read-only");
    // bufferinval takes number 9, after the eight blocks numbered 1-8; the same holds for
    // bufferoutval.
    lines.Add(QStringLiteral(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }"));
    Objects(lines, read, 0, QStringLiteral("bufferinval"), "OBJECT-TYPE", "read-only", QStringLiteral("bufferinval"));
    lines.Add(QStringLiteral("bufferout OBJECT IDENTIFIER::= { data 5 }"));
    Data_Blocks(lines, "bufferout", "read-write");
    lines.Add(QStringLiteral(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }"));
    Objects(lines, write, MIB_Side_Max, QStringLiteral("bufferoutval"), "OBJECT-TYPE", "read-write",
            QStringLiteral("bufferoutval"));
    lines.Add(QStringLiteral("traps OBJECT IDENTIFIER::= { application 2 }"));
    lines.Add(QStringLiteral(" trapsval OBJECT IDENTIFIER::= { traps 1 }"));
    // The notifications reuse the read list and its integer flags, numbered from 1 under trapsval.
    Objects(lines, read, 0, QString(), "NOTIFICATION-TYPE", "read-only", QStringLiteral("trapsval"));
    lines.Add(QStringLiteral("END"));
    Save_Text_Lines(lines, FileName, TTextEncoding::ANSI);
}

void Create_SNMP_MIB(TSaveDialog& SaveMIB)
{
    SaveMIB.SetDefaultExt(QStringLiteral("mib"));
    SaveMIB.SetFilter(QStringLiteral("Management Information Base (*.mib)|*.mib"));
    SaveMIB.SetInitialDir(Project_Folder);
    // A cancelled dialog ends the step with nothing read or written.
    if (!SaveMIB.Execute())
        return;
    const QString path = SaveMIB.FileName();
    // Declining to overwrite also stops before the lists are read.
    if (!Confirm_Overwrite(path, Language_Texts->Strings(1105)))
        return;
    // Reading comes first inside one step. If reading throws, writing is never reached, so an
    // existing file at the path is left as it was.
    Run_Step([&] {
        Read_SNMP_Trap_Lists();
        Write_SNMP_MIB(path);
    });
}
