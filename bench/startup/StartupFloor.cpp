// The floor the trainer's start-up is measured against: the least a Qt Widgets program of the same
// shape does. A main window of the trainer's size with a menu bar, the 60 letter buttons where the
// trainer puts them and a few labels; no pictures, no sound, no custom fonts.

#include "content/CardLayout.h"
#include "content/LetterCatalogue.h"
#include "content/Program.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

QPushButton* addButton(QWidget* parent, const lember::LetterEntry& entry) {
    const lember::Rect rect = lember::letterButtonRect(entry.number);
    auto* button = new QPushButton(
        QString::fromUtf8(entry.buttonCaption.data(), qsizetype(entry.buttonCaption.size())),
        parent);
    button->setGeometry(rect.x, rect.y, rect.width, rect.height);
    return button;
}

void addLabel(QWidget* parent, const char* text, int x, int y) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(x, y);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8(lember::program::kName));

    QMenu* file = window.menuBar()->addMenu(QString::fromUtf8("Файл"));
    file->addAction(QString::fromUtf8("Выход"), &window, &QWidget::close);
    QMenu* help = window.menuBar()->addMenu(QString::fromUtf8("Справка"));
    help->addAction(QString::fromUtf8("О программе"));

    auto* client = new QWidget(&window);
    for (const lember::LetterEntry& entry : lember::allLetters()) {
        addButton(client, entry);
    }
    addLabel(client, "Адыгэбзэ лэмбэр", 17, 46);
    addLabel(client, "Верных ответов:", 59, 308);
    addLabel(client, "0", 193, 305);
    addLabel(client, "Ошибок:", 237, 308);
    addLabel(client, "0", 315, 305);
    window.setCentralWidget(client);
    window.resize(784, 542 + window.menuBar()->sizeHint().height());
    window.show();
    return application.exec();
}
