// Fuzz target of ParGen.xml as the general parameters window reads it: any
// file ends refused by the XML parser or read into the 65 fields; every
// check box reads "1" or "0", every index list an item it has or -1, the
// payload size is the maximum of the band and data rate read, and the fields
// are written and read back the same.
#include "parameters/ParGenData.h"

#include "FuzzSupport.h"
#include "platform/XmlDocument.h"

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzz::WriteFile(QStringLiteral("ParGen.xml"), data, size);
    TXMLDocument xml;
    if (!xml.LoadFromFile(path)) {
        Fuzz::Require(!xml.ErrorMessage().isEmpty(), "a refused file names its fault");
        return;
    }
    const TParGenValues values = ParGen_Read(xml.Root());
    for (Integer e = 0; e < ParGen_Element_Count; ++e) {
        switch (ParGen_Kind(e)) {
        case pkCheck:
            Fuzz::Require(values[e] == QLatin1String("1") || values[e] == QLatin1String("0"), "a check box reads 1 or 0");
            break;
        case pkIndexCombo: {
            const Integer i = values.Item_Index(e);
            Fuzz::Require(i >= -1 && i < ParGen_Combo_Count(e), "an index list reads an item it has");
            break;
        }
        default:
            break;
        }
    }
    Fuzz::Require(values[pgLoRa_Payload_Size] == QString::number(ParGen_Max_Payload(values)),
                  "the payload size is the band's maximum");

    TXMLDocument out;
    ParGen_Write(out, values);
    const QString copy = Fuzz::Folder().filePath(QStringLiteral("copy.xml"));
    Fuzz::Require(out.SaveToFile(copy), "the fields are written");
    TXMLDocument back;
    Fuzz::Require(back.LoadFromFile(copy), "a written file reads");
    Fuzz::Require(ParGen_Read(back.Root()).V == values.V, "a written file reads back to the same fields");
}
