/*
 * Writes a configuration folder with every table full, for the compile and table benchmarks to
 * read. Make_Full_Configuration makes the bin subfolder, then writes ParGen.xml, the LoRaWAN
 * uplink and downlink table and the BACnet read and write table, each through Write_Text.
 * Write_Text ends the process with qFatal when a file cannot be opened or written, so the
 * benchmark program stops there instead of going on.
 */
#pragma once
// The full configuration the compile and table benchmarks work on: 256
// uplink and 256 downlink rules and 512 BACnet read and 512 write requests.

#include <QDir>
#include <QFile>
#include <QString>

namespace fullconfig {

inline void Write_Text(const QString& path, const QString& text)
{
    QFile file(path);
    // The text goes out as UTF-8 and replaces any earlier file; a failed open or a write that
    // returns -1 is fatal.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// A configuration folder with every table full; port_mode is the LoRaWAN
// FPort mode of ParGen.xml ("Fixed" or "Variable").
inline void Make_Full_Configuration(const QString& folder, const QString& port_mode)
{
    QDir(folder).mkpath(QStringLiteral("bin"));
    Write_Text(folder + QStringLiteral("/ParGen.xml"),
               QStringLiteral("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_FPort>") + port_mode +
                   QStringLiteral("</LoRa_FPort><LoRa_Payload_Size>242</LoRa_Payload_Size><BACnet_Master_Type>0</BACnet_Master_Type>"
                              "</Par_Gen><!--SW_VERSION = 1.006-->\n"));

    QString lora = QStringLiteral("<LoRaWAN_Set_Access><LoRaWAN_Uplink>\n");
    // Uplink rows take 4 bytes each from byte 0, so start bytes run from 0 to 1020; FPort cycles
    // from 1 to 223, with rule 223 wrapping back to 1.
    for (int i = 0; i < 256; ++i)
        lora += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"4\" OnChange=\"Y\" OnCMD=\"N\" "
                               "OnTimer=\"Y\" Time=\"60\" FPort=\"%2\" Mnemonic=\"up %1\"/>\n")
                    .arg(i * 4).arg(i % 223 + 1);
    lora += QStringLiteral("</LoRaWAN_Uplink><LoRaWAN_Downlink>\n");
    // Downlink rows take 2 bytes each from byte 1024, just past the uplink bytes, so the last one
    // starts at byte 1534.
    for (int i = 0; i < 256; ++i)
        lora += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"2\" FPort=\"%2\" Mnemonic=\"down\"/>\n")
                    .arg(1024 + i * 2).arg(i % 223 + 1);
    lora += QStringLiteral("</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.006-->\n");
    Write_Text(folder + QStringLiteral("/LoRaWAN_SetAccess.xml"), lora);

    QString bacnet = QStringLiteral("<BACnet_Master_Access><BACnet_Read>\n");
    for (int i = 0; i < 512; ++i)
        bacnet += QStringLiteral("<row Enable=\"Y\" IP_Address_Slave_ID=\"192.168.0.%1\" Object_Type=\"Analog Input\" "
                                 "Instance=\"%2\" Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"Y\" "
                                 "Destination_Network=\"5\" Destination_Length=\"M3\" Destination_Address=\"1,2,3\" "
                                 "PollTime=\"1000\" MaxError=\"3\" Position=\"%3\" StartBit=\"0\" Swap=\"N\" "
                                 "FloatToInt=\"Y\" MultiplicationFactor=\"0.5\" Mnemonic=\"read\"/>\n")
                      .arg(i % 250 + 1).arg(i).arg(i % 1440);
    bacnet += QStringLiteral("</BACnet_Read><BACnet_Write>\n");
    // Write requests use the same numbering on the 192.168.1 subnet.
    for (int i = 0; i < 512; ++i)
        bacnet += QStringLiteral("<row Enable=\"Y\" IP_Address_Slave_ID=\"192.168.1.%1\" Object_Type=\"Analog Output\" "
                                 "Data_Type=\"Real\" Instance=\"%2\" Property=\"Present Value (85)\" Priority=\"8\" "
                                 "NumByte=\"4\" Enable_Destination=\"N\" Destination_Network=\"1\" "
                                 "Destination_Length=\"6\" Destination_Address=\"10.0.0.1:47808\" OnChange=\"Y\" "
                                 "OnTimer=\"Y\" PollTime=\"2000\" MaxError=\"3\" Position=\"%3\" StartBit=\"0\" "
                                 "Swap=\"N\" IntToFloat=\"N\" MultiplicationFactor=\"\" Mnemonic=\"write\"/>\n")
                      .arg(i % 250 + 1).arg(i).arg(i % 1440);
    bacnet += QStringLiteral("</BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.006-->\n");
    Write_Text(folder + QStringLiteral("/BACnet_Master_Access.xml"), bacnet);
}

} // namespace fullconfig
