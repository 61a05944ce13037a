// The About dialog: its look, its keys, and where it reopens.

#include "ui/AboutDialog.h"

#include "tests/support/WindowTestSupport.h"
#include "ui/ControlNames.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace lember;
using namespace lember::test;

namespace {

// Runs `whileOpen` inside the dialog's modal loop and returns the dialog's result.
int execWith(AboutDialog& box, const std::function<void()>& whileOpen) {
    // A zero-delay timer fires only after exec() has entered the dialog's own event loop, so
    // whileOpen acts on a shown, modal dialog; with box as the timer's context, the call is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &box, [&box, whileOpen] {
        whileOpen();
        if (box.isVisible()) { // a safety net: a dialog left open would hang the test
            // The close is queued instead of called here, and -1 is neither Accepted nor Rejected,
            // so a step that forgot to close the box fails its comparison instead of blocking in
            // exec.
            QTimer::singleShot(0, &box, [&box] { box.done(-1); });
        }
    });
    return box.exec();
}

} // namespace

// Each slot builds its own AboutDialog, and initTestCase prepares the program's resources before
// any of them runs.
class AboutDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareProgramResources(); }

    void lookAsDesigned() {
        AboutDialog box;
        QCOMPARE(box.windowTitle(), QString("Справка"));
        QCOMPARE(box.size(), QSize(331, 256));
        // Equal minimum and maximum sizes keep the dialog from being resized.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QVERIFY(!(box.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!box.isVisible());

        const auto* panel = box.findChild<QWidget*>(controlName::aboutPanel);
        QCOMPARE(panel->geometry(), QRect(8, 8, 315, 209));
        QCOMPARE(box.findChild<QWidget*>(controlName::programIcon)->geometry(),
                 QRect(81, 13, 65, 57));
        QCOMPARE(box.findChild<QLabel*>(controlName::productName)->text(), QString("Лэмбэр"));
        QCOMPARE(box.findChild<QLabel*>(controlName::productName)->pos(), QPoint(152, 25));
        QCOMPARE(box.findChild<QLabel*>(controlName::version)->text(), QString("Версия 1.0"));
        QCOMPARE(box.findChild<QLabel*>(controlName::purpose)->text(),
                 QString("Программа для изучения букв кабардинского алфавита"));
        QVERIFY(box.findChild<QLabel*>(controlName::purpose)->wordWrap());
        auto* ok = box.findChild<QPushButton*>(controlName::okButton);
        QCOMPARE(ok->geometry(), QRect(133, 223, 75, 25));
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
    }

    // A build that names nobody shows no dangling captions.
    void creditsWithoutNamesStayEmpty() {
        AboutDialog box;
        // A credit label may be empty, but if it has text it must not end with a bare ": " caption
        // with no name after it.
        for (const char* name : {controlName::supervisor, controlName::firstAuthor,
                                 controlName::secondAuthor, controlName::contact}) {
            const QString text = box.findChild<QLabel*>(name)->text();
            QVERIFY2(text.isEmpty() || !text.endsWith(": "), name);
        }
    }

    void okAndEnterAcceptButEscapeDoesNot() {
        AboutDialog box;
        bool stayedAfterEscape = false;
        // Escape comes first, and the visibility check right after it shows that Escape did not
        // close the box; Return then accepts, so byEnter is Accepted only if both keys behave.
        const int byEnter = execWith(box, [&] {
            QTest::keyClick(&box, Qt::Key_Escape);
            stayedAfterEscape = box.isVisible();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        QVERIFY(stayedAfterEscape);
        QCOMPARE(byEnter, int(QDialog::Accepted));

        // The same box is reused: each exec shows it again after the last done, so one dialog is
        // closed three different ways.
        const int byOk =
            execWith(box, [&] { clickAsUser(box.findChild<QPushButton*>(controlName::okButton)); });
        QCOMPARE(byOk, int(QDialog::Accepted));

        // Closing a dialog that is running in exec rejects it.
        const int byCloseBox = execWith(box, [&] { box.close(); });
        QCOMPARE(byCloseBox, int(QDialog::Rejected));
    }

    void centredFirstThenReopenedWhereClosed() {
        AboutDialog box;
        QPoint firstCentre;
        const QPoint movedTo(40, 30);
        // On the first show, the frame centre is recorded, then the box is moved to (40, 30)
        // before it is accepted.
        execWith(box, [&] {
            firstCentre = box.frameGeometry().center();
            box.move(movedTo);
            box.accept();
        });
        const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
        // Within the frame's width: the frame is known only once the window is on screen.
        QVERIFY(std::abs(firstCentre.x() - workArea.center().x()) <= 4);
        // For example, a work area 1920 wide has its centre at x 960, which lets the first
        // centre's x lie anywhere from 956 to 964.
        QVERIFY(std::abs(firstCentre.y() - workArea.center().y()) <= 4);

        QPoint reopenedAt;
        // The second show must place the box where it was moved, not centre it again.
        execWith(box, [&] {
            reopenedAt = box.pos();
            box.accept();
        });
        QCOMPARE(reopenedAt, movedTo);
    }

    void iconLoadedOnFirstShowOnly() {
        AboutDialog box;
        auto* icon = box.findChild<QLabel*>(controlName::programIcon);
        // The label holds no pixmap before the first show, so the bitmap is only loaded by showing
        // the dialog.
        QVERIFY(icon->pixmap().isNull());
        QImage shown;
        execWith(box, [&] {
            shown = box.grab().toImage();
            box.accept();
        });
        // The 120 x 120 bitmap, stretched into its box: the box shows more than one colour.
        QCOMPARE(icon->pixmap().size(), QSize(120, 120));
        QVERIFY(icon->hasScaledContents());
        // At a device pixel ratio of 1, sampling the 65 x 57 box every 4 pixels takes 17 columns
        // by 15 rows, which gives 255 samples.
        const QRect box65x57(icon->mapTo(&box, QPoint(0, 0)), icon->size());
        QSet<QRgb> colours;
        for (int y = box65x57.top(); y <= box65x57.bottom(); y += 4) {
            for (int x = box65x57.left(); x <= box65x57.right(); x += 4) {
                colours.insert(shown.pixel(x, y));
            }
        }
        // More than 8 distinct colours means a picture was drawn, not a flat fill; on failure, the
        // count is printed.
        QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
    }
};

// The .moc include supplies the Q_OBJECT code for a class that is defined in a .cpp file.
QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
