// Fuzz target of the IEC 61850 client file (IEC_61850_Client.xml), read as
// its window reads it at each showing (the window stays hidden): the
// catalogue of SCL copies, the data-attribute rows and the data sets with
// their members, over a catalogue folder that holds one SCL file. Reading
// never changes the file; a file of another kind is refused. A file that
// could not be read whole is kept when the user declines OK's question; one
// that was read whole is written by OK and reads back to the same file.
#include "plant/UIEC_61850_Access.h"

#include "FuzzSupport.h"
#include "platform/XmlDocument.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include <QDir>

namespace {

TFIEC_61850_Access* Window = nullptr;

// Shows the window's content as its showing does; true when an error box
// said that the file could not be read whole (a warning that catalogue
// copies are missing comes with a file read whole).
bool Read()
{
    DialogSeam::Clear();
    Window->FormShow(nullptr);
    for (const TShownDialog& d : DialogSeam::Shown())
        if ((d.Flags & MB_ICONMASK) == MB_ICONERROR)
            return true;
    return false;
}

} // namespace

void Fuzz::SetUp()
{
    Fuzz::AnswerBoxes();
    Load_Default_Texts();
    SW_Code = Const_SW_Code;
    Project_Folder = Fuzz::Folder().path();
    Set_Files();
    // One catalogue copy the file may name.
    const QString catalogue = TFIEC_61850_Access::Catalogue_Folder();
    QDir().mkpath(catalogue);
    QFile::copy(QStringLiteral(TEST_DATA_DIR "/plant/iec/substation.icd"), catalogue + QStringLiteral("substation.icd"));
    Window = new TFIEC_61850_Access(nullptr);
    Window->AfterConstruction();
}

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Fuzz::WriteFile(QStringLiteral("IEC_61850_Client.xml"), bytes.constData(), bytes.size());
    Fuzz::Require(QFileInfo(IEC_61850_Client_File).fileName() == QLatin1String("IEC_61850_Client.xml"),
                  "the client file is the folder's");
    const bool refused = Read();
    Fuzz::Require(Fuzz::ReadFile(IEC_61850_Client_File) == bytes, "reading leaves the file as it was");
    TXMLDocument xml;
    if (xml.LoadFromFile(IEC_61850_Client_File) && xml.Root().NodeName() != QLatin1String("IEC_68850_Client"))
        Fuzz::Require(refused, "a file of another kind is refused");
    // OK's questions are declined, its error boxes closed.
    DialogSeam::Clear();
    Window->Btn_OKClick(nullptr);
    const QByteArray written = Fuzz::ReadFile(IEC_61850_Client_File);
    if (refused) {
        Fuzz::Require(written == bytes, "a file not read whole is kept");
        return;
    }
    if (written == bytes)
        return;
    Fuzz::Require(!Read(), "a written file reads whole");
    DialogSeam::Clear();
    Window->Btn_OKClick(nullptr);
    Fuzz::Require(Fuzz::ReadFile(IEC_61850_Client_File) == written, "a written file reads back the same");
}
