// Fuzz target of the settings file (Arvinto.xml): any file is read into the
// program's state without changing the file; a file that does not read gives
// every default and no configuration; a name that could leave PROJECTS never
// opens one; and what was read is written and reads back to the same state.
#include "shell/Settings.h"

#include "FuzzSupport.h"
#include "shell/ProjectFolders.h"
#include "shell/UComon.h"

namespace {

QString State()
{
    return QStringList{Project_Name, Project_Folder, Last_IP_Address, Language_Name,
                       QString::number(Enable_Internet), QString::number(Enable_Update),
                       QString::number(Enable_Jump_Field_Tables), QString::number(Double_Click_Auto_Size)}
        .join(u'|');
}

} // namespace

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    Data_Folder = Fuzz::Folder().path();
    const QString file = Setting_File();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Fuzz::WriteFile(QStringLiteral("Arvinto.xml"), bytes.constData(), bytes.size());
    // A state the file must replace.
    Project_Name = QStringLiteral("before");
    Project_Folder = QStringLiteral("/before");
    Last_IP_Address = QStringLiteral("10.0.0.1");
    Language_Name = QStringLiteral("Deutsch");
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Double_Click_Auto_Size = true;
    Load_Setting();
    Fuzz::Require(Fuzz::ReadFile(file) == bytes, "reading leaves the file as it was");
    Fuzz::Require(Project_Name.isEmpty() || Project_Name_Allowed(Project_Name), "no configuration outside PROJECTS");
    if (Project_Folder.isEmpty()) {
        // Unread: every default.
        Fuzz::Require(Project_Name.isEmpty() && Last_IP_Address == QLatin1String("192.168.2.205")
                          && Language_Name == QLatin1String("English") && !Enable_Internet && !Enable_Update
                          && !Enable_Jump_Field_Tables && !Double_Click_Auto_Size,
                      "an unread file gives every default");
        return;
    }
    const QString read = State();
    QString error;
    Fuzz::Require(Save_Setting(&error), "what was read is written");
    Load_Setting();
    Fuzz::Require(State() == read, "a written file reads back to the same state");
}
