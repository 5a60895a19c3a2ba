// Preloaded into the installed program by the install test (LD_PRELOAD), so
// that the test sees what a user sees without the program taking arguments:
// once the main window shows, it saves its picture, clicks Options and the
// first language the language page lists (whose question the headless
// program answers itself, on its error output), the connection page, its two internet options and its
// update check (the road that loads the HTTP module), notes where the module
// was loaded from, closes the dialog and clicks the main window's close
// button. What it saw goes, line by line,
// into $ARVINTO_PROBE_REPORT.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

void Report(const QString& line)
{
    QFile f(qEnvironmentVariable("ARVINTO_PROBE_REPORT"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

QWidget* Main_Window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().startsWith(QLatin1String("Velmora - Configurator")))
            return w;
    return nullptr;
}

// A click where the user would make it: at a point of the window's client area.
void Click_At(QWidget* Window, QPoint At)
{
    QWidget* target = Window->childAt(At);
    if (target == nullptr)
        target = Window;
    const QPoint local = target->mapFrom(Window, At);
    // Queued: a click that opens a modal dialog returns only when it closes.
    QMetaObject::invokeMethod(
        qApp, [target = QPointer<QWidget>(target), local] {
            if (target)
                QTest::mouseClick(target, Qt::LeftButton, {}, local);
        },
        Qt::QueuedConnection);
}

QString Mapped(const char* File)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.endsWith(File))
            return QString::fromUtf8(line.mid(line.indexOf('/')));
    return {};
}

// The page a dialog's page control shows now.
QWidget* Shown_Page(QWidget* Dialog)
{
    QTabBar* tabs = Dialog->findChild<QTabBar*>();
    if (tabs == nullptr)
        return nullptr;
    for (QWidget* page : tabs->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (page != tabs && page->isVisible())
            return page;
    return nullptr;
}

enum TStage { Wait_Main, Wait_Options, Wait_Language, Wait_Page, Wait_Button, Wait_Check, Wait_Closed, Done };

void Start()
{
    auto* timer = new QTimer(qApp);
    auto stage = std::make_shared<TStage>(Wait_Main);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, stage, ticks] {
        QWidget* main = Main_Window();
        QWidget* modal = QApplication::activeModalWidget();
        switch (*stage) {
        case Wait_Main:
            if (main == nullptr || !main->windowHandle() || !main->windowHandle()->isExposed())
                return;
            Report(QStringLiteral("main %1 %2x%3").arg(main->windowTitle()).arg(main->width()).arg(main->height()));
            main->grab().toImage().save(qEnvironmentVariable("ARVINTO_PROBE_SHOTS") + "/arvinto-installed-main.png");
            Click_At(main, {574 + 25, 8 + 25});  // Options
            *stage = Wait_Options;
            return;
        case Wait_Options: {
            if (modal == nullptr || modal == main || !modal->windowHandle() || !modal->windowHandle()->isExposed())
                return;
            Report(QStringLiteral("options %1").arg(modal->windowTitle()));
            modal->grab().toImage().save(qEnvironmentVariable("ARVINTO_PROBE_SHOTS") + "/arvinto-installed-options.png");
            // The language page shows first: a click on its first slot's
            // name (a label at 72, 47 of the page) asks whether to change to
            // that language, a box that a headless program answers No to at
            // once, saying so on its error output.
            if (QWidget* page = Shown_Page(modal))
                Click_At(page, {72 + 20, 47 + 7});
            *stage = Wait_Language;
            return;
        }
        case Wait_Language: {
            QTabBar* tabs = modal != nullptr && modal != main ? modal->findChild<QTabBar*>() : nullptr;
            if (tabs == nullptr || tabs->count() < 2) {
                Report(QStringLiteral("no connection page"));
                if (modal != nullptr && modal != main)
                    modal->close();
                *stage = Wait_Closed;
                return;
            }
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            *stage = Wait_Page;
            return;
        }
        case Wait_Page:
        case Wait_Button: {
            // The connection page: the internet and update check boxes
            // (440 x 20 at 16, 16 and 16, 44), which enable its update
            // check button (220 x 30 at 16, 80).
            QWidget* page = modal != nullptr ? Shown_Page(modal) : nullptr;
            if (page == nullptr)
                return;
            for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!w->isVisible())
                    continue;
                const QRect g = w->geometry();
                if (*stage == Wait_Page && g.size() == QSize(440, 20) && (g.topLeft() == QPoint(16, 16) || g.topLeft() == QPoint(16, 44)))
                    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 10));
                if (*stage == Wait_Button && g == QRect(16, 80, 220, 30) && w->isEnabled()) {
                    Click_At(page, {16 + 110, 80 + 15});
                    *stage = Wait_Check;
                    return;
                }
            }
            if (*stage == Wait_Page)
                *stage = Wait_Button;
            return;
        }
        case Wait_Check: {
            const QString http = Mapped("/libarvinto_http.so");
            if (http.isEmpty() && ++*ticks < 400)
                return;
            Report(QStringLiteral("module %1").arg(http));
            if (modal != nullptr && modal != main)
                modal->close();
            *stage = Wait_Closed;
            return;
        }
        case Wait_Closed:
            if (modal != nullptr && modal != main)
                return;
            Report(QStringLiteral("closing"));
            if (main != nullptr)
                Click_At(main, {632 + 25, 8 + 25});  // Close
            *stage = Done;
            timer->stop();
            return;
        case Done:
            return;
        }
    });
    timer->start(25);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
