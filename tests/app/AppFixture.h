#pragma once
// A program run for tests: a temporary program folder, every window made as
// at start-up, restarts over the same folder, and readers of what the
// program left there (the settings file, the boxes it showed).

#include "app/UArvintoFirmWare.h"
#include "app/Windows.h"

#include "shell/UComon.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(data_home.isValid());
        // The per-user data folder is the run's own: nothing goes into the
        // real home, and runs side by side share no PROJECTS folder.
        saved_data_home = qgetenv("XDG_DATA_HOME");
        had_data_home = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
        Exe_Folder = tmp.path();
        Project_Name.clear();
        Project_Folder.clear();
        Start();
    }
    void TearDown() override
    {
        app.reset();
        if (had_data_home)
            qputenv("XDG_DATA_HOME", saved_data_home);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // A program start: every window made anew over the same program folder.
    void Start()
    {
        app.reset();
        app = std::make_unique<TApplication>(nullptr);
        Create_Windows(*app);
        main = FArvintoFirmWare;
    }
    // Closing the window as the user does, then starting again.
    void Restart()
    {
        main->Close();
        Start();
    }

    // Runs action while the dialog is shown modally by show.
    static void WhileModal(const std::function<void()>& show, const std::function<void()>& action)
    {
        QTimer::singleShot(0, action);
        show();
    }

    // The configuration Site1 (or Name) open, with the general parameters the
    // LoRaWAN and BACnet windows read (payload size 51, fixed port, BACnet/IP).
    void Open_Site1() { Open_Site(QStringLiteral("Site1")); }
    void Open_Site(const QString& Name)
    {
        ASSERT_TRUE(QDir().mkpath(Exe_Folder + "/PROJECTS/" + Name + "/bin"));
        Project_Name = Name;
        Project_Folder = Exe_Folder + "/PROJECTS/" + Name;
        Set_Files();
        Write(ParGen_File, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
                           "<BACnet_Master_Type>0</BACnet_Master_Type></Par_Gen>");
    }

    // Elements of the settings file: group/leaf -> text.
    QString Setting(const char* group, const char* leaf) const
    {
        TXMLDocument xml;
        EXPECT_TRUE(xml.LoadFromFile(tmp.path() + "/Arvinto.xml")) << xml.ErrorMessage().toStdString();
        return xml.Root().FindChild(group).FindChild(leaf).Text();
    }

    void Write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The texts of the boxes shown so far.
    static QStringList Boxes()
    {
        QStringList texts;
        for (const TShownDialog& d : DialogSeam::Shown())
            texts << d.Text;
        return texts;
    }

    QTemporaryDir tmp;
    QTemporaryDir data_home;
    QByteArray saved_data_home;
    bool had_data_home = false;
    std::unique_ptr<TApplication> app;
    TFArvintoFirmWare* main = nullptr;
};
