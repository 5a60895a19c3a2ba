// The updater's job file: the converter's address, ports and protection
// value, then one operation per file to load (firmware image, bank 1, bank 2)
// with its start address and flags. The updater is started without
// arguments, so this file is everything it gets.
#include "image/UBoot.h"

#include "platform/FileSystem.h"
#include "platform/StdControls.h"
#include "platform/XmlDocument.h"
#include "shell/UComon.h"

namespace {

// What tells the three kinds of operation apart.
struct TJob_Operation {
    QString FileName;
    // The four text fields are written verbatim as element text.
    const char* Start_Address;
    const char* Bank_Type;
    const char* Write_CSS;
    const char* Write_Internal_Data;
    // Written as "1" or "0"; in each job only the last operation has it set.
    bool GoToApp_After;
};

void Add_Text(TXMLNode parent, const char* name, const QString& text)
{
    parent.AddChild(QLatin1String(name)).SetText(text);
}

void Add_Text(TXMLNode parent, const char* name, const char* text)
{
    // Lets literal text go in as Latin-1 without building a QString at each call.
    Add_Text(parent, name, QLatin1String(text));
}

// All operations share the same fixed elements; only the file name, start address, bank type and
// the two write flags vary, and read-back is the same for every operation of one job.
void Add_Operation(TXMLNode operations, const TJob_Operation& op, bool read_back)
{
    TXMLNode o = operations.AddChild(QStringLiteral("Operation"));
    Add_Text(o, "Ope_Protection_Enabled", "");
    Add_Text(o, "Ope_GoToBoot_Before", "0");
    Add_Text(o, "Ope_GoToApp_Before", "0");
    Add_Text(o, "Ope_IP_Address", "");
    Add_Text(o, "Ope_Port", "2008");
    Add_Text(o, "Ope_Port_Sec", "2007");
    Add_Text(o, "Ope_Erase_Memory", "0");
    Add_Text(o, "Ope_FileName", op.FileName);
    Add_Text(o, "Ope_Start_Address", op.Start_Address);
    Add_Text(o, "Ope_Memory_Type", "0");
    Add_Text(o, "Ope_Bank_Type", op.Bank_Type);
    Add_Text(o, "Ope_Read_Back", read_back ? "1" : "0");
    Add_Text(o, "Ope_Write_CSS", op.Write_CSS);
    Add_Text(o, "Ope_Address_CSS", "0x07A00");
    Add_Text(o, "Ope_Command_CSS", "0x02");
    Add_Text(o, "Ope_Write_Internal_Data", op.Write_Internal_Data);
    Add_Text(o, "Ope_WID_Address", "0x07810");
    Add_Text(o, "Ope_WID_Command", "0x02");
    Add_Text(o, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    Add_Text(o, "Ope_GoToApp_After", op.GoToApp_After ? "1" : "0");
}

// The updater takes no arguments and reads its job beside itself, so the
// remedy is a copy of the program's folder that the user can write.
QString Folder_Need_Text()
{
    // Names Exe_Folder so the message points at the folder that failed.
    return QStringLiteral("Updating needs the program's folder to be writable: the job file "
                          "Ethernet_Update.xml cannot be written in \"%1\". "
                          "Copy that folder into a folder you can write, put the updater "
                          "Ethernet_Update.exe beside the program there and update from that copy.")
        .arg(Exe_Folder);
}

} // namespace

QString TFBoot::Job_File_Name()
{
    return Exe_Folder + PathDelim + QStringLiteral("Ethernet_Update.xml");
}

bool TFBoot::Compile_XML_Parameter_New_Boot(QString* Error)
{
    // Both are read when called, so the job reflects the dialog as it stands, including an option
    // just changed by Firmware_Image_Stands.
    const Integer option = CB_Update_Options->ItemIndex();
    const bool read_back = CB_Update_Option_Read_Back->Checked();

    XML1->SetActive(true);
    // Cleared so each call rebuilds the whole document and nothing from an earlier job remains.
    XML1->Clear();
    TXMLNode root = XML1->AddChild(QStringLiteral("Ethernet_Update"));
    Add_Text(root, "Version", "1000");
    Add_Text(root, "Title", "Velmora - SW59D16 Ethernet Update");
    Add_Text(root, "IP_Address_Dev", IP_Address_Text());
    Add_Text(root, "Application_Port", "10000");
    Add_Text(root, "Boot_Port", "2008");
    Add_Text(root, "Boot_Port_Sec", "2007");
    Add_Text(root, "Address_Protection", "0x07800");
    // BACnetType 1 picks one value; any other value picks the other.
    Add_Text(root.AddChild(QStringLiteral("Protections")), "Protection", BACnetType == 1 ? "0x302" : "0x301");
    TXMLNode operations = root.AddChild(QStringLiteral("Operations"));

    // Option 0 yields firmware, bank 1 and bank 2; option 1 yields firmware alone with
    // GoToApp_After set; option 2 yields bank 1 and bank 2; index -1 matches none and leaves
    // Operations empty.
    if (option == Update_Option_Firmware_Configuration || option == Update_Option_Firmware)
        Add_Operation(operations,
                      {Firmware_File_Name(), "0x8000", "1", "1", "0",
                       option == Update_Option_Firmware},
                      read_back);
    if (option == Update_Option_Firmware_Configuration || option == Update_Option_Configuration) {
        // The bank files come from the project's bin folder, not from MASTER.
        const QString bin = Project_Folder + PathDelim + QStringLiteral("bin") + PathDelim;
        Add_Operation(operations, {bin + QStringLiteral("bank1.bin"), "0x07000", "2", "0", "1", false}, read_back);
        Add_Operation(operations, {bin + QStringLiteral("bank2.bin"), "0x80000", "2", "0", "0", true}, read_back);
    }

    // On failure the old file stays, as the header states.
    if (XML1->SaveToFile(Job_File_Name()))
        return true;
    if (Error != nullptr)
        *Error = Folder_Need_Text() + QLatin1Char('\n') + XML1->ErrorMessage();
    return false;
}

QString TFBoot::Program_Folder_Need()
{
    // Empty when the folder can be written, which Run_Update tests with isEmpty.
    return DirectoryWritable(Exe_Folder) ? QString() : Folder_Need_Text();
}
