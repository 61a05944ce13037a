// The style's menu-bar overflow icons: asking for one, as a menu bar does when it is built, loads
// no image plugin; drawn, the icon is the base style's own. Its own process, so that no earlier
// test has loaded the plugins already.

#include "ui/LazyIconStyle.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace lember;

namespace {

// Whether any of Qt's image format plugins is mapped into this process.
bool imagePluginLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class LazyIconStyleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void overflowIconsWaitUntilDrawnAndLookTheSame() {
        QVERIFY(!imagePluginLoaded());
        auto* style = new LazyIconStyle;
        QApplication::setStyle(style); // the application owns it
        QMainWindow window;
        window.menuBar()->addMenu("Файл");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab();
        QVERIFY2(!imagePluginLoaded(), "a menu bar drawn loaded an image plugin");

        const std::unique_ptr<QStyle> base(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(base != nullptr);
        for (const QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                                   QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QIcon icon = style->standardIcon(which);
            QVERIFY(!icon.isNull());
            const QImage drawn = icon.pixmap(16).toImage();
            QVERIFY(!drawn.isNull());
            QCOMPARE(drawn, base->standardIcon(which).pixmap(16).toImage());
        }
        // Any other icon is the base style's as it is.
        QCOMPARE(style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32).toImage(),
                 base->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32).toImage());
    }
};

QTEST_MAIN(LazyIconStyleTest)
#include "LazyIconStyleTest.moc"
