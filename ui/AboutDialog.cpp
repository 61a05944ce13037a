#include "ui/AboutDialog.h"

#include "content/Program.h"
#include "ui/AboutCredits.h"
#include "ui/BevelPanel.h"
#include "ui/DesignedFonts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace lember {

namespace {

constexpr int kDialogFontPixelHeight = 11;
// The desktop's active-border colour, which Qt has no palette role for.
const QColor kActiveBorderColour(180, 180, 180);
const QColor kNavy(0, 0, 128);

QLabel* createLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                    bool wrapped) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrapped);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label without a designed size takes its text's size when the dialog is first shown.
    if (geometry.size().isEmpty()) {
        label->move(geometry.topLeft());
    } else {
        label->setGeometry(geometry);
    }
    return label;
}

// "Руководитель: " and the name, or nothing when the build names nobody.
QString credit(const char* caption, const char* name) {
    const QString person = QString::fromUtf8(name);
    return person.isEmpty() ? QString() : QString::fromUtf8(caption) + person;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("AboutBox");
    setWindowTitle(kAboutCaption);
    setFixedSize(kAboutClientSize);
    setFont(designedFont(kMsSansSerif, kDialogFontPixelHeight, false));
    QPalette background = palette();
    background.setColor(QPalette::Window, kActiveBorderColour);
    setPalette(background);
    setAutoFillBackground(true);

    auto* panel = new BevelPanel(PanelLook{.outer = Bevel::Lowered,
                                           .inner = Bevel::Raised,
                                           .bevelWidth = 1,
                                           .borderWidth = 0,
                                           .clientEdge = false,
                                           .filled = true},
                                 this);
    panel->setObjectName("Panel1");
    panel->setGeometry(8, 8, 315, 209);

    programIcon_ = new QLabel(panel);
    programIcon_->setObjectName("ProgramIcon");
    programIcon_->setGeometry(81, 13, 65, 57);
    programIcon_->setScaledContents(true);

    QLabel* name = createLabel(panel, "ProductName", program::kName, {152, 25, 0, 0}, false);
    name->setFont(designedFont(kTimesNewRoman, 16, true));
    QPalette navy = name->palette();
    navy.setColor(QPalette::WindowText, kNavy);
    name->setPalette(navy);

    createLabel(panel, "Version", QString("Версия %1").arg(program::kVersion), {152, 49, 0, 0},
                false);
    QLabel* purpose =
        createLabel(panel, "Label3", "Программа для изучения букв кабардинского алфавита",
                    {18, 80, 281, 26}, true);
    purpose->setFont(designedFont(kMsSansSerif, 12, true));

    createLabel(panel, "Label2", credit("Руководитель: ", credits::kSupervisor), {8, 128, 237, 13},
                true);
    createLabel(panel, "Comments", credit("Авторы: ", credits::kFirstAuthor), {8, 146, 199, 26},
                true);
    createLabel(panel, "Label4", QString::fromUtf8(credits::kSecondAuthor), {53, 161, 192, 26},
                true);
    QLabel* contact = createLabel(panel, "Label1", QString::fromUtf8(credits::kContact),
                                  {206, 180, 88, 13}, true);
    contact->setFont(designedFont(kMsSansSerif, 11, true));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setGeometry(133, 223, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutDialog::onOkClicked);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        // The icon is decoded when the dialog is first wanted, not at start.
        programIcon_->setPixmap(QPixmap(":/icons/about.bmp"));
        // Placed once by hand: later shows keep wherever the dialog was when it was closed.
        if (const QScreen* display = QGuiApplication::primaryScreen()) {
            const QRect workArea = display->availableGeometry();
            const QSize frame = frameGeometry().size();
            move(workArea.topLeft() + QPoint((workArea.width() - frame.width()) / 2,
                                             (workArea.height() - frame.height()) / 2));
        }
    }
    QDialog::setVisible(visible);
}

void AboutDialog::onOkClicked() {
    done(QDialog::Accepted);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lember
