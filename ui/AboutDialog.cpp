/*
 * Builds the About dialog from kAboutLayout: a bevelled panel holding the icon, the name, version,
 * purpose and credit lines, a voice line, and a default OK button beside it. The constructor only
 * creates the widgets. setVisible fills the voice line on every show. On the first show only, it
 * also loads the icon and centres the dialog on the primary screen's work area. OK ends the dialog
 * as Accepted, while a bare Escape is left unhandled instead of rejecting it.
 */
#include "ui/AboutDialog.h"

#include "content/Program.h"
#include "ui/AboutCredits.h"
#include "ui/BevelPanel.h"
#include "ui/ControlNames.h"
#include "ui/DesignedFonts.h"
#include "ui/LightPalette.h"
#include "ui/QtConversions.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace lember {

namespace {

QLabel* createLabel(QWidget* parent, const char* name, const LabelLook& look, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so a name or version string is never taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(designedFont(look.font));
    // Only a colour other than the default touches the palette; a WindowText label keeps the one
    // it inherits.
    if (look.colour != TextColour::WindowText) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, qtColour(colourValue(look.colour)));
        label->setPalette(palette);
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label without a designed box takes its text's size when the dialog is first shown; one
    // with a box wraps inside it.
    if (look.box.width == 0 || look.box.height == 0) {
        label->move(qtPoint(look.position));
    } else {
        label->setWordWrap(true);
        label->setGeometry(QRect(qtPoint(look.position), qtSize(look.box)));
    }
    return label;
}

QLabel* createLabel(QWidget* parent, const char* name, const LabelLook& look) {
    return createLabel(parent, name, look, qtText(look.text));
}

// The caption ("Руководитель: ") and the name, or nothing when the build names nobody.
QLabel* createCredit(QWidget* parent, const char* name, const LabelLook& look, const char* person) {
    const QString who = QString::fromUtf8(person);
    // An empty person gives an empty label, so the caption never stands alone.
    return createLabel(parent, name, look, who.isEmpty() ? QString() : qtText(look.text) + who);
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    const AboutLayout& layout = kAboutLayout;
    setObjectName(controlName::aboutDialog);
    setWindowTitle(qtText(layout.caption));
    setFixedSize(qtSize(layout.clientSize));
    setFont(designedFont(layout.font));
    QPalette background = lightPalette();
    background.setColor(QPalette::Window, qtColour(layout.background));
    setPalette(background);
    setAutoFillBackground(true);

    auto* panel = new BevelPanel(layout.panelLook, this);
    panel->setObjectName(controlName::aboutPanel);
    panel->setGeometry(qtRect(layout.panel));

    // Kept as a member because the pixmap is set only in setVisible.
    programIcon_ = new QLabel(panel);
    programIcon_->setObjectName(controlName::programIcon);
    programIcon_->setGeometry(qtRect(layout.icon.box));
    programIcon_->setScaledContents(true);

    createLabel(panel, controlName::productName, layout.productName, program::kName);
    createLabel(panel, controlName::version, layout.version,
                qtText(layout.version.text) + program::kVersion);
    createLabel(panel, controlName::purpose, layout.purpose);
    createCredit(panel, controlName::supervisor, layout.supervisor, credits::kSupervisor);
    createCredit(panel, controlName::firstAuthor, layout.firstAuthor, credits::kFirstAuthor);
    createCredit(panel, controlName::secondAuthor, layout.secondAuthor, credits::kSecondAuthor);
    createCredit(panel, controlName::contact, layout.contact, credits::kContact);
    // Kept hidden until a show finds a non-empty voice text.
    voiceLine_ = createLabel(panel, controlName::aboutVoice, layout.voiceInUse);
    voiceLine_->hide();

    auto* ok = new QPushButton(qtText(layout.ok.caption), this);
    ok->setObjectName(controlName::okButton);
    ok->setGeometry(qtRect(layout.ok.geometry));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutDialog::onOkClicked);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setVisible(bool visible) {
    if (visible) {
        // Asked on every show, so a voice changed between shows is current. With no callback the
        // text is empty and the line stays hidden.
        const QString voice = voiceInUse_ ? voiceInUse_() : QString();
        voiceLine_->setText(voice);
        voiceLine_->setVisible(!voice.isEmpty());
    }
    if (visible && !placed_) {
        placed_ = true;
        // The icon is decoded when the dialog is first wanted, not at start; on a dense screen
        // from its double-size copy, which the label shrinks to the box instead of stretching.
        QPixmap icon;
        // On a dense screen the double-size copy is tried first. Its ratio of 2 makes its logical
        // size half its pixels, and setScaledContents fits it to the box.
        if (programIcon_->devicePixelRatioF() > 1) {
            icon.load(":/icons/" + qtText(kAboutLayout.iconAt2x));
            icon.setDevicePixelRatio(2);
        }
        // Reached on a screen of ratio 1, or when the double-size copy failed to load.
        if (icon.isNull()) {
            icon.load(":/icons/" + qtText(kAboutLayout.icon.resource));
        }
        programIcon_->setPixmap(icon);
        // Placed once by hand: later shows keep wherever the dialog was when it was closed.
        if (const QScreen* display = QGuiApplication::primaryScreen()) {
            const QRect workArea = display->availableGeometry();
            // The frame includes the title bar, so the whole window is centred: a work area of
            // 1920×1040 at (0,0) and a frame of 420×300 put it at (750,370).
            const QSize frame = frameGeometry().size();
            move(workArea.topLeft() + QPoint((workArea.width() - frame.width()) / 2,
                                             (workArea.height() - frame.height()) / 2));
        }
    }
    // Called after the placing, so the dialog first appears already in place.
    QDialog::setVisible(visible);
}

void AboutDialog::onOkClicked() {
    done(QDialog::Accepted);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // Only Escape without modifiers is ignored, so it never reaches QDialog's reject; other keys
    // go to QDialog as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lember
